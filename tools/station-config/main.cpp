// station-config: writes, shows and checks the scrambled site configuration file of a station,
// for the people who install stations.
#include "check_command.h"
#include "show_command.h"
#include "write_command.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int kUsageError = 2;

int usage(QTextStream &err)
{
    err << "Usage: station-config write FILE SERVER USER PASSWORD DATABASE" << Qt::endl
        << "       station-config show FILE [--reveal]" << Qt::endl
        << "       station-config check FILE" << Qt::endl;
    return kUsageError;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);

    if (command == QStringLiteral("write") && args.size() == 6)
        return RunWriteCommand(args.at(1), args.mid(2), out, err);
    if (command == QStringLiteral("show") && args.size() == 2)
        return RunShowCommand(args.at(1), false, out, err);
    if (command == QStringLiteral("show") && args.size() == 3 && args.at(2) == QStringLiteral("--reveal"))
        return RunShowCommand(args.at(1), true, out, err);
    if (command == QStringLiteral("check") && args.size() == 2)
        return RunCheckCommand(args.at(1), out, err);
    return usage(err);
}
