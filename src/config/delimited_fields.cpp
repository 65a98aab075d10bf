#include "config/delimited_fields.h"

#include "text/blank_trim.h"

#include <QStringList>

namespace {

bool isDelimiter(QChar ch)
{
    return ch == u',' || ch == u'\r' || ch == u'\n';
}

// Steps over the delimiter at position i, taking CR LF as one line end.
qsizetype afterDelimiter(const QString &content, qsizetype i)
{
    if (i >= content.size())
        return i;
    if (content[i] == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n')
        return i + 2;
    return i + 1;
}

qsizetype nextDelimiter(const QString &content, qsizetype from)
{
    qsizetype i = from;
    while (i < content.size() && !isDelimiter(content[i]))
        ++i;
    return i;
}

}  // namespace

QString JoinDelimitedFields(const QString &content)
{
    QStringList fields;
    qsizetype i = 0;
    while (i < content.size()) {
        QString field;
        if (content[i] == u'"') {
            const qsizetype start = i + 1;
            qsizetype close = content.indexOf(u'"', start);
            if (close < 0)
                close = content.size();
            field = content.mid(start, close - start);
            i = nextDelimiter(content, close);
        } else {
            const qsizetype end = nextDelimiter(content, i);
            field = content.mid(i, end - i);
            i = end;
        }
        i = afterDelimiter(content, i);
        // Only blanks are trimmed; tabs and other controls stay for the unscrambling to drop.
        fields.append(trimBlanks(field.left(kDelimitedFieldMaxLength)));
    }
    return fields.join(u',');
}
