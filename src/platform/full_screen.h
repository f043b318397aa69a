// Shows a window over the whole screen: on X11 the whole X screen, every monitor of it, as the
// window's geometry already says.
#pragma once

class QWidget;

namespace vorlan {

// A full-screen window where that covers the whole screen (one monitor, or no window manager
// to keep it to one); elsewhere a window kept on top at the geometry it has.
void ShowFullScreen(QWidget& window);

}  // namespace vorlan
