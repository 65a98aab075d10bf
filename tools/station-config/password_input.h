#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

// The password of `write` kept off the command line, where every local user could read it (in
// /proc while the tool runs), and off sudo's log and the shell's history.

// What was read; nothing, with the reason in `error`, when no password came.
struct PasswordRead {
    std::optional<QString> password;
    QString error;
};

// One line of standard input (the password given as "-"), without its line end. An empty line
// is the empty password; no line at all is none.
PasswordRead readPasswordLine();

// Whether the password, left out, can be asked for: standard input is a terminal.
bool canAskForPassword();

// Asks on `err` and reads one line from the terminal on standard input, which does not echo it
// meanwhile; the terminal's settings come back afterwards. Ctrl-C or Ctrl-D gives none.
PasswordRead askForPassword(QTextStream &err);
