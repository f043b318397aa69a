// The desktop as the screen really shows it, in device pixels, whatever scale
// the desktop gives its windows. On X11 the screen is the whole X screen (the
// root window), every monitor of it where it stands.
#pragma once

#include <QSize>
#include <optional>
#include <string>

#include "platform/surface.h"

namespace vorlan {

// The screen's size in device pixels.
QSize ScreenPixelSize();

// The top-left width x height device pixels of the screen, one to one.
// Where nothing can be grabbed (no screen, an offscreen or Wayland session) the
// surface stays black.
Surface CaptureDesktop(int width, int height);

// Why frames cannot be shown on this screen (its colours are too few for them), as a
// sentence for the person who started the program; nothing when they can.
std::optional<std::string> WhyFramesCannotShow();

}  // namespace vorlan
