// The frames' direct path to the screen, on a real X server: what lands in the
// window is read back from the server.
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QSurfaceFormat>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <optional>

#include "platform/window_blit.h"
#include "platform/x11_connection.h"
#include "support/xvfb.h"

namespace vorlan {
namespace {

constexpr int kWindowW = 320, kWindowH = 240;

// A window that Qt never paints: what it shows is only what the test put there.
struct BareWindow {
    explicit BareWindow(bool withAlpha = false) {
        QSurfaceFormat format;
        if (withAlpha) format.setAlphaBufferSize(8);
        window.setFormat(format);
        window.setFlag(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, kWindowW, kWindowH);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    uintptr_t id() const { return window.winId(); }

    QWindow window;
    bool exposed = false;
};

// The window's pixels as the server holds them, with the colour bits only.
std::optional<Surface> ReadBack(uintptr_t window) {
    xcb_connection_t* x = X11Connection();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window), 0, 0, kWindowW, kWindowH, ~0u),
        nullptr);
    if (!reply) return std::nullopt;
    Surface shown(kWindowW, kWindowH);
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
    for (int y = 0; y < kWindowH; ++y)
        for (int x0 = 0; x0 < kWindowW; ++x0) shown.setPixel(x0, y, kOpaque | data[y * kWindowW + x0]);
    std::free(reply);
    return shown;
}

// A picture in which every pixel differs from its neighbours and from the other pictures.
Surface Picture(int width, int height, int seed) {
    Surface picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, Rgb(x + seed * 40, y + seed * 70, (x * 7 + y * 3) ^ seed));
    return picture;
}

// What the window should show: the rectangle of the picture, clipped, at its own place.
void Expect(Surface& model, const Surface& picture, const BlitRect& r) {
    for (int y = std::max(r.y, 0); y < std::min({r.y + r.height, picture.height(), kWindowH}); ++y)
        for (int x = std::max(r.x, 0); x < std::min({r.x + r.width, picture.width(), kWindowW}); ++x)
            model.setPixel(x, y, picture.pixel(x, y));
}

TEST(WindowBlit, PutsEachRectangleAtItsOwnPlaceAndNothingElse) {
    auto blit = WindowBlit::Open();
    ASSERT_TRUE(blit) << "no direct path on a local X server";
    BareWindow window;
    ASSERT_TRUE(window.exposed);

    const Surface first = Picture(kWindowW, kWindowH, 1);
    const BlitRect whole{0, 0, kWindowW, kWindowH};
    ASSERT_TRUE(blit->Put(window.id(), first, &whole, 1));
    Surface model = first;
    EXPECT_EQ(ReadBack(window.id()), model);

    struct Case {
        const char* what;
        BlitRect rect;
    };
    const Case cases[] = {
        {"inside", {40, 30, 100, 60}},
        {"one pixel", {319, 239, 1, 1}},
        {"over the right and bottom edges", {250, 200, 200, 100}},
        {"over the left and top edges", {-30, -20, 90, 70}},
        {"no width", {10, 10, 0, 50}},
        {"wholly outside", {400, 10, 50, 50}},
    };
    const Surface second = Picture(kWindowW, kWindowH, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(blit->Put(window.id(), second, &c.rect, 1));
        Expect(model, second, c.rect);
        EXPECT_EQ(ReadBack(window.id()), model);
    }

    // Several at once, from a picture larger than the window and than any before.
    const Surface larger = Picture(kWindowW + 200, kWindowH + 100, 3);
    const BlitRect several[] = {{0, 0, 30, 30}, {100, 100, 20, 140}, {300, 0, 220, 20}};
    ASSERT_TRUE(blit->Put(window.id(), larger, several, 3));
    for (const BlitRect& r : several) Expect(model, larger, r);
    EXPECT_EQ(ReadBack(window.id()), model);

    // A smaller picture after it: its rows lie closer together.
    const Surface smaller = Picture(200, 100, 4);
    const BlitRect all{0, 0, 200, 100};
    ASSERT_TRUE(blit->Put(window.id(), smaller, &all, 1));
    Expect(model, smaller, all);
    EXPECT_EQ(ReadBack(window.id()), model);
}

// A picture on the shared memory is put from where it lies, and may change
// once the put has settled.
TEST(WindowBlit, PutsASharedPictureFromWhereItLies) {
    auto blit = WindowBlit::Open();
    ASSERT_TRUE(blit);
    BareWindow window;
    ASSERT_TRUE(window.exposed);
    Surface shared = blit->SharedSurface(kWindowW, kWindowH);
    EXPECT_EQ(shared, Surface(kWindowW, kWindowH)) << "a new picture is not black";

    const Surface picture = Picture(kWindowW, kWindowH, 6);
    shared.bitBlt(0, 0, kWindowW, kWindowH, picture, 0, 0, RasterOp::SRCCOPY);
    const BlitRect whole{0, 0, kWindowW, kWindowH};
    ASSERT_TRUE(blit->Put(window.id(), shared, &whole, 1));
    blit->Settle();
    shared.invertRect(0, 0, kWindowW, kWindowH);
    EXPECT_EQ(ReadBack(window.id()), picture) << "the window took pixels changed after the put";

    const BlitRect part{100, 50, 60, 40};
    ASSERT_TRUE(blit->Put(window.id(), shared, &part, 1));
    Surface model = picture;
    Expect(model, shared, part);
    EXPECT_EQ(ReadBack(window.id()), model);

    // Its copies are ordinary pictures, put through a copy of their own.
    const Surface copy = shared;
    ASSERT_TRUE(blit->Put(window.id(), copy, &whole, 1));
    EXPECT_EQ(ReadBack(window.id()), copy);
}

// A window that keeps an alpha channel cannot take the surface's pixels as they are.
TEST(WindowBlit, RefusesAWindowOfAnotherPixelFormat) {
    auto blit = WindowBlit::Open();
    ASSERT_TRUE(blit);
    BareWindow translucent(true);
    ASSERT_TRUE(translucent.exposed);
    const Surface picture = Picture(kWindowW, kWindowH, 5);
    const BlitRect whole{0, 0, kWindowW, kWindowH};
    EXPECT_FALSE(blit->Put(translucent.id(), picture, &whole, 1));

    BareWindow opaque;  // and the next window of the usual kind is taken again
    ASSERT_TRUE(opaque.exposed);
    EXPECT_TRUE(blit->Put(opaque.id(), picture, &whole, 1));
    EXPECT_EQ(ReadBack(opaque.id()), picture);
}

}  // namespace
}  // namespace vorlan

// The tests draw on an X server of their own, through Qt's connection to it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    vorlan::testing::Xvfb server(640, 480);
    if (!server.running()) return 1;
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
