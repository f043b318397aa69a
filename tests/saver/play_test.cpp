// The saver window's event tick and play keys, on a window that is never shown.
#include <gtest/gtest.h>

#include "core/session.h"
#include "core/settings.h"
#include "platform/virtual_keys.h"
#include "saver/picture_holders.h"
#include "saver/ssform.h"
#include "saver_rig.h"
#include "shell/system_services.h"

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

}  // namespace
}  // namespace vorlan
