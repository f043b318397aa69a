// The X server connection the application already has, for the few questions Qt cannot answer.
#pragma once

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>

#include <cstdlib>
#define VORLAN_HAVE_XCB 1

namespace vorlan {

// The application's connection when it runs on X11; null on any other platform.
xcb_connection_t* X11Connection();

// The X screen the application shows on: the one its display name chooses (:0.1 is screen 1).
const xcb_screen_t* DisplayScreen(xcb_connection_t* x);

// Whether the server has the extension. A request of one it lacks would break
// the whole connection, so ask this before the first.
bool HasExtension(xcb_connection_t* x, xcb_extension_t* extension);

// An xcb reply (or error), freed on every path out; empty when the request failed.
template <typename Reply>
class ReplyOf {
public:
    explicit ReplyOf(Reply* reply) : reply_(reply) {}
    ~ReplyOf() { std::free(reply_); }
    ReplyOf(const ReplyOf&) = delete;
    ReplyOf& operator=(const ReplyOf&) = delete;

    Reply* get() const { return reply_; }
    Reply* operator->() const { return reply_; }
    explicit operator bool() const { return reply_ != nullptr; }

private:
    Reply* reply_;
};

}  // namespace vorlan
#endif
