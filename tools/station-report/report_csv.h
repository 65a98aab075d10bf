#pragma once

#include "report_rows.h"

#include <QByteArray>
#include <QString>

// One row per registered roll: roll number, knitting machine, station, inspector, the thirteen
// counts, the thirteen weights (as the weight panel shows them), the roll weight. UTF-8, a
// header row, CR LF line ends and quotes where a field needs them (RFC 4180); "." is the
// decimal point and weights have two places.
QByteArray reportCsv(const std::vector<RegisteredRoll> &rolls);

// A field as RFC 4180 writes it: quoted, with quotes doubled, when it holds a comma, a quote,
// a CR or an LF; as it is otherwise.
QString csvField(const QString &text);
