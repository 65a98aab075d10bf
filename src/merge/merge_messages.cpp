/*
 * Shows the merge panel's messages, each an OK box with its title, text and icon; all but the
 * same-roll message put two languages side by side through twoLanguageText.
 */
#include "merge/merge_messages.h"

#include "kit/message_boxes.h"

namespace {

const QString kErrorTitle = QStringLiteral("Error");
const QString kWarningTitle = QStringLiteral("Warning");
const QString kSavedTitle = QStringLiteral("저장완료");

} // namespace

// Raised when both boxes hold the same text as typed; this text comes in one language only.
void showSameRollNumberMessage(MessageBoxes &messages)
{
    messages.ok(kApplicationTitle, QStringLiteral("동일한 단번 입니다!"), MessageBoxes::Icon::None);
}

// Raised when the roll query finds no row, for a typed roll or for a partner named in NOTE.
void showMergeRollNotFoundMessage(MessageBoxes &messages)
{
    messages.ok(kApplicationTitle,
                twoLanguageText(QStringLiteral("단번을 존재하지 않습니다!"),
                                QStringLiteral("Ma cuon nay khong ton tai.")),
                MessageBoxes::Icon::None);
}

// Raised when the right side is looked up while the base box is blank; the caller also empties the
// right box.
void showEnterBaseRollFirstMessage(MessageBoxes &messages)
{
    messages.ok(kApplicationTitle,
                twoLanguageText(QStringLiteral("기준원단을 먼저 입력하세요!"),
                                QStringLiteral("Vui long nhap ma cuon vao")),
                MessageBoxes::Icon::Information);
}

// Raised by the merge and its cancel when the base box is blank after trimming.
void showNoBaseRollMessage(MessageBoxes &messages)
{
    messages.ok(kErrorTitle,
                twoLanguageText(QStringLiteral("기준원단이 없습니다."), QStringLiteral("Khong co vai ban noi")),
                MessageBoxes::Icon::Exclamation);
}

// Same check for the right box.
void showNoMergedRollMessage(MessageBoxes &messages)
{
    messages.ok(kErrorTitle,
                twoLanguageText(QStringLiteral("병합원단이 없습니다."), QStringLiteral("Khong co vai noi")),
                MessageBoxes::Icon::Exclamation);
}

// A merged roll without a readable net weight (WEIGHT or BAD_KG missing) would give the base
// roll an ADD_KG nobody can add up.
void showMergedWeightNotNumberMessage(MessageBoxes &messages)
{
    messages.ok(kErrorTitle,
                twoLanguageText(QStringLiteral("병합원단의 실중량이 숫자가 아닙니다. 확인하세요!"),
                                QStringLiteral("Trong luong thuc cua vai noi khong phai la so. vui long kiem tra lai")),
                MessageBoxes::Icon::Exclamation);
}

// Shown after both rows of the merge are written.
void showMergeDoneMessage(MessageBoxes &messages)
{
    messages.ok(kSavedTitle, twoLanguageText(QStringLiteral("원단 병합되었습니다."), QStringLiteral("Daluu du lieu")),
                MessageBoxes::Icon::None);
}

void showMergeCancelledMessage(MessageBoxes &messages)
{
    messages.ok(kSavedTitle,
                twoLanguageText(QStringLiteral("원단 병합이 취소되었습니다."), QStringLiteral("Da luu du lieu")),
                MessageBoxes::Icon::None);
}

// Covers a pair the lookups did not accept, no query available and a failed write alike.
void showMergeFailedMessage(MessageBoxes &messages)
{
    messages.ok(kWarningTitle,
                twoLanguageText(QStringLiteral("원단 병합이 실행되지 않았습니다."),
                                QStringLiteral("Viec noi val chua thuc hien duoc")),
                MessageBoxes::Icon::Exclamation);
}

// Covers a pair that is not the joined one on view, no query available and a failed write.
void showMergeCancelFailedMessage(MessageBoxes &messages)
{
    messages.ok(kWarningTitle,
                twoLanguageText(QStringLiteral("원단 병합이 취소되지 않았습니다."),
                                QStringLiteral("Viec noi val chua huy duoc")),
                MessageBoxes::Icon::Exclamation);
}
