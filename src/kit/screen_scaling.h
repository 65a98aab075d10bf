#pragma once

#include "kit/screen_fit.h"

// Measures the primary screen and sets Qt's scale factor for the application to come, so that
// the design fills the screen as fitDesign says (upwards; see ScreenFit::qtFactor). Must run
// before the QApplication is made: Qt reads its scale factor once, as the application starts.
// Returns the fit for the screen measured.
ScreenFit scaleToScreen(int argc, char **argv, QSize design);
