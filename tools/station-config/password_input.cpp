#include "password_input.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace {

// Longer than any value the site file holds, so that a longer one is refused as too long rather
// than cut.
constexpr int kMaxLineBytes = 1024;
constexpr char kInterrupt = '\x03';

struct Line {
    QByteArray bytes;
    bool ended = false; // a line end came (else only the end of input)
};

// Reads byte by byte, so that nothing after the line is taken from the input.
Line readLine()
{
    Line line;
    char ch = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &ch, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return line;
        if (ch == '\n') {
            line.ended = true;
            break;
        }
        if (line.bytes.size() < kMaxLineBytes)
            line.bytes.append(ch);
    }
    if (line.bytes.endsWith('\r'))
        line.bytes.chop(1);
    return line;
}

} // namespace

PasswordRead readPasswordLine()
{
    const Line line = readLine();
    if (!line.ended && line.bytes.isEmpty())
        return {std::nullopt, QStringLiteral("no password on standard input")};
    return {QString::fromLocal8Bit(line.bytes), {}};
}

bool canAskForPassword()
{
    return ::isatty(STDIN_FILENO) == 1;
}

PasswordRead askForPassword(QTextStream &err)
{
    termios before{};
    if (::tcgetattr(STDIN_FILENO, &before) != 0)
        return {std::nullopt, QStringLiteral("cannot ask for the password: standard input is no terminal")};
    termios quiet = before;
    // No echo, but the line end shows. Ctrl-C arrives as a character rather than as a signal,
    // so the terminal is never left without echo by an interrupted tool.
    quiet.c_lflag &= ~tcflag_t(ECHO | ISIG);
    quiet.c_lflag |= ECHONL;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0)
        return {std::nullopt, QStringLiteral("cannot turn off the terminal's echo")};
    err << "Password: " << Qt::flush;
    const Line line = readLine();
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    if (!line.ended || line.bytes.contains(kInterrupt))
        return {std::nullopt, QStringLiteral("no password given")};
    return {QString::fromLocal8Bit(line.bytes), {}};
}
