/*
 * Builds the roll lookup's four refusals. Each goes through one helper as an OK box with the
 * application title and no icon.
 */
#include "lookup/lookup_messages.h"

#include "kit/message_boxes.h"

namespace {

void refuse(MessageBoxes &messages, const QString &korean, const QString &vietnamese)
{
    // The body is the same refusal in both languages, combined by twoLanguageText in the order
    // korean, then vietnamese.
    messages.ok(kApplicationTitle, twoLanguageText(korean, vietnamese), MessageBoxes::Icon::None);
}

} // namespace

void showEmptyRollNumberMessage(MessageBoxes &messages)
{
    refuse(messages, QStringLiteral("단번을 입력하세요!"), QStringLiteral("Vul long nhap ma cuon vao."));
}

void showRollNotFoundMessage(MessageBoxes &messages)
{
    refuse(messages, QStringLiteral("단번이 존재하지 않습니다!"), QStringLiteral("Khong co"));
}

void showRollShippedMessage(MessageBoxes &messages)
{
    refuse(messages, QStringLiteral("이미 출고된 단번 입니다. 확인하세요!"),
           QStringLiteral("La ma cuon da duoc xuat kho roi. vui long kiem tra lai"));
}

void showRollMergedMessage(MessageBoxes &messages)
{
    refuse(messages, QStringLiteral("이미 병합된 단번 입니다. 확인하세요!"),
           QStringLiteral("La ma cuon da duoc noi vai roi. vui long kiem tra lai"));
}
