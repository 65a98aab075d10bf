#pragma once

#include <QLineEdit>

// A single-line entry box that reports the events the handlers are written against:
// gaining and losing the focus, and a key going down. It never holds a control character
// (NUL, tab, line ends …): however the text comes in, typed, pasted or set, they are dropped.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // The length limit holds for typing on a keyboard only; code may write a longer text, and
    // the limit is back as soon as the text fits it again.
    void setTypingLimit(int limit);
    void writeText(const QString &text);

signals:
    void gotFocus();
    void lostFocus();
    // Qt key code; Enter and Return both arrive as Qt::Key_Return.
    void keyDown(int key);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int typingLimit_ = 0;  // 0: no limit
};
