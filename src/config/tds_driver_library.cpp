/*
 * Builds a list of likely paths to the FreeTDS ODBC driver library and picks the first one that is
 * a file. The build's CPU architecture maps to a Debian multiarch tuple, whose folders head the
 * list, followed by folders used by other layouts. FindTdsDriverLibrary walks the list in that
 * order and falls back to one fixed path when nothing exists.
 */
#include "config/tds_driver_library.h"

#include <QFileInfo>
#include <QHash>
#include <QSysInfo>

namespace {

const QString kDriverFileName = QStringLiteral("libtdsodbc.so");
const QString kDebianX8664Driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so");

// Debian's multiarch tuple for the architecture this program was built for.
QString multiarchTuple()
{
    static const QHash<QString, QString> tuples = {
        {QStringLiteral("x86_64"), QStringLiteral("x86_64-linux-gnu")},
        {QStringLiteral("i386"), QStringLiteral("i386-linux-gnu")},
        {QStringLiteral("arm64"), QStringLiteral("aarch64-linux-gnu")},
        {QStringLiteral("arm"), QStringLiteral("arm-linux-gnueabihf")},
        {QStringLiteral("riscv64"), QStringLiteral("riscv64-linux-gnu")},
        {QStringLiteral("power64"), QStringLiteral("powerpc64le-linux-gnu")},
        {QStringLiteral("s390x"), QStringLiteral("s390x-linux-gnu")},
    };
    // An architecture missing from the table yields an empty string, which makes
    // TdsDriverLibraryCandidates skip the multiarch folders; for example, "arm64" gives
    // "aarch64-linux-gnu".
    return tuples.value(QSysInfo::buildCpuArchitecture());
}

}  // namespace

QStringList TdsDriverLibraryCandidates()
{
    QStringList candidates;
    const QString tuple = multiarchTuple();
    if (!tuple.isEmpty()) {
        // For x86_64 this adds "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", then
        // "/usr/lib/x86_64-linux-gnu/libtdsodbc.so".
        candidates << QStringLiteral("/usr/lib/%1/odbc/%2").arg(tuple, kDriverFileName)
                   << QStringLiteral("/usr/lib/%1/%2").arg(tuple, kDriverFileName);
    }
    candidates << QStringLiteral("/usr/lib/odbc/") + kDriverFileName
               << QStringLiteral("/usr/lib64/") + kDriverFileName
               << QStringLiteral("/usr/lib/") + kDriverFileName
               << QStringLiteral("/usr/local/lib/") + kDriverFileName;
    return candidates;
}

QString FindTdsDriverLibrary(const QStringList &candidates)
{
    for (const QString &path : candidates) {
        // isFile follows symbolic links, so a link to the driver counts, but a folder of that name
        // does not.
        if (QFileInfo(path).isFile())
            return path;
    }
    return kDebianX8664Driver;
}
