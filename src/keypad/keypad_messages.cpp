/*
 * Shows the over-weight warning as an OK box with the error icon, its text given in two languages
 * through twoLanguageText.
 */
#include "keypad/keypad_messages.h"

#include "app/message_boxes.h"

void showOverWeightMessage(MessageBoxes &messages)
{
    messages.ok(QStringLiteral("Server Error"),
                twoLanguageText(QStringLiteral("불량 중량이 전체 중량보다 큽니다. 등록된 불량 중량을 삭제 합니다"),
                                QStringLiteral("Trong luong hang loi lon hon trong luong cuon vai.")),
                MessageBoxes::Icon::Error);
}
