#include "app/core_files.h"
#include "app/frmfac.h"
#include "app/instance_lock.h"
#include "app/process_end.h"
#include "app/start_options.h"
#include "app/station.h"
#include "config/site_config.h"
#include "kit/dialog_message_boxes.h"
#include "kit/screen_scaling.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    // Before anything reads the site configuration: the password must never reach a core file.
    ForbidCoreFiles();
    const StartOptions options = startOptions(argc, argv);
    ScreenFit fit;
    if (options.fillScreen)
        fit = scaleToScreen(argc, argv, QSize(Frmfac::kWidth, Frmfac::kHeight));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (options.kiosk)
        QApplication::setOverrideCursor(Qt::BlankCursor);

    DialogMessageBoxes messages;
    ProcessEnd programEnd;
    // The station's own waits on the server; only tests shorten them.
    const StationEnvironment environment{GetSystemFolder(), InstanceLock::defaultPath(), &messages, &programEnd,
                                         LinkTimeouts{}};

    auto station = Station::start(environment);
    if (!station)
        return 1;
    station->show(options.fillScreen ? Station::Placement::FillScreen : Station::Placement::Centred, fit.viewFactor());
    return app.exec();
}
