/*
 * Builds the message boxes of the registration panels: refusals, save results, input errors and
 * the two Yes/No confirmations. Each text pairs a Korean line with a Vietnamese one through
 * twoLanguageText. Defect names come from the catalogue entry, with the Vietnamese name stripped
 * of diacritics. Confirmations list the card's lines, then the total and the question.
 */
#include "registration/registration_messages.h"

#include "catalogue/defect_catalogue.h"
#include "kit/message_boxes.h"
#include "registration/registration_values.h"

#include <QStringList>

namespace {

// Shared title of every input-error message, including the count, total and weight refusals.
const QString kInputErrorTitle = QStringLiteral("입력오류");

// The Vietnamese line of a message is written without diacritics, as every other message is.
QString withoutDiacritics(const QString &text)
{
    QString plain;
    // Form D splits each accented letter into its base letter and combining marks, and the marks
    // are then dropped: "ỗ" becomes o plus two marks, and only "o" is kept.
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Đ and đ are letters of their own and do not decompose, so they are mapped by hand.
        if (c == QChar(0x0111))
            c = QLatin1Char('d');
        else if (c == QChar(0x0110))
            c = QLatin1Char('D');
        plain += c;
    }
    return plain;
}

QString koreanName(const DefectKind &kind)
{
    // The catalogue holds names as UTF-8 bytes.
    return QString::fromUtf8(kind.korean);
}

QString vietnameseName(const DefectKind &kind)
{
    return withoutDiacritics(QString::fromUtf8(kind.vietnamese));
}

QString rangeText()
{
    // Stated in the count messages as the allowed range, with min and max both inclusive.
    return QStringLiteral("%1 ~ %2").arg(kCountMin).arg(kCountMax);
}

QStringList cardLines(const CardSummary &card)
{
    // The last line joins the production date, the machine and the roll weight.
    return {
        QStringLiteral("거래처명 : ") + card.customer,
        QStringLiteral("스타일명 : ") + card.style,
        QStringLiteral("원 단 명 : ") + card.fabric,
        QStringLiteral("콤 보 명 : ") + card.combo,
        QStringLiteral(" LOT NO : ") + card.lot,
        QStringLiteral("생 산 일 : %1, 호기: %2,  중량: %3 kg").arg(card.producedOn, card.machine, card.weight),
    };
}

bool ask(MessageBoxes &messages, const QString &title, const QStringList &lines)
{
    // The lines are joined with CRLF; No, or any answer other than Yes, counts as a refusal.
    return messages.show(title, lines.join(QStringLiteral("\r\n")), MessageBoxes::Icon::Question,
                         MessageBoxes::Buttons::YesNo)
           == MessageBoxes::Answer::Yes;
}

} // namespace

void showRegistrationRefused(MessageBoxes &messages, RegistrationPanel panel)
{
    // The Vietnamese lines of the two panels differ only in the trailing exclamation mark.
    const QString second = panel == RegistrationPanel::Counts ? QStringLiteral("Khong the dang ky duoc!")
                                                              : QStringLiteral("Khong the dang ky duoc");
    messages.ok(QStringLiteral("등록불가"), twoLanguageText(QStringLiteral("등록이 불가 합니다!"), second),
                MessageBoxes::Icon::Error);
}

void showNotOwnRegistration(MessageBoxes &messages)
{
    // Shown when loadRegistration finds today's row under another inspector.
    messages.ok(QStringLiteral("수정불가"),
                twoLanguageText(QStringLiteral("등록된 검단사가 아니므로 수정이 불가 합니다."),
                                QStringLiteral("Khong the dang ky duoc")),
                MessageBoxes::Icon::Error);
}

void showSaveFailed(MessageBoxes &messages)
{
    messages.ok(QStringLiteral("Warning"),
                twoLanguageText(QStringLiteral("자료에 에러가 발생하여 저장하지 못했습니다."),
                                QStringLiteral("Do phat sinh loi du lieu nen khong the duoc")),
                MessageBoxes::Icon::Exclamation);
}

void showSaved(MessageBoxes &messages)
{
    // No icon, unlike the failure message.
    messages.ok(QStringLiteral("저장완료"),
                twoLanguageText(QStringLiteral("자료가 저장되었습니다."), QStringLiteral("Da luu du lieu")),
                MessageBoxes::Icon::None);
}

void showCountRefused(MessageBoxes &messages, const DefectKind &kind, const QString &text)
{
    // The refused text is shown in quotes as typed, followed by the allowed range.
    messages.ok(kInputErrorTitle,
                twoLanguageText(QStringLiteral("%1 : \"%2\" 은(는) 등록할 수 있는 수량이 아닙니다. (%3)")
                                    .arg(koreanName(kind), text, rangeText()),
                                QStringLiteral("%1 : \"%2\" khong phai la so luong hop le. (%3)")
                                    .arg(vietnameseName(kind), text, rangeText())),
                MessageBoxes::Icon::Exclamation);
}

void showCountTotalRefused(MessageBoxes &messages, qint64 total)
{
    // The total arrives as qint64, so a sum outside the count range is stated in full.
    messages
        .ok(kInputErrorTitle,
            twoLanguageText(QStringLiteral("정단 합계 %1 EA 는 등록할 수 없습니다. (%2)").arg(total).arg(rangeText()),
                            QStringLiteral("Tong so luong %1 EA khong the dang ky. (%2)").arg(total).arg(rangeText())),
            MessageBoxes::Icon::Exclamation);
}

void showWeightRefused(MessageBoxes &messages, const DefectKind &kind, const QString &text)
{
    messages.ok(kInputErrorTitle,
                twoLanguageText(QStringLiteral("%1 : \"%2\" 은(는) 중량 숫자가 아닙니다.").arg(koreanName(kind), text),
                                QStringLiteral("%1 : \"%2\" khong phai la so trong luong.")
                                    .arg(vietnameseName(kind), text)),
                MessageBoxes::Icon::Exclamation);
}

void showWeightBelowOthers(MessageBoxes &messages, const DefectKind &kind, const QString &others)
{
    // others arrives already formatted by the caller, with plainNumber in the save.
    messages.ok(kInputErrorTitle,
                twoLanguageText(QStringLiteral("%1 : 다른 항목으로 등록된 %2 Kg 보다 작게 등록할 수 없습니다.")
                                    .arg(koreanName(kind), others),
                                QStringLiteral("%1 : khong the nho hon %2 Kg da dang ky o muc khac.")
                                    .arg(vietnameseName(kind), others)),
                MessageBoxes::Icon::Exclamation);
}

bool confirmCounts(MessageBoxes &messages, const CardSummary &card, const QString &total)
{
    // The total is already text, so the confirmation shows exactly what LBDPoor(13) was just set
    // to.
    return ask(messages, QStringLiteral("정단등록"),
               cardLines(card) << QStringLiteral("정    단 : %1 EA").arg(total)
                               << QStringLiteral("으로 정단등록하시겠습니까?"));
}

bool confirmWeights(MessageBoxes &messages, const CardSummary &card, const QString &total)
{
    return ask(messages, QStringLiteral("불량등록"),
               cardLines(card) << QStringLiteral("불    량 : %1 Kg").arg(total)
                               << QStringLiteral("으로 불량등록하시겠습니까?"));
}

void showOverWeightMessage(MessageBoxes &messages)
{
    // Shown with an error icon under the title "Server Error"; emptying the box is left to the
    // caller.
    messages.ok(QStringLiteral("Server Error"),
                twoLanguageText(QStringLiteral("불량 중량이 전체 중량보다 큽니다. 등록된 불량 중량을 삭제 합니다"),
                                QStringLiteral("Trong luong hang loi lon hon trong luong cuon vai.")),
                MessageBoxes::Icon::Error);
}
