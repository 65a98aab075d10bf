/*
 * Runs the `register` command, and the end of `write`. It reads only the server field of the site
 * file, skips an embedded database, and has RegisterDataSourceOfFile write the ODBC data source
 * and the FreeTDS server entry. It then reports each entry as written or failed. For each failed
 * file it works out the likely cause from the file system afterwards and prints the command to
 * rerun, with sudo in front when not run as root.
 */
#include "register_command.h"
#include "exit_codes.h"

#include "config/data_source_registration.h"
#include "config/site_config.h"
#include "db/bounded_file_read.h"
#include "db/db_connector.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The server is field 1 of the site file, the same numbering the check command uses.
constexpr int kServerField = 1;

// Why path could not be written, as far as can be told afterwards.
QString whyNotWritten(const QString &path)
{
    const QFileInfo info(path);
    // An existing file is examined itself; for a missing one, its folder is examined.
    const QString place = info.exists() ? info.absoluteFilePath() : info.absolutePath();
    struct stat st{};
    if (::stat(QFile::encodeName(place).constData(), &st) != 0)
        return QStringLiteral("its folder %1 does not exist").arg(place);
    if (info.exists() && !S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    // An oversized existing file is reported before permissions, since it would not be written
    // even with access.
    if (info.exists() && st.st_size > kSharedConfigMaxBytes)
        return QStringLiteral("it is larger than %1 bytes, which no configuration is").arg(kSharedConfigMaxBytes);
    // The file is missing and the path above it exists but is not a directory.
    if (!info.exists() && !S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(place);
    // The errno text, e.g. permission denied, when the process may not write the file or folder.
    if (::access(QFile::encodeName(place).constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Reached only when none of the checks above explain the failure.
    return QStringLiteral("it could not be rewritten");
}

}  // namespace

QString RegisterCommandLine(const QString &filePath)
{
    const QString command =
        QCoreApplication::applicationFilePath() + QStringLiteral(" register ") + QFileInfo(filePath).absoluteFilePath();
    // Adds sudo only when the effective user is not root.
    return ::geteuid() == 0 ? command : QStringLiteral("sudo ") + command;
}

int RunRegisterCommand(const QString &filePath, QTextStream &out, QTextStream &err)
{
    const SiteField server = ReadSiteConfigFileField(filePath, kServerField);
    if (!server.ok) {
        err << "station-config: " << server.error << Qt::endl;
        return kExitFileUnusable;
    }
    // The other programs reach the mill's SQL Server only; the station's own registration at
    // start writes entries for an embedded file too, which nobody else can use.
    if (IsEmbeddedServer(server.value)) {
        out << "station-config: an embedded database is not registered for other programs" << Qt::endl;
        return kExitDone;
    }

    const DataSourceRegistration done = RegisterDataSourceOfFile(filePath);
    if (!done.siteError.isEmpty()) {
        err << "station-config: " << done.siteError << Qt::endl;
        return kExitFileUnusable;
    }
    QStringList failed;
    // Any EntryWrite outcome other than Written or Failed prints nothing. Failed paths are
    // collected for the closing advice.
    const auto report = [&](EntryWrite write, const QString &what, const QString &path) {
        if (write == EntryWrite::Written)
            out << "station-config: registered " << what << " in " << path << Qt::endl;
        if (write == EntryWrite::Failed) {
            err << "station-config: cannot write " << what << " in " << path << ": " << whyNotWritten(path) << Qt::endl;
            failed << path;
        }
    };
    report(done.dataSource, QStringLiteral("the data source ") + kDataSourceName, done.odbcIniPath);
    // The FreeTDS entry is reported only when the registration produced one; otherwise this only
    // says why it is absent, and that alone does not fail the command.
    if (const auto &entry = done.entries.serverEntry)
        report(done.serverEntry, QStringLiteral("the FreeTDS server entry ") + entry->name, done.freeTdsConfPath);
    else
        out << "station-config: no FreeTDS server entry for the host \"" << server.value
            << "\", which FreeTDS could not look up by that name" << Qt::endl;
    if (failed.isEmpty())
        return kExitDone;

    // As root, permission is not the obstacle, so the advice describes what the file must be like
    // instead of asking for sudo.
    if (::geteuid() == 0)
        err << "station-config: make " << failed.join(QStringLiteral(" and ")) << " a regular file of at most "
            << kSharedConfigMaxBytes << " bytes in an existing folder, then run: " << RegisterCommandLine(filePath)
            << Qt::endl;
    else
        err << "station-config: only the administrator may write " << failed.join(QStringLiteral(" and "))
            << " on a normal install; run: " << RegisterCommandLine(filePath) << Qt::endl;
    return kRegisterNotAllowed;
}
