#pragma once

#include "kit/station_window.h"

#include <exception>
#include <stdexcept>

// The description of the run-time error raised when the window's query object is gone.
inline constexpr const char *kNoQueryObject = "Object variable or With block variable not set";

// Runs a handler under the window's error trap: a run-time error stops the handler and shows
// its description in the "자료 관리" message; what was changed before it stays changed.
template <class Handler> void underErrorTrap(StationWindow &window, Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        window.showErrorTrap(QString::fromLocal8Bit(error.what()));
    }
}

// The window's query object, which a handler cannot run without.
inline DbQuery &windowQuery(const StationWindow &window)
{
    if (!window.query())
        throw std::runtime_error(kNoQueryObject);
    return *window.query();
}
