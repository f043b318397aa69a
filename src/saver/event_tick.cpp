// The event tick: lightning with thunder, a formation, or a turn of the whole squadron.

#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/sound_flags.h"
#include "saver/event_ranges.h"
#include "saver/ssform.h"
#include "shell/system_services.h"

namespace vorlan {

void SSForm::Eventer_Timer() {
    if (unloaded_) return;
    if (EventState < settings_.EventProbs[2] && settings_.EnaTh == 0)
        EventState = WithLightningOff(EventState, settings_.EventProbs);

    switch (EventFor(EventState, settings_.EventProbs)) {
        case SkyEvent::Thunder1: Thunder1(); break;
        case SkyEvent::Thunder2: Thunder2(); break;
        case SkyEvent::Sequence:
            if (world.SequenceRunning == 0 && session_.RunMode == kSaverMode) world.StartSequence();
            EventState = settings_.EventProbs[1];
            break;
        case SkyEvent::Direction:
            if (world.SequenceRunning == 0) {
                float head = kAnyHeading;
                ChangeDir(head);
            }
            RollEvent();
            break;
        case SkyEvent::None: RollEvent(); break;
    }
    SetInterval(Eventer, RearmInterval(random->Rnd(), settings_.EventInt));
    YieldToPendingEvents();
}

void SSForm::RollEvent() { EventState = static_cast<float>(IntegerPart(random->Rnd() * 10.0)); }

// "Thunder 1": the bolt lights up the frame, then the screen flashes.
void SSForm::Thunder1() {
    const int placement = StrikeWithThunder();
    DrawBolt(placement);
    FlashScreen();
    FlashScreen();
    RollEvent();
}

// "Thunder 2": the bolt is drawn between two flashes, so it takes its own
// colours out of the picture.
void SSForm::Thunder2() {
    const int placement = StrikeWithThunder();
    FlashScreen();
    DrawBolt(placement);
    FlashScreen();
    RollEvent();
}

// Picks one of the bolt's five placements and sounds the thunder.
int SSForm::StrikeWithThunder() {
    const int placement = static_cast<int>(IntegerPart(random->Rnd() * 5.0));
    if (settings_.ThWavEna != 0) services_.PlayWave(settings_.ThunderWav, kOnceFlags);
    return placement;
}

// The bolt and the flash go onto the shown picture, outside the frames: the
// next frame is shown whole again.
void SSForm::DrawBolt(int placement) {
    world.RedrawWhole();
    SettleScreen();
    const auto& p = LightningPlacement;
    Screen.stretchBlt(p[placement], p[5 + placement], p[10 + placement], p[15 + placement], holders.Lightning, 0, 0,
                      holders.Lightning.width(), holders.Lightning.height(), RasterOp::SRCPAINT);
    repaint();
}

void SSForm::FlashScreen() {
    world.RedrawWhole();
    SettleScreen();
    const ScreenRectangle& r = session_.ScreenRect;
    Screen.invertRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    repaint();  // each inversion reaches the screen, so the flash is seen
}

}  // namespace vorlan
