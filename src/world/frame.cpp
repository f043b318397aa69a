// One frame of the saver, in the order of the frame tick, redrawn only where something changed.
#include "core/settings.h"
#include "world/shot_drawing.h"
#include "world/world.h"

namespace vorlan {

template <typename FrameStep>
void World::Attempt(const char* what, FrameStep&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        services_.FrameStepFailed(what, failure);
    }
}

const FrameChange& World::DrawFrame() {
    Attempt("Asking for the background sound", [&] {
        if (settings_.BkWavEna != 0) services_.PlayWave(settings_.BKWav, static_cast<uint32_t>(SoundFlags));
    });
    Attempt("Copying the background", [&] { RestoreFrame(); });
    Attempt("Moving the shots", [&] { RunShots(); });
    Attempt("Moving the jets", [&] { AllPlaneMove(); });
    Attempt("Sending the user's jet", [&] { SendUserJet(); });
    Attempt("Drawing the outlines", [&] { DrawOutlines(); });
    // What was there before and what is there now: both places change on the screen.
    if (!change_.whole) change_.rects.Add(drawn_);
    return change_;
}

// Outside what was drawn and marked since the last rebuild, the work buffer
// still holds the background, so only those places are copied again.
void World::RestoreFrame() {
    Surface& work = surfaces_.WinDispDC;
    const Surface& background = shots_.WinDisp;
    // A buffer of another size holds nothing of the last frame.
    change_.whole = whole_ || work.width() != frameWidth_ || work.height() != frameHeight_;
    frameWidth_ = work.width();
    frameHeight_ = work.height();
    change_.rects.Clear();
    if (change_.whole) {
        work.bitBlt(0, 0, work.width(), work.height(), background, 0, 0, RasterOp::SRCCOPY);
    } else {
        change_.rects.Add(drawn_);
        change_.rects.Add(marked_);
        for (const FrameRect& r : change_.rects.rects())
            work.bitBlt(r.left, r.top, r.width(), r.height(), background, r.left, r.top, RasterOp::SRCCOPY);
    }
    drawn_.Clear();
    marked_.Clear();
    whole_ = false;
}

Surface& World::DrawInto(const FrameRect& rect) {
    Surface& work = surfaces_.WinDispDC;
    drawn_.Add(rect.ClippedTo(work.width(), work.height()));
    return work;
}

Surface& World::MarkInto(const FrameRect& rect) {
    Surface& background = shots_.WinDisp;
    marked_.Add(rect.ClippedTo(background.width(), background.height()));
    return background;
}

void World::LeaveTombstone(int jetX, int jetY) {
    const Surface& rip = shots_.Rip;
    DrawTombstone(MarkInto(TombstoneRect(rip, jetX, jetY)), rip, jetX, jetY);
}

}  // namespace vorlan
