// A private X server for one whole-program test, and the X tools that look at it.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace vorlan::testing {

class Xvfb {
public:
    // Starts Xvfb on a free display with one screen of the given size and colour depth, and
    // these arguments besides ("-extension", "MIT-SHM" turns shared memory off).
    Xvfb(int width = 1024, int height = 768, const std::vector<std::string>& arguments = {}, int depth = 24);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return display_ >= 0; }
    QString display() const { return QStringLiteral(":%1").arg(display_); }
    int width() const { return width_; }
    int height() const { return height_; }

    // An environment for programs that should draw on this server.
    QProcessEnvironment environment() const;

    // Runs an X tool (xdotool, xwininfo, import, ...) against this server; its output, or nothing on failure.
    std::optional<QString> run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

    // The id of the first window whose title matches, waiting up to the timeout (0: one look).
    std::optional<QString> waitForWindow(const QString& title, int timeoutMs = 15000) const;

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Geometry> geometry(const QString& window) const;
    // The root window's: the whole screen's size as it is now.
    std::optional<Geometry> rootGeometry() const;

    // Waits until no shown window's title matches; false when one still does after the bound.
    bool waitForWindowGone(const QString& title, int timeoutMs = 15000) const;

    // Waits until the program that owns the window has handled every event the X server sent it
    // before this call (a pointer move, a key, a focus change), and what it posted to itself on
    // them: two rounds of a window manager's ping (_NET_WM_PING), which its event queue answers
    // in turn. False when the window went away meanwhile, when no answer came within the bound,
    // and at once for a window that takes no pings.
    bool waitForEventsHandled(const QString& window, int timeoutMs = 10000) const;

    // Gives the window the keyboard focus, and waits until its program has seen it get it.
    bool focus(const QString& window) const;

    // Waits until the window has the keyboard focus and its program has seen it get it, so that
    // keys typed from then on reach it.
    bool waitForFocus(const QString& window, int timeoutMs = 10000) const;

    // Gives the window the keyboard focus and types the keys (xdotool names: "Return", "Escape").
    bool pressKey(const QString& window, const QString& key) const;

private:
    std::optional<Geometry> windowInfo(const QStringList& which) const;

    int width_;
    int height_;
    int display_ = -1;
    pid_t pid_ = -1;
};

}  // namespace vorlan::testing
