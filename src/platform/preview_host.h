// The preview: the saver window lives inside a host window named by its id.
#pragma once

#include <QWindow>
#include <cstdint>
#include <memory>

class QWidget;

namespace vorlan {

// Whether a native window of that id exists now.
bool WindowExists(uint32_t windowId);

// Makes the window a child of the host, filling the host's client area. Gives
// the host's stand-in, which must outlive the window; null when the id names no window.
std::unique_ptr<QWindow> AttachToHost(QWidget& window, uint32_t hostId);

}  // namespace vorlan
