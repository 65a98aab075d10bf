#include "config/odbc_system_data_source.h"

#include <QFile>

#include <array>

#include <odbcinst.h>

// unixODBC's own answer to where its system files lie (ODBCSYSINI, else its built-in folder).
// The library exports it, but declares it only in a header meant for its own sources.
extern "C" char *odbcinst_system_file_path(char *buffer);

namespace {

// The installer's config mode is process-wide; put back what the caller had, whatever happens.
class SystemDsnMode {
public:
    SystemDsnMode()
    {
        saved_ = SQLGetConfigMode(&previous_) != 0;
        SQLSetConfigMode(ODBC_SYSTEM_DSN);
    }
    ~SystemDsnMode()
    {
        SQLSetConfigMode(saved_ ? previous_ : UWORD(ODBC_BOTH_DSN));
    }
    SystemDsnMode(const SystemDsnMode &) = delete;
    SystemDsnMode &operator=(const SystemDsnMode &) = delete;

private:
    UWORD previous_ = ODBC_BOTH_DSN;
    bool saved_ = false;
};

bool writeValue(const QString &section, const QString &key, const QString &value)
{
    // Values go out in the single-byte character set the site file is read in.
    return SQLWritePrivateProfileString(section.toLatin1().constData(), key.toLatin1().constData(),
                                        value.toLatin1().constData(), "odbc.ini");
}

// unixODBC writes only into a system odbc.ini that exists; where none does yet (a machine
// without one, a fresh ODBCSYSINI folder) it is made, empty, so that the writes can land.
void ensureSystemIniExists()
{
    std::array<char, 8192> buffer{};
    const char *folder = odbcinst_system_file_path(buffer.data());
    if (folder == nullptr || *folder == '\0')
        return;
    QFile ini(QFile::decodeName(folder) + QStringLiteral("/odbc.ini"));
    if (!ini.exists())
        ini.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

}  // namespace

bool WriteSystemDataSource(const QString &name, const OdbcKeyValues &keys,
                           const QString &driverDescription)
{
    const SystemDsnMode mode;
    ensureSystemIniExists();
    for (const auto &[key, value] : keys) {
        if (!writeValue(name, key, value))
            return false;
    }
    return writeValue(QStringLiteral("ODBC Data Sources"), name, driverDescription);
}
