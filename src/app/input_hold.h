#pragma once

#include <QObject>

// While the station waits on the server its window keeps painting, but takes no touch and no
// key: a second touch of a save key would send the save again, and any other touch would start
// one operation in the middle of another's statements. What is touched meanwhile is dropped,
// as on a busy button; nothing is replayed later onto a screen that has changed since.
class InputHold : public QObject {
public:
    void setHeld(bool held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool held_ = false;
};
