/*
 * Cuts scenario lines into words with a hand-written scanner and writes text back in the same
 * quoting. A quoted word is read escape by escape, and quotedScenarioText writes exactly the four
 * escapes that reading accepts, so a quoted text reads back unchanged. Any error stops the scan at
 * once and is reported with a 1-based column.
 */
#include "support/scenario_line.h"

namespace {

bool isBlank(QChar c)
{
    // CR counts as a blank, so a file with CR LF line ends reads like one with LF.
    return c == u' ' || c == u'\t' || c == u'\r';
}

}  // namespace

ScenarioLine parseScenarioLine(const QString &line)
{
    ScenarioLine result;
    int i = 0;
    const int n = line.size();
    while (i < n) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        // '#' starts a comment wherever a word could begin; a bare word also ends at '#', so
        // "abc#x" gives the single word "abc".
        if (line[i] == u'#')
            break;
        QString word;
        // A quoted word may be empty: "" yields an empty word, which blanks alone cannot.
        if (line[i] == u'"') {
            const int start = i;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i];
                if (c == u'"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == u'\\') {
                    if (i + 1 >= n) {
                        result.error = QStringLiteral("a backslash ends the line inside quotes");
                        return result;
                    }
                    const QChar e = line[i + 1];
                    if (e == u'r')
                        word += u'\r';
                    else if (e == u'n')
                        word += u'\n';
                    else if (e == u'"')
                        word += u'"';
                    else if (e == u'\\')
                        word += u'\\';
                    else {
                        // i is the backslash's index, so i + 1 is its 1-based column.
                        result.error = QStringLiteral("unknown escape \\%1 in column %2").arg(e).arg(i + 1);
                        return result;
                    }
                    i += 2;
                    continue;
                }
                word += c;
                ++i;
            }
            if (!closed) {
                result.error = QStringLiteral("the quote opened in column %1 is not closed").arg(start + 1);
                return result;
            }
            // After the closing quote only a blank, '#' or the end of the line may follow: "a"b is
            // refused.
            if (i < n && !isBlank(line[i]) && line[i] != u'#') {
                result.error = QStringLiteral("a closing quote must be followed by a blank (column %1)").arg(i + 1);
                return result;
            }
        } else {
            while (i < n && !isBlank(line[i]) && line[i] != u'#') {
                if (line[i] == u'"') {
                    // A quote in the middle of a bare word, as in ab"c, is refused instead of
                    // starting a quoted part.
                    result.error = QStringLiteral("a quote inside a word (column %1)").arg(i + 1);
                    return result;
                }
                word += line[i];
                ++i;
            }
        }
        result.words.append(word);
    }
    return result;
}

QString quotedScenarioText(const QString &text)
{
    // The result is always quoted, even for empty text, which becomes "".
    QString out = QStringLiteral("\"");
    // Only CR, LF, the quote and the backslash are escaped; tabs and every other character are
    // written as they are.
    for (const QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else
            out += c;
    }
    out += u'"';
    return out;
}

bool parseCellAddress(const QString &colWord, const QString &rowWord, int *col, int *row)
{
    bool colOk = false;
    bool rowOk = false;
    *col = colWord.toInt(&colOk);
    *row = rowWord.toInt(&rowOk);
    return colOk && rowOk;
}
