// The saver window's event tick and play keys, on a window that is never shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>
#include <optional>
#include <ostream>

#include "core/session.h"
#include "core/settings.h"
#include "platform/virtual_keys.h"
#include "saver/event_ranges.h"
#include "saver/picture_holders.h"
#include "saver/ssform.h"
#include "saver_rig.h"
#include "shell/system_services.h"
#include "world/shot.h"

namespace vorlan {
namespace {

constexpr Pixel kBoltBlue = Rgb(0, 0, 255);

class PlayingSaver : public ::testing::Test, protected testing::SaverRig {
protected:
    PlayingSaver() { SetScreen(1024, 768); }

    // A window in the given mode with a plain blue bolt, its jets placed, over a screen of one colour.
    void Load(float runMode, Pixel screen = Rgb(0, 0, 0)) {
        PictureHolders holders;
        holders.Lightning = Surface(638, 389, kBoltBlue);
        auto script = std::make_unique<ScriptedRandom>();
        random = script.get();
        random->Queue(std::vector<float>(40, 0.0f));  // the jets' making and placing
        form = SaverRig::Load(runMode, std::move(script), std::move(holders));
        world(*form).InitTables();
        form->Init_light();
        Screen(*form) = Surface(1024, 768, screen);
        while (random->Remaining() > 0) random->Rnd();  // what the placing did not need
        random->Queue(std::vector<float>(100, 0.5f));
        drawn = random->Drawn();
    }
    size_t DrawsSinceLoad() const { return random->Drawn() - drawn; }

    ScriptedRandom* random = nullptr;
    std::unique_ptr<SSForm> form;
    size_t drawn = 0;
};

TEST_F(PlayingSaver, ThunderOneShowsTheBoltOverTheFrameAndSoundsTheThunder) {
    Load(kSaverMode, Rgb(0, 0, 0));
    EventState(*form) = 0;
    form->Eventer_Timer();
    EXPECT_EQ(services.sounds, std::vector<std::string>{"Thunder.Wav|1"});
    // Placement 2 (0.5 × 5): upside down at the centre; the flash left the frame as it was.
    EXPECT_EQ(Screen(*form).pixel(193 + 10, 190 + 10), kBoltBlue);
    EXPECT_EQ(Screen(*form).pixel(10, 10), Rgb(0, 0, 0));
    EXPECT_EQ(EventState(*form), 5);
    EXPECT_EQ(Eventer(*form).interval(), 6002);
    EXPECT_EQ(DrawsSinceLoad(), 3u);  // placement, next number, interval
}

TEST_F(PlayingSaver, ThunderTwoTakesTheBoltsColoursOutOfTheFrame) {
    Load(kPlayMode, Rgb(255, 255, 255));
    settings.ThWavEna = 0;
    EventState(*form) = 1;
    form->Eventer_Timer();
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_EQ(Screen(*form).pixel(193 + 10, 190 + 10), Rgb(255, 255, 0));  // blue gone from white
    EXPECT_EQ(Screen(*form).pixel(10, 10), Rgb(255, 255, 255));
}

TEST_F(PlayingSaver, ThePreviewsLightningIsAFlashWithoutABolt) {
    session.ScreenW = 0;
    session.ScreenH = 0;  // the preview places its lightning before the screen is known
    Load(kPreviewMode, Rgb(0, 0, 0));
    for (int p = 0; p < 5; ++p) EXPECT_EQ(std::abs(LightningPlacement(*form)[10 + p]), 1);
    EventState(*form) = 0;
    form->Eventer_Timer();
    int lit = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) lit += Screen(*form).pixel(x, y) != Rgb(0, 0, 0);
    EXPECT_LE(lit, 1) << "the bolt is squeezed into a single pixel";
}

TEST_F(PlayingSaver, ASequenceStartsOnlyInTheSaverAndLeadsToThunderTwo) {
    const struct { float runMode; int16_t running; bool starts; } cases[] = {
        {kSaverMode, 0, true}, {kPlayMode, 0, false}, {kPreviewMode, 0, false}, {kSaverMode, -1, false},
    };
    for (const auto& c : cases) {
        Load(c.runMode);
        world(*form).SequenceRunning = c.running;
        const int16_t lastPlane = world(*form).LastPlane;
        EventState(*form) = 2;
        form->Eventer_Timer();
        EXPECT_EQ(EventState(*form), 1) << "after a Sequence the next event is Thunder 2";
        if (!c.starts) {
            EXPECT_EQ(world(*form).LastPlane, lastPlane);
        }
    }
}

TEST_F(PlayingSaver, ADirectionTurnsTheComputerJetsUnlessAFormationFlies) {
    for (int16_t running : {0, -1}) {
        Load(kSaverMode);
        std::vector<float> before;
        for (int i = 0; i <= 3; ++i) before.push_back(world(*form).Planes[i].dir);
        world(*form).SequenceRunning = running;
        EventState(*form) = 6;
        form->Eventer_Timer();
        bool turned = false;
        for (int i = 0; i <= 3; ++i) turned = turned || world(*form).Planes[i].dir != before[i];
        EXPECT_EQ(turned, running == 0);
    }
}

TEST_F(PlayingSaver, DigitKeysTakeAndReleaseJets) {
    Load(kSaverMode);
    settings.PlaneNum = 3;
    Plane& partnerJet = world(*form).Planes[2];
    partnerJet.UserID = 4;
    const struct { int16_t key; float driven; float jet3Owner; } steps[] = {
        {vk::DIGIT0 + 4, 3, -1},   // takes jet 3
        {vk::DIGIT0 + 3, 3, -1},   // jet 2 belongs to a partner: nothing
        {vk::DIGIT0 + 4, 128, 128},  // again: releases it
        {vk::DIGIT0 + 1, 0, 128},  // takes jet 0
        {vk::DIGIT0 + 4, 3, -1},   // takes jet 3, releasing jet 0
        {vk::DIGIT0 + 5, 128, 128},  // jet 4 is beyond PlaneNum: releases
        {vk::DIGIT0 + 4, 3, -1},
        {vk::DIGIT0 + 0, 128, 128},  // 0 releases
    };
    for (const auto& step : steps) {
        form->Form_KeyDown(step.key);
        EXPECT_EQ(world(*form).ControlledPlane[0], step.driven) << "key " << step.key;
        EXPECT_EQ(world(*form).Planes[3].UserID, step.jet3Owner) << "key " << step.key;
        EXPECT_EQ(partnerJet.UserID, 4);
    }
    EXPECT_EQ(world(*form).Planes[0].UserID, 128);
}

TEST_F(PlayingSaver, FireKeysShootFromTheUsersJetOrFromALiveJet) {
    Load(kPlayMode);
    world(*form).Planes[0].IsDead = 50;
    world(*form).Planes[1].IsDead = 50;
    random->Queue({0.0f, 0.4f});
    form->Form_KeyDown(vk::SPACE);  // no user jet: picks jet 0 (dead), then jet 1 (dead)... until a live one
    int shooters = 0;
    for (int i = 0; i <= 3; ++i) shooters += world(*form).Planes[i].ShotNum > 0;
    EXPECT_EQ(shooters, 1);
    EXPECT_EQ(world(*form).Planes[0].ShotNum, 0);
    EXPECT_EQ(world(*form).Planes[1].ShotNum, 0);

    form->Form_KeyDown(vk::DIGIT0 + 1);  // take jet 0, which is dead
    form->Form_KeyDown(vk::RETURN);
    EXPECT_EQ(world(*form).Planes[0].ShotNum, 0) << "a dead jet fires nothing";

    for (int i = 0; i <= 3; ++i) world(*form).Planes[i].IsDead = 9;
    form->Form_KeyDown(vk::DIGIT0 + 0);
    form->Form_KeyDown(vk::SPACE);  // every jet dead: nothing, and no endless drawing
}

// What one of the play keys did to the user's jet and the sky.
struct KeyOutcome {
    float heading = 0;              // of the user's jet
    bool moved = false;             // the user's jet went on instead of turning
    std::vector<float> shots;       // the kinds of the user's shots in flight
    std::optional<SkyEvent> event;  // the event the event tick ran, if it ran
    bool operator==(const KeyOutcome&) const = default;
};

void PrintTo(const KeyOutcome& outcome, std::ostream* out) {
    static const char* const kEvents[] = {"Thunder 1", "Thunder 2", "Sequence", "Direction", "none in range"};
    *out << "heading " << outcome.heading << (outcome.moved ? ", moved" : "") << ", shots {";
    for (float kind : outcome.shots) *out << " " << kind;
    *out << " }, event " << (outcome.event ? kEvents[static_cast<int>(*outcome.event)] : "none");
}

// A key as X delivers it from a pc105 keyboard, with what it must do: steer toward a
// heading, fire a kind of shot, force an event, or nothing.
struct PlayKey {
    const char* what;
    uint32_t keycode;
    uint32_t keysym;  // what the keymap made of it
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    uint32_t mask;  // X's modifier mask: 0x10 is Num Lock
    std::optional<float> heading;
    std::optional<float> shot;
    std::optional<SkyEvent> event;
};

// A key reaches the window by its keycode, as X delivers it, or as a synthetic event that
// carries Qt's key alone.
enum class Delivery { ByKeycode, ByQtKey };

class PlayKeys : public PlayingSaver {
protected:
    static constexpr int kBoltX = 193 + 10, kBoltY = 190 + 10;  // inside the bolt at placement 2
    // An event number that no event tick leaves behind here.
    static constexpr float kNoEventLeaves = 9;

    // Presses the key on a fresh window in play mode where the user drives jet 0, starting
    // from `start`, and tells what it did.
    KeyOutcome Press(const PlayKey& key, Delivery delivery, float start, int presses) {
        Load(kPlayMode, Rgb(0, 0, 0));
        services.sounds.clear();
        form->Form_KeyDown(vk::DIGIT0 + 1);
        Plane& user = world(*form).Planes[0];
        user.dir = start;
        const int16_t x = user.X, y = user.Y;
        const std::vector<Plane> squadron = Squadron();
        EventState(*form) = kNoEventLeaves;
        for (int press = 0; press < presses; ++press) Deliver(key, delivery);

        KeyOutcome outcome{user.dir, user.X != x || user.Y != y, {}, {}};
        for (const ShotRec& shot : user.GetShots())
            if (shot.ShotState > 0) outcome.shots.push_back(shot.ShotKind);
        outcome.event = EventRun(squadron);
        return outcome;
    }

    void Deliver(const PlayKey& key, Delivery delivery) {
        if (delivery == Delivery::ByKeycode) {
            const QKeyEvent event(QEvent::KeyPress, key.qtKey, key.modifiers, key.keycode, key.keysym, key.mask);
            form->Form_KeyDown(VirtualKeyCode(event, NativeKeys::Xkb));
        } else {
            QKeyEvent event(QEvent::KeyPress, key.qtKey, key.modifiers);
            QCoreApplication::sendEvent(form.get(), &event);
        }
    }

    // The computer jets, whose headings and places only "Direction" changes.
    std::vector<Plane> Squadron() {
        std::vector<Plane> jets;
        for (int i = 1; i <= world(*form).LastPlane; ++i) jets.push_back(world(*form).Planes[i]);
        return jets;
    }

    // The event that ran, told by what it leaves: thunder, with the bolt's colour left on the
    // black frame by "Thunder 1" and taken out again by "Thunder 2"; the start of "Thunder 2"
    // as the next event after "Sequence"; a squadron turned or moved on by "Direction".
    std::optional<SkyEvent> EventRun(const std::vector<Plane>& squadron) {
        if (!services.sounds.empty())
            return Screen(*form).pixel(kBoltX, kBoltY) == kBoltBlue ? SkyEvent::Thunder1 : SkyEvent::Thunder2;
        if (EventState(*form) == settings.EventProbs[1]) return SkyEvent::Sequence;
        const std::vector<Plane> after = Squadron();
        for (size_t i = 0; i < after.size(); ++i) {
            const Plane& was = squadron[i];
            if (after[i].dir != was.dir || after[i].X != was.X || after[i].Y != was.Y) return SkyEvent::Direction;
        }
        return std::nullopt;
    }
};

TEST_F(PlayKeys, EachKeySteersFiresOrForcesAnEventAsTheTableSays) {
    constexpr auto kKeypad = Qt::KeypadModifier;
    constexpr auto kPlain = Qt::NoModifier;
    constexpr uint32_t kNumLock = 0x10;
    const PlayKey keys[] = {
        // what, keycode, keysym, Qt's key, modifiers, X mask: heading, shot, event
        {"End", 115, 0xff57, Qt::Key_End, kPlain, 0, 0, {}, {}},
        {"Down", 116, 0xff54, Qt::Key_Down, kPlain, 0, 1, {}, {}},
        {"Page Down", 117, 0xff56, Qt::Key_PageDown, kPlain, 0, 2, {}, {}},
        {"Right", 114, 0xff53, Qt::Key_Right, kPlain, 0, 3, {}, {}},
        {"Page Up", 112, 0xff55, Qt::Key_PageUp, kPlain, 0, 4, {}, {}},
        {"Up", 111, 0xff52, Qt::Key_Up, kPlain, 0, 5, {}, {}},
        {"Home", 110, 0xff50, Qt::Key_Home, kPlain, 0, 6, {}, {}},
        {"Left", 113, 0xff51, Qt::Key_Left, kPlain, 0, 7, {}, {}},
        // The keypad with Num Lock off: a compass round Clear, and the editing keys.
        {"keypad End", 87, 0xff9c, Qt::Key_End, kKeypad, 0, 0, {}, {}},
        {"keypad Down", 88, 0xff99, Qt::Key_Down, kKeypad, 0, 1, {}, {}},
        {"keypad Page Down", 89, 0xff9b, Qt::Key_PageDown, kKeypad, 0, 2, {}, {}},
        {"keypad Right", 85, 0xff98, Qt::Key_Right, kKeypad, 0, 3, {}, {}},
        {"keypad Page Up", 81, 0xff9a, Qt::Key_PageUp, kKeypad, 0, 4, {}, {}},
        {"keypad Up", 80, 0xff97, Qt::Key_Up, kKeypad, 0, 5, {}, {}},
        {"keypad Home", 79, 0xff95, Qt::Key_Home, kKeypad, 0, 6, {}, {}},
        {"keypad Left", 83, 0xff96, Qt::Key_Left, kKeypad, 0, 7, {}, {}},
        {"Clear (keypad 5)", 84, 0xff9d, Qt::Key_Clear, kKeypad, 0, {}, kBombShot, {}},
        {"keypad Delete", 91, 0xff9f, Qt::Key_Delete, kKeypad, 0, {}, {}, SkyEvent::Thunder1},
        {"keypad Insert", 90, 0xff9e, Qt::Key_Insert, kKeypad, 0, {}, {}, SkyEvent::Thunder2},
        // Fire.
        {"Enter", 36, 0xff0d, Qt::Key_Return, kPlain, 0, {}, kBombShot, {}},
        {"keypad Enter", 104, 0xff8d, Qt::Key_Enter, kKeypad, 0, {}, kBombShot, {}},
        {"Space", 65, ' ', Qt::Key_Space, kPlain, 0, {}, kMissileShot, {}},
        // Force an event.
        {"Delete", 119, 0xffff, Qt::Key_Delete, kPlain, 0, {}, {}, SkyEvent::Thunder1},
        {"Insert", 118, 0xff63, Qt::Key_Insert, kPlain, 0, {}, {}, SkyEvent::Thunder2},
        {"keypad -", 82, 0xffad, Qt::Key_Minus, kKeypad, 0, {}, {}, SkyEvent::Sequence},
        {"keypad +", 86, 0xffab, Qt::Key_Plus, kKeypad, 0, {}, {}, SkyEvent::Direction},
        // The keypad's digits with Num Lock on do nothing.
        {"keypad 9", 81, 0xffb9, Qt::Key_9, kKeypad, kNumLock, {}, {}, {}},
        {"keypad 5", 84, 0xffb5, Qt::Key_5, kKeypad, kNumLock, {}, {}, {}},
    };
    constexpr float kStart = 3;  // the heading of the user's jet before a key that does not steer
    for (const PlayKey& key : keys) {
        // A steering key turns the jet one step a press: four turn it round from the opposite heading.
        const float start = key.heading ? std::fmod(*key.heading + 4, 8.0f) : kStart;
        const int presses = key.heading ? 4 : 1;
        KeyOutcome expected{key.heading.value_or(start), false, {}, key.event};
        if (key.shot) expected.shots = {*key.shot};
        for (const Delivery delivery : {Delivery::ByKeycode, Delivery::ByQtKey}) {
            EXPECT_EQ(Press(key, delivery, start, presses), expected)
                << key.what << (delivery == Delivery::ByKeycode ? ", by its keycode" : ", by Qt's key");
        }
    }
}

TEST_F(PlayingSaver, EventKeysForceTheirEventAtOnce) {
    Load(kSaverMode, Rgb(0, 0, 0));
    form->Form_KeyDown(vk::DELETE_);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"Thunder.Wav|1"});
    services.sounds.clear();
    settings.EnaTh = 0;
    form->Form_KeyDown(vk::DELETE_);  // moved into the Sequence range first
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_EQ(EventState(*form), 1);
}

TEST_F(PlayingSaver, KeysDoNothingOutsideTheSaverAndPlay) {
    Load(kPreviewMode);
    form->Form_KeyDown(vk::DIGIT0 + 1);
    form->Form_KeyDown(vk::DELETE_);
    EXPECT_EQ(world(*form).ControlledPlane[0], 128);
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(PlayingSaver, ARefusedEscapeDoesNothingMore) {
    settings.ScreenSaveUsePassword = 1;  // and the password given is always wrong
    Load(kSaverMode);
    EventState(*form) = 0;
    form->Form_KeyDown(vk::ESCAPE);
    EXPECT_EQ(services.checks, 1);
    EXPECT_FALSE(form->unloaded());
    EXPECT_EQ(EventState(*form), 0) << "no event tick runs after a refused Esc";
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_EQ(session.RunMode, kSaverMode);
}

TEST_F(PlayingSaver, TheMouseAsksTheGateOnlyBeyondFivePixels) {
    settings.ScreenSaveUsePassword = 1;  // and the password given is always wrong
    Load(kSaverMode);
    const struct { float x, y; bool asks; } moves[] = {
        {100, 100, false},  // the first move is only stored
        {105, 105, false},  // five each way: nothing
        {103, 100, false},
        {106, 100, true},   // six: the gate, refused; the point is stored
        {108, 100, false},
        {109, 100, false},
        {112, 100, true},   // 3 + 3 from 106
    };
    for (const auto& move : moves) {
        const int checksBefore = services.checks;
        form->Form_MouseMove(move.x, move.y);
        EXPECT_EQ(services.checks - checksBefore, move.asks ? 1 : 0) << move.x << "," << move.y;
        EXPECT_FALSE(form->unloaded());
        EXPECT_EQ(session.RunMode, kSaverMode);
    }
    EXPECT_EQ(LastMousePos(*form), (std::array<float, 2>{112, 100}));
}

}  // namespace
}  // namespace vorlan

namespace vorlan {
namespace {

class ShowingSaver : public ::testing::Test, protected testing::SaverRig {};

// Only what changed is copied onto the shown picture, yet after every tick it
// is the whole frame, also after lightning drawn over it and keys between ticks.
TEST_F(ShowingSaver, EveryTickShowsTheWholeFrame) {
    SetScreen(1024, 768);
    settings.PlaneNum = 8;
    settings.ShootProb = 30;
    auto form = SaverRig::Load(kSaverMode, std::make_unique<ClockRandom>(5u), LoadPictureHolders());
    world(*form).InitTables();
    form->Init_light();
    Surface desktop(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) desktop.setPixel(x, y, Rgb(x, y, x ^ y));
    WinDisp(*form) = desktop;
    WinDispDC(*form) = desktop;
    Screen(*form) = desktop;
    for (int tick = 0; tick < 200; ++tick) {
        form->Movement_Timer();
        ASSERT_EQ(Screen(*form), WinDispDC(*form)) << "tick " << tick;
        if (tick % 40 == 10) {
            EventState(*form) = static_cast<float>(tick / 40 % 2);  // thunder 1, then thunder 2
            form->Eventer_Timer();
        }
        if (tick % 9 == 4) form->Form_KeyDown(vk::SPACE);  // a shot between ticks
    }
    EXPECT_NE(WinDisp(*form), desktop);  // marks were left on the way
    EXPECT_NE(Screen(*form), desktop);
}

// The jets' places, to tell whether they flew.
std::vector<std::pair<int16_t, int16_t>> JetPlaces(World& world) {
    std::vector<std::pair<int16_t, int16_t>> places;
    for (int i = 0; i <= world.LastInPlay(); ++i) places.emplace_back(world.Planes[i].X, world.Planes[i].Y);
    return places;
}

// However the mouse or a key reaches the gate, also in the yield that ends a frame tick, the frame
// ticks go on while the password dialog is up: the jets fly behind it.
TEST_F(ShowingSaver, TheJetsFlyBehindThePasswordDialog) {
    SetScreen(1024, 768);
    settings.ScreenSaveUsePassword = 1;  // and the password given is always wrong
    auto form = SaverRig::Load(kSaverMode, std::make_unique<ClockRandom>(5u), LoadPictureHolders());
    world(*form).InitTables();
    form->Init_light();
    for (Surface* surface : {&WinDisp(*form), &WinDispDC(*form), &Screen(*form)}) *surface = Surface(1024, 768);
    SSForm::SetInterval(Movement(*form), 10);
    bool flewMeanwhile = false;
    services.whileChecking = [&] {  // the dialog's own loop, until the jets move or a while has passed
        const auto before = JetPlaces(world(*form));
        QElapsedTimer clock;
        clock.start();
        while (!flewMeanwhile && clock.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            flewMeanwhile = JetPlaces(world(*form)) != before;
        }
    };
    // A move that is only stored, then one six pixels on; both wait to be handled when the tick yields.
    for (const QPointF at : {QPointF(100, 100), QPointF(106, 100)})
        QCoreApplication::postEvent(form.get(), new QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton,
                                                                Qt::NoButton, Qt::NoModifier));
    form->Movement_Timer();
    QElapsedTimer clock;
    clock.start();
    while (services.checks == 0 && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(services.checks, 1) << "the move did not ask for the password";
    EXPECT_TRUE(flewMeanwhile) << "the jets stood still while the password was asked for";
    EXPECT_FALSE(form->unloaded());
    EXPECT_EQ(session.RunMode, kSaverMode);
}

}  // namespace
}  // namespace vorlan
