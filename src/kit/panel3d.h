#pragma once

#include <QFrame>

// A bevelled container; a click on its own area (not on a child control or an inner panel)
// is reported. Hiding it takes the focus from any control inside.
class Panel3D : public QFrame {
    Q_OBJECT
public:
    explicit Panel3D(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
