#pragma once

#include "app/message_boxes.h"

// Message boxes as the inspector sees them: modal Qt dialogs.
class DialogMessageBoxes : public MessageBoxes {
public:
    Answer show(const QString &title, const QString &text, Icon icon, Buttons buttons) override;
};
