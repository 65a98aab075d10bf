#pragma once

#include <QByteArray>
#include <QString>

// The database collation the endpoint announces, and the code page its varchar data is sent in.
// A Korean mill's database runs Korean_Wansung_CI_AS (code page 949); Latin1_General_CI_AS
// (code page 1252) shows what a server set up elsewhere would do to Korean text.
struct Collation {
    QString name;
    QByteArray wire;      // the five bytes of the TDS collation: LCID and flags, sort id
    QByteArray codePage;  // iconv's name of the code page
};

// "korean" or "latin1"; null name for anything else.
Collation collationNamed(const QString &which);

// The text in the collation's code page; characters it cannot hold become '?', as a varchar
// column of that collation stores them.
QByteArray encodeInCodePage(const Collation &collation, const QString &text);
