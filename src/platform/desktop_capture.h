// Copies the desktop into a surface, as the screen shows it now.
#pragma once

#include "platform/surface.h"

namespace vorlan {

// The top-left width x height pixels of the primary screen. Where nothing can be
// grabbed (no screen, an offscreen or Wayland session) the surface stays black.
Surface CaptureDesktop(int width, int height);

}  // namespace vorlan
