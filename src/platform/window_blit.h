// Puts rectangles of a surface straight onto a native window, past the
// toolkit's backing store: a frame costs one copy of what changed, and the
// window system's copy of the same pixels, whatever the size of the screen.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/surface.h"

namespace vorlan {

// A rectangle of the picture, in its pixels; it lands at the same place in the window.
struct BlitRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class WindowBlit {
public:
    // Null where the window system has no direct path for this program: not
    // X11, a server without shared memory (a remote display), or a pixel
    // format other than the surface's own. The caller paints through Qt then.
    static std::unique_ptr<WindowBlit> Open();
    virtual ~WindowBlit() = default;

    // A black picture whose pixels the window system reads where they lie, so
    // that putting it copies nothing; an ordinary surface where it cannot.
    virtual Surface SharedSurface(int width, int height) = 0;

    // Puts the rectangles of the picture onto the window, each at its own
    // place, and sends them on; the window system reads them after this
    // returns. False when this window cannot take the surface's pixels as they
    // are; nothing was drawn then.
    virtual bool Put(uintptr_t window, const Surface& picture, const BlitRect* rects, int count) = 0;

    // Waits until the window system has read all that was put; after it the
    // pictures may change. A frame after the put it costs next to nothing.
    virtual void Settle() = 0;
};

}  // namespace vorlan
