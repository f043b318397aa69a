// The desktop as the screen really shows it, in device pixels, whatever scale
// the desktop gives its windows. On X11 the screen is the whole X screen (the
// root window), every monitor of it where it stands.
#pragma once

#include <QSize>

#include "platform/surface.h"

namespace vorlan {

// The screen's size in device pixels.
QSize ScreenPixelSize();

// The top-left width x height device pixels of the screen, one to one.
// Where nothing can be grabbed (no screen, an offscreen or Wayland session) the
// surface stays black.
Surface CaptureDesktop(int width, int height);

}  // namespace vorlan
