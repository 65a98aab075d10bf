// Plays scenario files against the whole station, in-process and offscreen, each on a fresh
// station and a fresh embedded database.
//
//   station-scenario [--trace-sql FILE] [--server sqlite|tds] [--encryption off|on|required] SCENARIO...
//
// --server tds serves each fresh database through the test TDS endpoint (tds-endpoint beside
// this program), so the station reaches it through ODBC and FreeTDS as it reaches SQL Server;
// --encryption makes the endpoint encrypt as SQL Server does with that setting (off: the login
// alone).
// Prints the failed steps of each file and last "N passed, M failed" (files); exits 0 only when
// every file passed. --trace-sql writes every statement the station hands to its database, as
// SQL Server would receive it, each followed by a line holding only GO.

#include "support/scenario_player.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

// QTest complains about every click on a control that leaves the mouse press to its container;
// that is how labels behave, so the complaint only buries the report.
void quietMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("not accepted by receiving widget")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

void print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int usage()
{
    std::fputs("usage: station-scenario [--trace-sql FILE] [--server sqlite|tds] [--encryption off|on|required] "
               "SCENARIO...\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessageHandler);
    QApplication app(argc, argv);

    QStringList files;
    QString tracePath;
    ScenarioServer server = ScenarioServer::Embedded;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--trace-sql")) {
            if (i + 1 >= args.size())
                return usage();
            tracePath = args[++i];
        } else if (args[i] == QLatin1String("--server")) {
            const QString which = args.value(++i);
            if (which == QLatin1String("tds"))
                server = ScenarioServer::Tds;
            else if (which != QLatin1String("sqlite"))
                return usage();
        } else if (args[i] == QLatin1String("--encryption")) {
            if (i + 1 >= args.size())
                return usage();
            qputenv("TDS_ENDPOINT_TLS", "--encryption " + args[++i].toUtf8());
        } else {
            files << args[i];
        }
    }
    if (files.isEmpty())
        return usage();

    QFile trace(tracePath);
    if (!tracePath.isEmpty() && !trace.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(tracePath), qPrintable(trace.errorString()));
        return 2;
    }
    StatementSink sink;
    if (trace.isOpen()) {
        sink = [&trace](const QString &sql) {
            trace.write(sql.toUtf8());
            trace.write("\nGO\n");
            trace.flush();
        };
    }

    int passed = 0;
    int failed = 0;
    for (const QString &file : files) {
        const QList<StepFailure> failures = playScenarioFile(file, sink, server);
        for (const StepFailure &f : failures) {
            if (f.step.isEmpty())
                print(QStringLiteral("%1:%2: %3").arg(file).arg(f.line).arg(f.what));
            else
                print(QStringLiteral("%1:%2: %3: %4").arg(file).arg(f.line).arg(f.step, f.what));
        }
        if (failures.isEmpty()) {
            ++passed;
            print(QStringLiteral("passed: %1").arg(file));
        } else {
            ++failed;
            print(QStringLiteral("failed: %1 (%2 step(s))").arg(file).arg(failures.size()));
        }
    }
    print(QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed));
    return failed == 0 ? 0 : 1;
}
