#include "app/dialog_message_boxes.h"
#include "app/instance_lock.h"
#include "app/process_end.h"
#include "app/station.h"
#include "config/site_config.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    DialogMessageBoxes messages;
    ProcessEnd programEnd;
    const StationEnvironment environment{GetSystemFolder(), InstanceLock::defaultPath(), &messages, &programEnd};

    auto station = Station::start(environment);
    if (!station)
        return 1;
    station->show();
    return app.exec();
}
