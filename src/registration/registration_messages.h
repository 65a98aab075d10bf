#pragma once

#include <QString>

class MessageBoxes;
struct DefectKind;

// The messages of the two registration panels; count panel and weight panel differ only where
// a function takes the panel.
enum class RegistrationPanel { Counts, Weights };

// A finished roll that this inspector may not register (again) under today's work date.
void showRegistrationRefused(MessageBoxes &messages, RegistrationPanel panel);
// Today's registration of the roll belongs to another inspector.
void showNotOwnRegistration(MessageBoxes &messages);
void showSaveFailed(MessageBoxes &messages);
void showSaved(MessageBoxes &messages);

// Box texts the save cannot store; the panel stays open with what was typed.
void showCountRefused(MessageBoxes &messages, const DefectKind &kind, const QString &text);
void showCountTotalRefused(MessageBoxes &messages, qint64 total);
void showWeightRefused(MessageBoxes &messages, const DefectKind &kind, const QString &text);
void showWeightBelowOthers(MessageBoxes &messages, const DefectKind &kind, const QString &others);
// A defect-weight total above the roll weight: titled "Server Error", error icon, OK button.
void showOverWeightMessage(MessageBoxes &messages);

// The confirmations; true only for Yes. The card lines are those of the roll on the card.
struct CardSummary {
    QString customer, style, fabric, combo, lot, producedOn, machine, weight;
};
bool confirmCounts(MessageBoxes &messages, const CardSummary &card, const QString &total);
bool confirmWeights(MessageBoxes &messages, const CardSummary &card, const QString &total);
