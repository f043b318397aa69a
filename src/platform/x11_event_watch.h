// Hears the X events of a few windows over a connection of its own. On the toolkit's connection
// an event can be lost on the way: the toolkit keeps only the last of the ConfigureNotify events
// that one window reports, so the root's news of its new size gives way to the news of a child
// the root reports just after it, and a native filter sees only what the filters before it let
// through. Here every event arrives.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

namespace vorlan {

class X11EventWatch : public QObject {
    Q_OBJECT
public:
    // Connects to the display the program shows on; where there is none it hears nothing.
    X11EventWatch();
    ~X11EventWatch() override;
    X11EventWatch(const X11EventWatch&) = delete;
    X11EventWatch& operator=(const X11EventWatch&) = delete;

    // The root window of the program's screen; 0 without one.
    uint32_t root() const { return root_; }

    // Asks for these events (an X event mask) of the window.
    void Watch(uint32_t window, uint32_t events);
    // Asks RandR to tell of every change of the screen: its size, its monitors, outputs and CRTCs.
    void WatchScreenChanges();

signals:
    // One or more of the events asked for came.
    void Heard();

private:
    void Read();

    xcb_connection_t* x_ = nullptr;
    uint32_t root_ = 0;
    std::unique_ptr<QSocketNotifier> incoming_;
};

}  // namespace vorlan
