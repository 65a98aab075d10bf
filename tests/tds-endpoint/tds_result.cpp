/*
 * Turns a ResultSet into TDS tokens: one COLMETADATA token describing every column, followed by
 * one ROW token per row. wireTypeOf picks each column's type once. It uses the column's declared
 * type when resultColumnType gives one, and otherwise infers it from the values. writeResult makes
 * two passes. The first encodes every varchar cell into the collation's code page and sizes the
 * column from those bytes; the second writes metadata and rows from those same bytes. hundredthsOf
 * serves both choosing the type and writing the row, so a declared decimal column holding
 * unreadable text goes out as varchar instead of failing.
 */
#include "tds_result.h"

#include "result_column_type.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

// Codes written into the stream below; every column carries kNullable in its flags, and every
// decimal is declared with precision 18 and scale 2.
constexpr quint8 kColMetadataToken = 0x81;
constexpr quint8 kRowToken = 0xD1;
constexpr quint8 kIntN = 0x26;
constexpr quint8 kDecimalN = 0x6A;
constexpr quint8 kDateTimeN = 0x6F;
constexpr quint8 kBigVarchar = 0xA7;
constexpr quint16 kNullable = 0x0001;
constexpr quint8 kDecimalPrecision = 18;
constexpr quint8 kDecimalScale = 2;
constexpr quint8 kDecimalBytes = 9;  // sign and eight bytes hold 18 digits
// Varchar columns are declared at least 50 bytes wide, and each value is cut to 8000 encoded
// bytes, so the declared width stays within both bounds.
constexpr int kShortestVarchar = 50;
constexpr int kLongestVarchar = 8000;

// Varchar, and any value the switch does not name, falls through to WireType::Varchar.
WireType wireTypeOfColumn(mill::ColumnType type)
{
    switch (type) {
    case mill::ColumnType::Decimal:
        return WireType::Decimal;
    case mill::ColumnType::SmallInt:
        return WireType::SmallInt;
    case mill::ColumnType::DateTime:
        return WireType::DateTime;
    case mill::ColumnType::Varchar:
        break;
    }
    return WireType::Varchar;
}

// True when every non-null value lies in -32768..32767. One value such as 40000 makes the caller
// widen the column to Int. No rows, or only nulls, count as fitting.
bool fitsSmallInt(const ResultSet &result, int column)
{
    for (const auto &row : result.rows) {
        const QVariant &v = row[column];
        if (!v.isNull() && (v.toLongLong() < -32768 || v.toLongLong() > 32767))
            return false;
    }
    return true;
}

// Tries the formats in order on the trimmed text and takes the first that parses. A text with
// milliseconds matches the first format and a bare day the third; slashes are accepted only in the
// day-only form. Nothing parsing gives nullopt, which writeResult reports as error 241.
std::optional<QDateTime> dateTimeOf(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy/MM/dd"}) {
        const QDateTime when = QDateTime::fromString(text, QString::fromLatin1(format));
        if (when.isValid())
            return when;
    }
    return std::nullopt;
}

// The value in hundredths, as decimal(18,2) holds it: rounded half away from zero from its
// decimal digits, as SQL Server rounds into a smaller scale. A stored number is read back with
// the 15 significant digits a double keeps exactly, never through arithmetic on the double.
std::optional<qint64> hundredthsOf(const QVariant &value)
{
    QString text;
    if (value.typeId() == QMetaType::QString) {
        text = value.toString().trimmed();
    } else {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // Prints with as many decimals as leave 15 significant digits. For 12345.678, floor(log10)
        // is 4, so 10 decimals; for any magnitude below 1, qMax(1.0, …) gives 14 decimals.
        text = QString::number(number, 'f',
                               qMax(0, 14 - static_cast<int>(std::floor(std::log10(qMax(1.0, std::abs(number)))))));
    }
    // Sign, integer digits, optional fraction. Text the pattern rejects, such as "1e5", one with
    // no digits, or an integer part over 16 digits, falls back to a double rounded with qRound64:
    // "1e5" gives 10000000. Sixteen digits times 100 still fits in qint64.
    static const QRegularExpression form(QStringLiteral("^([-+]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()) || m.captured(2).size() > 16) {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return qRound64(number * 100.0);
    }
    // Padding lets a fraction of 0, 1 or 2 digits be read the same way. "12.345" gives 12*100 + 34
    // = 1234, and the third digit 5 rounds it to 1235. "-0.005" gives 1, then -1: the sign is
    // applied to the rounded magnitude, so rounding goes away from zero.
    const QString fraction = m.captured(3) + QStringLiteral("000");
    qint64 hundredths = m.captured(2).toLongLong() * 100 + fraction.left(2).toInt();
    if (fraction.at(2) >= QLatin1Char('5'))
        ++hundredths;
    return m.captured(1) == QLatin1String("-") ? -hundredths : hundredths;
}

// A column of numbers that holds a text which is none: the file allows it, SQL Server's decimal and
// smallint would not. Such a column goes out as varchar, as from a mill whose column is text.
bool holdsNonNumber(const ResultSet &result, int column)
{
    for (const auto &row : result.rows) {
        if (!row[column].isNull() && !hundredthsOf(row[column]))
            return true;
    }
    return false;
}

} // namespace

// A declared Decimal or SmallInt column holding a value hundredthsOf cannot read becomes Varchar,
// and a SmallInt column with a value out of range becomes Int. For an undeclared column, a name
// equal to nowLiteral means DateTime. Otherwise the first double makes it Decimal and the first
// text or byte array makes it Varchar. Integers alone make it Int, and a column with no non-null
// value is Varchar.
WireType wireTypeOf(const ResultSet &result, int column, const QString &nowLiteral)
{
    const ResultColumn &c = result.columns[column];
    if (const auto declared = resultColumnType(c.table, c.name)) {
        const WireType type = wireTypeOfColumn(*declared);
        if ((type == WireType::Decimal || type == WireType::SmallInt) && holdsNonNumber(result, column))
            return WireType::Varchar;
        return type == WireType::SmallInt && !fitsSmallInt(result, column) ? WireType::Int : type;
    }
    if (c.name == nowLiteral)
        return WireType::DateTime;
    bool sawInteger = false;
    for (const auto &row : result.rows) {
        const QVariant &v = row[column];
        if (v.isNull())
            continue;
        if (v.typeId() == QMetaType::Double)
            return WireType::Decimal;
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
            return WireType::Varchar;
        sawInteger = true;
    }
    return sawInteger ? WireType::Int : WireType::Varchar;
}

bool writeResult(tds::Writer &out, const ResultSet &result, const Collation &collation, const QString &nowLiteral,
                 qint32 *errorNumber, QString *error)
{
    const int columns = static_cast<int>(result.columns.size());
    std::vector<WireType> types;
    // Holds encoded bytes of varchar cells only. A row's vector is sized on first use by a varchar
    // column, so it stays empty when no column is varchar, and cells of other columns are never
    // read from it.
    std::vector<std::vector<QByteArray>> texts(result.rows.size());
    std::vector<int> varcharLength(columns, kShortestVarchar);
    for (int c = 0; c < columns; ++c) {
        types.push_back(wireTypeOf(result, c, nowLiteral));
        if (types[c] != WireType::Varchar)
            continue;
        for (size_t r = 0; r < result.rows.size(); ++r) {
            texts[r].resize(columns);
            const QVariant &v = result.rows[r][c];
            if (v.isNull())
                continue;
            // Truncated before measuring, so the declared width covers every value sent. One
            // 120-byte value among shorter ones makes the column 120 wide; all-short values leave
            // it at 50.
            texts[r][c] = encodeInCodePage(collation, v.toString()).left(kLongestVarchar);
            varcharLength[c] = qMax(varcharLength[c], static_cast<int>(texts[r][c].size()));
        }
    }

    out.u8(kColMetadataToken).u16(static_cast<quint16>(columns));
    for (int c = 0; c < columns; ++c) {
        // Each column's metadata is a zero user type, the nullable flag, type-specific info and
        // then the name. Only varchar adds the collation bytes.
        out.u32(0).u16(kNullable);
        switch (types[c]) {
        case WireType::Varchar:
            out.u8(kBigVarchar).u16(static_cast<quint16>(varcharLength[c])).bytes(collation.wire);
            break;
        case WireType::Decimal:
            out.u8(kDecimalN).u8(kDecimalBytes).u8(kDecimalPrecision).u8(kDecimalScale);
            break;
        case WireType::SmallInt:
            out.u8(kIntN).u8(2);
            break;
        case WireType::Int:
            out.u8(kIntN).u8(4);
            break;
        case WireType::DateTime:
            out.u8(kDateTimeN).u8(8);
            break;
        }
        out.bVarchar(result.columns[c].name);
    }

    const QDate dayZero(1900, 1, 1);
    for (size_t r = 0; r < result.rows.size(); ++r) {
        out.u8(kRowToken);
        for (int c = 0; c < columns; ++c) {
            const QVariant &v = result.rows[r][c];
            switch (types[c]) {
            case WireType::Varchar:
                // A null varchar is the length 0xFFFF; the other types below mark null with a zero
                // length byte.
                if (v.isNull())
                    out.u16(0xFFFF);
                else
                    out.u16(static_cast<quint16>(texts[r][c].size())).bytes(texts[r][c]);
                break;
            case WireType::Decimal: {
                if (v.isNull()) {
                    out.u8(0);
                    break;
                }
                // Written as length, a sign byte (1 for zero or positive, 0 for negative), then
                // the magnitude in hundredths: -12.35 goes out as sign 0 and 1235.
                const auto hundredths = hundredthsOf(v);
                // On a failed conversion, out already holds the metadata and any earlier rows; the
                // caller gets SQL Server's number and message.
                if (!hundredths) {
                    *errorNumber = 8114;
                    *error = QStringLiteral("Error converting data type varchar to numeric.");
                    return false;
                }
                out.u8(kDecimalBytes).u8(*hundredths < 0 ? 0 : 1).u64(static_cast<quint64>(qAbs(*hundredths)));
                break;
            }
            case WireType::SmallInt:
            case WireType::Int: {
                if (v.isNull()) {
                    out.u8(0);
                    break;
                }
                bool ok = false;
                const qint64 n = v.toLongLong(&ok);
                if (!ok) {
                    *errorNumber = 245;
                    *error = QStringLiteral("Conversion failed when converting the varchar value '%1' "
                                            "to data type int.")
                                 .arg(v.toString());
                    return false;
                }
                // A SmallInt column only holds values fitsSmallInt accepted, so the two-byte cast
                // keeps them whole.
                if (types[c] == WireType::SmallInt)
                    out.u8(2).u16(static_cast<quint16>(n));
                else
                    out.u8(4).u32(static_cast<quint32>(n));
                break;
            }
            case WireType::DateTime: {
                if (v.isNull()) {
                    out.u8(0);
                    break;
                }
                const auto when = dateTimeOf(v);
                if (!when) {
                    *errorNumber = 241;
                    *error = QStringLiteral("Conversion failed when converting date and/or time "
                                            "from character string.");
                    return false;
                }
                // datetime is days since dayZero plus the time in 1/300 s ticks, rounded to
                // nearest. 1000 ms gives (3000+5)/10 = 300 ticks, and 2 ms gives 11/10 = 1.
                const qint64 days = dayZero.daysTo(when->date());
                const qint64 ticks = (when->time().msecsSinceStartOfDay() * 3 + 5) / 10;  // 1/300 s
                out.u8(8).u32(static_cast<quint32>(days)).u32(static_cast<quint32>(ticks));
                break;
            }
            }
        }
    }
    return true;
}
