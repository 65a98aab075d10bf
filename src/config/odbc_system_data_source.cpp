#include "config/odbc_system_data_source.h"
#include "config/locked_file_update.h"

#include <QFile>

#include <array>

// unixODBC's own answer to where its system files lie (ODBCSYSINI, else its built-in folder).
// The library exports it, but declares it only in a header meant for its own sources.
extern "C" char *odbcinst_system_file_path(char *buffer);

QString SystemOdbcIniPath()
{
    std::array<char, 8192> buffer{};
    const char *folder = odbcinst_system_file_path(buffer.data());
    if (folder == nullptr || *folder == '\0')
        return {};
    return QFile::decodeName(folder) + QStringLiteral("/odbc.ini");
}

bool WriteSystemDataSource(const QString &name, const OdbcKeyValues &keys, const QString &driverDescription)
{
    const QString path = SystemOdbcIniPath();
    if (path.isEmpty())
        return false;
    return UpdateSharedFile(path, [&](const QByteArray &ini) {
        const QByteArray withSource = WithIniValues(ini, name, keys);
        return WithIniValues(withSource, QStringLiteral("ODBC Data Sources"), {{name, driverDescription}});
    });
}
