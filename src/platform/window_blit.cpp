/*
 * Draws picture rectangles onto an X11 window through the shared-memory extension, or returns null
 * from Open where that cannot work. Open checks the connection, the server's pixel layout and
 * shared-memory support, then attaches a one-pixel scratch segment as a probe. SharedSurface lends
 * pictures whose pixels live inside their own segments. Put sends a lent picture's rectangles
 * straight from its segment, and copies any other picture's rectangles into the scratch segment
 * first. Each Put queues a round-trip request, and Settle waits for its reply, which shows that
 * the server has read everything put so far.
 */
#include "platform/window_blit.h"

#include "platform/x11_connection.h"

#if defined(VORLAN_HAVE_XCB) && __has_include(<xcb/shm.h>)
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorlan {

namespace {

// Only windows of this depth are drawn to, and the server must store this depth as 32 bits per
// pixel so that the surface's words fit as they are.
constexpr uint8_t kDepth = 24;

// The server's 24-bit pixels must be the surface's 32-bit words as they lie in memory.
bool ServerTakesSurfacePixels(xcb_connection_t* x) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    // Both the server and this process must put the low byte first, so that a 32-bit word reads
    // the same on each side.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || std::endian::native != std::endian::little)
        return false;
    // The first listed format of depth 24 decides; with no such format the loop ends and the
    // server is refused.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == kDepth) return it.data->bits_per_pixel == 32;
    return false;
}

bool ServerSharesMemory(xcb_connection_t* x) {
    if (!HasExtension(x, &xcb_shm_id)) return false;
    // A version reply proves that the extension answers, not only that it is listed; a null reply
    // leaves the ReplyOf empty, which gives false.
    return static_cast<bool>(ReplyOf{xcb_shm_query_version_reply(x, xcb_shm_query_version(x), nullptr)});
}

// Searches every screen, depth and visual for the id; null when none has it.
const xcb_visualtype_t* VisualType(xcb_connection_t* x, xcb_visualid_t id) {
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(x)); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
                if (visual.data->visual_id == id) return visual.data;
    return nullptr;
}

// A window of 24 bits in 0xRRGGBB takes the surface's pixels unchanged.
bool WindowTakesSurfacePixels(xcb_connection_t* x, xcb_window_t window) {
    // The geometry gives the window's depth and the attributes give its visual id; if either
    // request fails, for example because the window is gone, the answer is false.
    const ReplyOf geometry{xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr)};
    const ReplyOf attributes{xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr)};
    if (!geometry || !attributes || geometry->depth != kDepth) return false;
    const xcb_visualtype_t* visual = VisualType(x, attributes->visual);
    // With these masks, a surface word 0x00112233 shows red 0x11, green 0x22 and blue 0x33,
    // exactly as the surface means it.
    return visual && visual->red_mask == 0xFF0000u && visual->green_mask == 0x00FF00u && visual->blue_mask == 0x0000FFu;
}

// A segment of shared memory that the server reads the pixels from; it is laid
// out as the picture is, so a rectangle lies at the same offsets in both.
class SharedImage {
public:
    SharedImage(xcb_connection_t* x, size_t bytes) : x_(x) {
        // IPC_PRIVATE makes a fresh segment each time, readable and writable by this user only.
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0) return;
        void* address = shmat(id, nullptr, 0);
        if (address != reinterpret_cast<void*>(-1)) {
            const xcb_shm_seg_t segment = xcb_generate_id(x);
            // The checked attach waits for the server's answer, so a server that cannot reach this
            // memory is found out here. The final 1 attaches the segment read-only for the server.
            if (xcb_generic_error_t* error = xcb_request_check(x, xcb_shm_attach_checked(x, segment, id, 1))) {
                std::free(error);
                // On refusal the segment is detached here, and pixels_ stays null so that
                // attached() reports the failure.
                shmdt(address);
            } else {
                pixels_ = static_cast<Pixel*>(address);
                segment_ = segment;
                bytes_ = bytes;
            }
        }
        shmctl(id, IPC_RMID, nullptr);  // gone once both sides let go
    }
    ~SharedImage() {
        // An image that never attached owns nothing to release.
        if (!pixels_) return;
        // The server's detach is flushed before the local detach, so that the request actually
        // goes out to the server.
        xcb_shm_detach(x_, segment_);
        xcb_flush(x_);
        shmdt(pixels_);
    }
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    bool attached() const { return pixels_ != nullptr; }
    size_t bytes() const { return bytes_; }
    Pixel* pixels() const { return pixels_; }
    xcb_shm_seg_t segment() const { return segment_; }

private:
    xcb_connection_t* x_;
    Pixel* pixels_ = nullptr;
    xcb_shm_seg_t segment_ = 0;
    size_t bytes_ = 0;
};

class SharedMemoryBlit final : public WindowBlit {
public:
    explicit SharedMemoryBlit(xcb_connection_t* x) : x_(x) {}
    ~SharedMemoryBlit() override {
        Settle();
        if (gc_) xcb_free_gc(x_, gc_);
    }

    // A first small segment tells whether the server can read this process's memory.
    bool Attach() {
        // One pixel is enough for the probe. HoldCopyOf replaces this segment with a larger one
        // once a copied picture needs more room.
        scratch_ = std::make_unique<SharedImage>(x_, sizeof(Pixel));
        return scratch_->attached();
    }

    Surface SharedSurface(int width, int height) override {
        // Negative sizes count as 0, and the segment still holds at least one pixel, so an empty
        // picture also gets a segment.
        const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
        auto image = std::make_shared<SharedImage>(x_, std::max(count, size_t{1}) * sizeof(Pixel));
        // When no segment can be had, the picture gets ordinary memory, and Put copies it through
        // scratch.
        if (!image->attached()) return Surface(width, height);
        std::fill_n(image->pixels(), count, Rgb(0, 0, 0));
        // Expired entries are dropped here, so lent_ grows only with images that are still alive.
        std::erase_if(lent_, [](const std::weak_ptr<SharedImage>& lent) { return lent.expired(); });
        lent_.push_back(image);
        Pixel* pixels = image->pixels();
        // The aliasing shared_ptr makes the pixel pointer own the SharedImage, so the segment
        // lives as long as any copy of the surface does; lent_ only watches it weakly.
        return Surface(width, height, std::shared_ptr<Pixel[]>(std::move(image), pixels));
    }

    bool Put(uintptr_t window, const Surface& picture, const BlitRect* rects, int count) override {
        // A window that cannot take the pixels returns false before any image request is sent.
        if (!TakeWindow(static_cast<xcb_window_t>(window))) return false;
        const SharedImage* image = LentImageHolding(picture);
        if (!image) {
            Settle();  // the copies go where the server may still be reading
            if (!HoldCopyOf(picture)) return false;
        }
        // A lent picture goes out from its own segment with no copy; any other picture is copied
        // rectangle by rectangle into scratch first.
        for (int i = 0; i < count; ++i) PutRect(picture, rects[i], image ? *image : *scratch_, image == nullptr);
        // Its reply comes once the server has read every rectangle put before it.
        if (reading_) xcb_discard_reply(x_, read_.sequence);  // the new one answers for both
        read_ = xcb_get_input_focus(x_);
        reading_ = true;
        xcb_flush(x_);
        return true;
    }

    void Settle() override {
        if (!reading_) return;
        // Blocks until the reply comes; a null reply from an error is also freed.
        std::free(xcb_get_input_focus_reply(x_, read_, nullptr));
        reading_ = false;
    }

private:
    bool TakeWindow(xcb_window_t window) {
        // The answer and the GC are kept per window, so repeated puts to the same window ask the
        // server nothing.
        if (window == window_) return windowFits_;
        window_ = window;
        windowFits_ = WindowTakesSurfacePixels(x_, window);
        if (gc_) xcb_free_gc(x_, gc_);
        gc_ = xcb_generate_id(x_);
        const uint32_t noExposures = 0;
        // With graphics exposures off, drawing through this GC asks for no exposure events back.
        xcb_create_gc(x_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        return windowFits_;
    }

    // The shared image that the picture's pixels lie in, if this lent it.
    const SharedImage* LentImageHolding(const Surface& picture) const {
        for (const auto& lent : lent_)
            if (const auto image = lent.lock(); image && image->pixels() == picture.bits()) return image.get();
        return nullptr;
    }

    // Any other picture is copied into a segment of the same layout, rectangle by rectangle.
    bool HoldCopyOf(const Surface& picture) {
        // For example, a 640 by 480 picture with 2560 bytes per line needs 1,228,800 bytes.
        const size_t bytes = static_cast<size_t>(picture.bytesPerLine()) * static_cast<size_t>(picture.height());
        // Scratch only grows; a smaller picture later reuses the larger segment.
        if (scratch_->bytes() < bytes) scratch_ = std::make_unique<SharedImage>(x_, bytes);
        return scratch_->attached();
    }

    void PutRect(const Surface& picture, BlitRect r, const SharedImage& image, bool copy) {
        const int left = std::max(r.x, 0), top = std::max(r.y, 0);
        // Clips the rectangle to the picture; for example, x = -10 and width 30 on a 16-pixel-wide
        // picture gives left 0 and right 16.
        const int right = std::min(r.x + r.width, picture.width()), bottom = std::min(r.y + r.height, picture.height());
        if (left >= right || top >= bottom) return;
        // Offsets take rows as width pixels apart, in the copied picture and in the segment alike.
        const int stride = picture.width();
        if (copy)
            for (int y = top; y < bottom; ++y)
                std::memcpy(image.pixels() + y * stride + left, picture.bits() + y * stride + left,
                            static_cast<size_t>(right - left) * sizeof(Pixel));
        // Describes the whole picture as the segment's image at offset 0 and names the clipped
        // rectangle as both source and destination. Send_event 0 asks for no completion event; the
        // input-focus round trip stands in for one.
        xcb_shm_put_image(x_, window_, gc_, static_cast<uint16_t>(picture.width()),
                          static_cast<uint16_t>(picture.height()), static_cast<uint16_t>(left),
                          static_cast<uint16_t>(top), static_cast<uint16_t>(right - left),
                          static_cast<uint16_t>(bottom - top), static_cast<int16_t>(left), static_cast<int16_t>(top),
                          kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, image.segment(), 0);
    }

    xcb_connection_t* x_;
    xcb_window_t window_ = XCB_NONE;
    bool windowFits_ = false;
    xcb_gcontext_t gc_ = 0;
    std::unique_ptr<SharedImage> scratch_;
    // These are weak pointers so that lending keeps no segment alive; only the surfaces own them.
    std::vector<std::weak_ptr<SharedImage>> lent_;
    // read_ is the pending round trip, and it counts only while reading_ is true.
    xcb_get_input_focus_cookie_t read_{};
    bool reading_ = false;
};

}  // namespace

std::unique_ptr<WindowBlit> WindowBlit::Open() {
    xcb_connection_t* x = X11Connection();
    // The checks run in this order so that HasExtension comes before the first shared-memory
    // request.
    if (!x || !ServerTakesSurfacePixels(x) || !ServerSharesMemory(x)) return nullptr;
    auto blit = std::make_unique<SharedMemoryBlit>(x);
    // A failed probe, for example on a display reached over the network, leaves the caller
    // painting through Qt.
    if (!blit->Attach()) return nullptr;
    return blit;
}

}  // namespace vorlan

#else

namespace vorlan {

// Without xcb shared memory at build time there is no direct path.
std::unique_ptr<WindowBlit> WindowBlit::Open() {
    return nullptr;
}

}  // namespace vorlan
#endif
