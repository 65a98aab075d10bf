#pragma once

#include <QString>

class DbQuery;

// The two statements of a merge and the two of its cancel, base roll first. Roll numbers are
// the WHERE values (statementRollNumber); notes are the box texts exactly as the boxes hold them.
// Every text is quoted safely.
//
// The merge writes a roll only while it is still unmerged and not shipped, as the lookup found it:
// another station or program may have merged or shipped either roll since. The cancel writes
// only a pair the database holds joined: the merged roll "M" naming the base roll, and the base
// roll naming it back. Otherwise a statement changes no row.

// The base roll receives the merged roll's net weight (a plain decimal) and the merged roll's box text.
QString mergeBaseRollStatement(const QString &netWeight, const QString &mergedBoxText, const QString &baseRoll);
// The merged roll is marked "M" and receives the base roll's box text.
QString mergeMergedRollStatement(const QString &baseBoxText, const QString &mergedRoll);
// The base roll loses its added weight and its partner, while the pair is joined.
QString cancelBaseRollStatement(const QString &baseRoll, const QString &mergedRoll);
// The merged roll is inspected again ("Y") and loses its partner, only while it is marked "M"
// and names the base roll.
QString cancelMergedRollStatement(const QString &mergedRoll, const QString &baseRoll);

// How the pair stands once the merge or its cancel went through: joined (the merged roll "M"
// naming the base roll, the base roll naming it back) or parted (the merged roll "Y", neither
// naming the other).
struct PairAfter {
    QString baseRoll;
    QString mergedRoll;
    bool joined;
};
// Both rolls' production rows: ROLL_NUM, CHK_STATUS, NOTE.
QString PairStateQuery(const QString &baseRoll, const QString &mergedRoll);

// Runs the base roll's statement and the merged roll's in one transaction. Each must change
// exactly one row itself, as the server counts that statement alone (ExecuteCounted): none means the roll is not (or no
// longer) as the panel shows it, more than one a roll number held twice. Otherwise, or when a statement fails,
// everything is rolled back and the answer is false, as it is when the transaction cannot be begun or committed.
// When the link died on the commit, the server is asked on a new link whether the pair stands as
// `after` says, and the answer is what it finds (false when it cannot be asked).
bool writeRollPair(DbQuery &query, const QString &baseStatement, const QString &mergedStatement,
                   const PairAfter &after);
