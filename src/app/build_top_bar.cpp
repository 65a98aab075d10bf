/*
 * Builds the top strip on picture1. Two date labels share one rectangle, and only LBLDATE1 stays
 * visible, in white beside a white title. A translucent clickable strip follows, then four station
 * buttons BTN_S[1] to [4] in the normal colour; index 0 is not created here.
 */
#include "app/window_builders.h"
#include "kit/button_colors.h"
#include "kit/click_label.h"
#include "kit/control_factory.h"
#include "kit/controls.h"

#include <QLabel>
#include <QPushButton>

using namespace controls;

void buildTopBar(Controls &ui, QWidget *picture1)
{
    const QString placeholderDate = QStringLiteral("9999 / 99 / 99");
    ui.LBLDATE = label(picture1, QStringLiteral("LBLDATE"), placeholderDate, QRect(10, 10, 230, 44), Text::Title);
    ui.LBLDATE->hide();
    ui.LBLDATE1 = label(picture1, QStringLiteral("LBLDATE1"), placeholderDate, QRect(10, 10, 230, 44), Text::Title);
    ui.LBLDN = label(picture1, QStringLiteral("LBLDN"), QStringLiteral("(주)"), QRect(242, 10, 120, 44), Text::Title);
    for (QLabel *l : {ui.LBLDATE1, ui.LBLDN})
        l->setStyleSheet(QStringLiteral("color: white;"));

    // The caption-less strip between the date and the station buttons: staff double-click it.
    ui.LBL = clickLabel(picture1, QStringLiteral("LBL"), QRect(364, 8, tw(4320), tw(675)));
    // A translucent background lets picture1 show through the caption-less strip.
    ui.LBL->setAttribute(Qt::WA_TranslucentBackground);

    for (int n = 1; n <= 4; ++n) {
        // The caption carries n. Button n = 4 lands at x = 655 + 3 × 89 = 922.
        ui.BTN_S[n] = button(picture1, indexed("BTN_S", n), QStringLiteral("DOZ %1").arg(n),
                             QRect(655 + (n - 1) * 89, 6, 84, 50));
        paintButton(ui.BTN_S[n], kNormalColor);
    }
}
