#pragma once

#include <QString>
#include <QStringList>

// One line of a scenario file cut into its words. Words are separated by blanks; a word with
// blanks stands in double quotes, inside which \r, \n, \" and \\ are escapes; '#' outside quotes
// starts a comment. A blank or comment line has no words.
struct ScenarioLine {
    QStringList words;
    QString error;  // set when the line cannot be read; words are then meaningless

    bool ok() const { return error.isEmpty(); }
};

ScenarioLine parseScenarioLine(const QString &line);

// The text written back in the scenario's own quoting, so that reports show CR and LF.
QString quotedScenarioText(const QString &text);

// A grid cell's COL and ROW words as whole numbers; false when either is not one.
bool parseCellAddress(const QString &colWord, const QString &rowWord, int *col, int *row);
