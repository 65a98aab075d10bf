/*
 * Turns the arguments and the scaling variable into start options; startOptions gathers them from
 * main and startOptionsOf decides.
 */
#include "app/start_options.h"

StartOptions startOptionsOf(const QStringList &arguments, const QByteArray &scalingSetting)
{
    StartOptions options;
    // Only "off", in any case and with spaces around it, turns scaling off; unset or empty keeps
    // it on.
    options.fillScreen = scalingSetting.trimmed().toLower() != "off";
    // mid(1) skips the program name.
    options.kiosk = arguments.mid(1).contains(QStringLiteral("--kiosk"));
    return options;
}

StartOptions startOptions(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return startOptionsOf(arguments, qgetenv("ROLL_STATION_SCALING"));
}
