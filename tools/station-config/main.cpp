// station-config: writes, shows and checks the scrambled site configuration file of a station,
// and registers the station's data source for the mill's other programs, for the people who
// install stations.
#include "check_command.h"
#include "exit_codes.h"
#include "password_input.h"
#include "register_command.h"
#include "show_command.h"
#include "write_command.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Returns kExitUsage, so each caller can return its result directly. The listed numbers come from
// the enum, so the text follows any renumbering.
int usage(QTextStream &err)
{
    err << "Usage: station-config write FILE SERVER USER [PASSWORD|-] DATABASE" << Qt::endl
        << "       station-config register FILE" << Qt::endl
        << "       station-config show FILE [--reveal]" << Qt::endl
        << "       station-config check FILE" << Qt::endl
        << Qt::endl
        << "write also registers the ODBC data source and the FreeTDS server entry of a SQL Server for" << Qt::endl
        << "the mill's other programs, as register does for a file already written; run it as root." << Qt::endl
        << "The password left out is asked for on the terminal, without echo; given as - it is read from" << Qt::endl
        << "standard input (one line). On the command line it is seen by every user of the machine." << Qt::endl
        << Qt::endl
        << "Exit codes:" << Qt::endl
        << "  " << kExitDone << "  done; check: ready" << Qt::endl
        << "  " << kExitFileUnusable
        << "  write: nothing written (values refused, no password, FILE not a regular file);" << Qt::endl
        << "     show, check, register: FILE cannot be read" << Qt::endl
        << "  " << kExitUsage << "  wrong arguments" << Qt::endl
        << "  " << kCheckNotConnected << "  check: no connection" << Qt::endl
        << "  " << kCheckDatabaseLacking << "  check: connected, but no server time, or tables or columns missing"
        << Qt::endl
        << "  " << kCheckNotRegistered << "  check: the station is ready, but the data source or the FreeTDS entry"
        << Qt::endl
        << "     is missing or differs from FILE" << Qt::endl
        << "  " << kRegisterNotAllowed << "  write, register: FILE is written and read, but odbc.ini or freetds.conf"
        << Qt::endl
        << "     could not be written; the message says what to run instead" << Qt::endl
        << "  " << kCheckTlsRefused << "  check: no connection, as the TLS handshake fails: this machine's TLS library"
        << Qt::endl
        << "     refuses what the server offers, or the server fails what FreeTDS's entry for it demands (encryption,"
        << Qt::endl
        << "     a trusted certificate naming the host); a TLS: line says which and the remedy" << Qt::endl
        << "  " << kCheckServerRisks << "  check: all there, but the SQL Server would make the station go wrong"
        << Qt::endl
        << "     (risk: lines)" << Qt::endl;
    return kExitUsage;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program name. value(0) gives an empty string when there are no arguments, which
    // matches no command and ends in usage.
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);

    // Five arguments mean FILE SERVER USER DATABASE with the password left out; six include the
    // password or "-". values then holds three or four entries.
    if (command == QStringLiteral("write") && (args.size() == 5 || args.size() == 6)) {
        // SERVER USER [PASSWORD|-] DATABASE
        QStringList values = args.mid(2);
        // Without a terminal, a run that leaves out the password ends with code 2 before anything
        // is read or written.
        if (values.size() == 3 && !canAskForPassword()) {
            err << "station-config: the password is left out and there is no terminal to ask it on; give it as -"
                   " to read it from standard input"
                << Qt::endl;
            return usage(err);
        }
        // Three values means the password is asked for on the terminal; "-" in its place means it
        // is read from standard input.
        if (values.size() == 3 || values.at(2) == QStringLiteral("-")) {
            const PasswordRead read = values.size() == 3 ? askForPassword(err) : readPasswordLine();
            // A missing password ends the run with kExitFileUnusable, and the site file is never
            // touched.
            if (!read.password) {
                err << "station-config: " << read.error << "; nothing was written" << Qt::endl;
                return kExitFileUnusable;
            }
            // The password ends up at index 2 either way, e.g. [srv, sa, db] becomes [srv, sa, pw,
            // db], which is the order RunWriteCommand receives.
            if (values.size() == 3)
                values.insert(2, *read.password);
            else
                values[2] = *read.password;
        }
        const int written = RunWriteCommand(args.at(1), values, out, err);
        // Registration runs only after a successful write; from then on its code is the exit code.
        return written != kExitDone ? written : RunRegisterCommand(args.at(1), out, err);
    }
    if (command == QStringLiteral("register") && args.size() == 2)
        return RunRegisterCommand(args.at(1), out, err);
    if (command == QStringLiteral("show") && args.size() == 2)
        return RunShowCommand(args.at(1), false, out, err);
    // --reveal is accepted only as the third argument; any other third argument falls through to
    // usage.
    if (command == QStringLiteral("show") && args.size() == 3 && args.at(2) == QStringLiteral("--reveal"))
        return RunShowCommand(args.at(1), true, out, err);
    if (command == QStringLiteral("check") && args.size() == 2)
        return RunCheckCommand(args.at(1), out, err);
    return usage(err);
}
