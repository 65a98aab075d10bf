/*
 * Drives the X display by running the xdotool and ImageMagick import command-line tools as child
 * processes, each one through runTool. runTool waits for the tool, kills it if it overruns, and
 * turns a crash or a nonzero exit into a message, so an empty string always means success. Window
 * lookups run xdotool search and then getwindowgeometry, and read the tool's NAME=value output.
 * The waiting methods repeat that lookup every kPollMillis until a deadline. No state is kept
 * between calls.
 */
#include "e2e/x_session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

// A tool still running after 20 s is killed, so a hung xdotool fails the step instead of hanging
// the test.
constexpr int kToolTimeoutMillis = 20000;
constexpr int kPollMillis = 100;
// Between the keys of typed text, as a scanner types.
constexpr int kTypeDelayMillis = 30;

// Returns "" on success or the reason for failure; out is filled whenever the process finished in
// time, even when it then exited with an error.
QString runTool(const QString &program, const QStringList &args, QString *out)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(kToolTimeoutMillis)) {
        process.kill();
        // Waits again after the kill so the child has ended before the QProcess goes out of scope.
        process.waitForFinished();
        return QStringLiteral("%1 %2 did not finish").arg(program, args.join(u' '));
    }
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, args.join(u' '), QString::fromUtf8(process.readAllStandardError()).trimmed());
    return QString();
}

} // namespace

QString XSession::xdotool(const QStringList &args, QString *out)
{
    return runTool(QStringLiteral("xdotool"), args, out);
}

QString XSession::click(QPoint at)
{
    // --sync makes xdotool wait until the pointer has reached the point before it clicks button 1.
    return xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QString XSession::doubleClick(QPoint at)
{
    // Two clicks of button 1, 80 ms apart, after the pointer has reached the point.
    return xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2",
                    "--delay", "80", "1"});
}

QString XSession::type(const QString &text)
{
    // "--" ends xdotool's options, so text starting with '-' is typed rather than read as an
    // option.
    return xdotool({"type", "--delay", QString::number(kTypeDelayMillis), "--", text});
}

QString XSession::key(const QString &name)
{
    return xdotool({"key", name});
}

std::optional<QRect> XSession::findWindow(const QString &title)
{
    QString ids;
    // The title is escaped and anchored, so "Station" does not match "Station setup" and
    // characters such as '(' in a title match literally.
    const QString pattern = u'^' + QRegularExpression::escape(title) + u'$';
    if (!xdotool({"search", "--onlyvisible", "--name", pattern}, &ids).isEmpty())
        return std::nullopt;
    // When several visible windows match, only the first id printed is measured.
    const QString id = ids.split(u'\n', Qt::SkipEmptyParts).value(0);
    QString shell;
    if (id.isEmpty() || !xdotool({"getwindowgeometry", "--shell", id}, &shell).isEmpty())
        return std::nullopt;
    // Each value comes from a NAME=number line of the --shell output; a missing line gives an
    // empty capture, which toInt turns into 0.
    const auto value = [&shell](const char *name) {
        const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                      QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

std::optional<QRect> XSession::waitForWindow(const QString &title, int timeoutMillis)
{
    QElapsedTimer waited;
    waited.start();
    // A do-while, so the window is looked up at least once even with a timeout of 0.
    do {
        if (const std::optional<QRect> found = findWindow(title))
            return found;
        QThread::msleep(kPollMillis);
    } while (waited.elapsed() < timeoutMillis);
    return std::nullopt;
}

bool XSession::waitForNoWindow(const QString &title, int timeoutMillis)
{
    QElapsedTimer waited;
    waited.start();
    do {
        // Succeeds as soon as one lookup finds no matching window, or the lookup itself fails.
        if (!findWindow(title))
            return true;
        QThread::msleep(kPollMillis);
    } while (waited.elapsed() < timeoutMillis);
    return false;
}

QString XSession::screenshot(const QString &file)
{
    return runTool(QStringLiteral("import"), {"-window", "root", file}, nullptr);
}

QSize XSession::screenSize()
{
    QString out;
    if (!xdotool({"getdisplaygeometry"}, &out).isEmpty())
        return QSize();
    const QStringList sides = out.split(u' ', Qt::SkipEmptyParts);
    // The tool prints "WIDTH HEIGHT" and a newline: "1920 1080\n" splits into "1920" and "1080\n",
    // and the trim drops the newline before toInt; any other shape gives an empty size.
    return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].trimmed().toInt()) : QSize();
}
