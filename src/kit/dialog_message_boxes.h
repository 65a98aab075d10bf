#pragma once

#include "kit/message_boxes.h"

#include <QMessageBox>
#include <memory>

// Message boxes as the inspector sees them: modal Qt dialogs.
class DialogMessageBoxes : public MessageBoxes {
public:
    Answer show(const QString &title, const QString &text, Icon icon, Buttons buttons) override;
};

// The dialog show() runs, built but not yet shown: its look in one place, so that a tool that
// drives the station from outside can learn where its buttons lie.
std::unique_ptr<QMessageBox> buildMessageDialog(const QString &title, const QString &text, MessageBoxes::Icon icon,
                                                MessageBoxes::Buttons buttons, QWidget *parent);
