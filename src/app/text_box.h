#pragma once

#include <QLineEdit>

// A single-line entry box that reports the events the handlers are written against:
// gaining and losing the focus, and a key going down.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    void gotFocus();
    void lostFocus();
    // Qt key code; Enter and Return both arrive as Qt::Key_Return.
    void keyDown(int key);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
