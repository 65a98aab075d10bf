/*
 * Shows an error box, with texts in two languages, telling the user there are too many registered
 * workers to list.
 */
#include "signin/signin_messages.h"

#include "kit/message_boxes.h"

void showTooManyWorkers(MessageBoxes &messages)
{
    messages.ok(QStringLiteral("Server Error"),
                twoLanguageText(QStringLiteral("등록된 작업자가 너무 많습니다.  관리자에게 문의 하십시오."),
                                QStringLiteral("Too many registered workers, please contact the administrator")),
                MessageBoxes::Icon::Error);
}
