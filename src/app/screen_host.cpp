#include "app/screen_host.h"

#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include <cmath>

ScreenHost::ScreenHost(QWidget &station, qreal viewFactor) : station_(station)
{
    setObjectName(QStringLiteral("ScreenHost"));
    setWindowTitle(station.windowTitle());
    setWindowFlags(Qt::FramelessWindowHint);
    // A window fills its ground with its palette by itself, a child only when asked; the host's
    // own ground is painted, not set in its palette, which its children would inherit.
    station.setAutoFillBackground(true);
    if (viewFactor < 1) {
        auto *scene = new QGraphicsScene(this);
        QGraphicsProxyWidget *proxy = scene->addWidget(&station);
        auto *view = new QGraphicsView(scene, this);
        view->setFrameShape(QFrame::NoFrame);
        // Where the rounded size of the view exceeds the scaled window by a pixel.
        view->setBackgroundBrush(ground());
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        view->scale(viewFactor, viewFactor);
        view->setFixedSize(int(std::lround(station.width() * viewFactor)),
                           int(std::lround(station.height() * viewFactor)));
        view->setSceneRect(proxy->geometry());
        centred_ = view;
    } else {
        station.setParent(this);
        centred_ = &station;
    }
    // A widget given a new parent is hidden until shown again.
    station.show();
}

void ScreenHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centred_->move((width() - centred_->width()) / 2, (height() - centred_->height()) / 2);
}

void ScreenHost::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ground());
}

void ScreenHost::closeEvent(QCloseEvent *event)
{
    event->setAccepted(station_.close());
}
