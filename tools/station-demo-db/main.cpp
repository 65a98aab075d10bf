// station-demo-db FILE [--rolls N]: makes an embedded production database with demo data.
#include "demo/demo_database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-demo-db"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes a new embedded production database (SQLite) with demo data for the inspection "
                       "station. An existing FILE is never overwritten: remove it first."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the database file to make"));
    const QCommandLineOption rollsOption(QStringLiteral("rolls"),
                                         QStringLiteral("add N generated inspected rolls (for benchmarks)"),
                                         QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(rollsOption);
    // process prints the help and ends the program for --help, and it ends the program on an
    // unknown option too, so the checks below see only known options.
    parser.process(app);

    QTextStream err(stderr);
    const QStringList files = parser.positionalArguments();
    // Exactly one FILE is accepted. Zero or several get the usage line and exit 2, the same code
    // as a bad --rolls.
    if (files.size() != 1) {
        err << "usage: station-demo-db FILE [--rolls N]\n";
        return 2;
    }
    bool numberOk = false;
    DemoOptions options;
    // The default "0" means no generated rolls. Text such as "ten" or "1.5" leaves numberOk false,
    // while "-3" parses but is refused by the range check.
    options.generatedRolls = parser.value(rollsOption).toInt(&numberOk);
    if (!numberOk || options.generatedRolls < 0) {
        err << "--rolls wants a whole number of 0 or more\n";
        return 2;
    }

    DemoSummary summary;
    QString error;
    // A failure exits 1 with the message from createDemoDatabase. On success the summary lines
    // follow the "created" line on standard output.
    if (!createDemoDatabase(files.first(), options, &summary, &error)) {
        err << "station-demo-db: " << error << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << "created " << files.first() << '\n';
    for (const QString &line : summary.lines())
        out << line << '\n';
    return 0;
}
