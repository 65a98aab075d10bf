/*
 * Builds and runs the station's modal message box: buildMessageDialog sets the title, plain text,
 * icon, buttons and a large touch-sized look, and DialogMessageBoxes::show parents it to the
 * active window, runs it and turns Qt's result into the interface's Answer.
 */
#include "kit/dialog_message_boxes.h"

#include <QAbstractButton>
#include <QApplication>

std::unique_ptr<QMessageBox> buildMessageDialog(const QString &title, const QString &text, MessageBoxes::Icon icon,
                                                MessageBoxes::Buttons buttons, QWidget *parent)
{
    using Icon = MessageBoxes::Icon;
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    // Messages quote what was typed or stored: a "<b>" there is text, never markup.
    box->setTextFormat(Qt::PlainText);
    // twoLanguageText joins with \r\n\r\n; this turns "KO\r\n\r\nEN" into "KO\n\nEN", one blank
    // line between the languages.
    box->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    if (buttons == MessageBoxes::Buttons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default, so Enter answers it.
        box->setDefaultButton(QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    QFont font = box->font();
    font.setPixelSize(18);
    box->setFont(font);
    // Answered with a finger at the inspection table: buttons well above the 40 pixels a touch needs.
    for (QAbstractButton *button : box->buttons())
        button->setMinimumSize(120, 52);
    return box;
}

MessageBoxes::Answer DialogMessageBoxes::show(const QString &title, const QString &text, Icon icon, Buttons buttons)
{
    // With no active window the box has no parent.
    const std::unique_ptr<QMessageBox> box =
        buildMessageDialog(title, text, icon, buttons, QApplication::activeWindow());
    const int result = box->exec();
    // An Ok box reports Ok however it was closed; in a Yes/No box any result but Yes counts as No.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
