/*
 * Shows a modal QMessageBox over the active window, maps Icon and Buttons onto Qt's, and maps the
 * click back to Answer.
 */
#include "app/dialog_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

MessageBoxes::Answer DialogMessageBoxes::show(const QString &title, const QString &text, Icon icon, Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // Windows-style CRLF line breaks become plain "\n" before the text is set.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // In a yes/no box, Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    QFont font = box.font();
    font.setPixelSize(18);
    box.setFont(font);
    const int result = box.exec();
    // With Ok only, any way of closing the box returns Ok. With YesNo, anything other than Yes,
    // closing included, returns No.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
