// The frame drawn only where something changed against the frame rebuilt
// whole: the same scripted run, every frame compared pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "formation_text.h"
#include "world/plane_record.h"
#include "world/sprite_sheet.h"

namespace vorlan {
namespace {

using testing::LoadFormations;
using testing::TestBackground;
using testing::UniformRecord;
using testing::WorldRig;

constexpr int kFrames = 400;

// Paints the border of each w x h cell from (x, y) on, `cells` of them side by
// side, and blackens the mask beneath it `maskDy` rows down (none when 0), so a
// rectangle noted one pixel short leaves a pixel behind.
void PaintEdges(Surface& sheet, int x, int y, int w, int h, int cells, int maskDy, Pixel colour) {
    for (int cell = 0; cell < cells; ++cell)
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                if (row != 0 && col != 0 && row != h - 1 && col != w - 1) continue;
                sheet.setPixel(x + cell * w + col, y + row, colour);
                if (maskDy != 0) sheet.setPixel(x + cell * w + col, y + maskDy + row, Rgb(0, 0, 0));
            }
}

// The test pictures with every drawn rectangle showing up to its edges.
const Surface& EdgeSprite() {
    static const Surface sheet = [] {
        Surface s = testing::SharedSprite();
        for (int heading = 0; heading < 8; ++heading)
            for (int frame = 0; frame < 2; ++frame)
                PaintEdges(s, SpriteColumnX(heading), SpriteFrameY(frame), kJetCell, kJetCell, 1,
                           kMaskRowY - SpriteFrameY(frame), Rgb(250, 20 + 100 * frame, 30 * heading));
        return s;
    }();
    return sheet;
}

const testing::ShotSheets& EdgeShotSheets() {
    static const testing::ShotSheets sheets = [] {
        testing::ShotSheets s = testing::SharedShotSheets();
        PaintEdges(s.Arrow, 0, 0, 15, 15, 8, 15, Rgb(255, 255, 0));
        PaintEdges(s.Missile, 0, 0, 15, 15, 8, 15, Rgb(0, 255, 255));
        PaintEdges(s.BigEx, 0, 0, 56, 65, 1, 66, Rgb(255, 128, 0));
        PaintEdges(s.BigCom, 0, 0, 56, 65, 1, 66, Rgb(0, 128, 255));
        PaintEdges(s.SmallEx, 0, 0, 42, 49, 1, 50, Rgb(255, 64, 0));
        PaintEdges(s.SmallCom, 0, 0, 42, 49, 1, 50, Rgb(0, 64, 255));
        PaintEdges(s.Rip, 0, 0, 60, 60, 1, 0, Rgb(20, 20, 20));
        PaintEdges(s.Spear, 0, 0, 60, 60, 1, 0, Rgb(200, 0, 200));
        PaintEdges(s.Bomb, 0, 0, 60, 60, 1, 0, Rgb(0, 200, 90));
        return s;
    }();
    return sheets;
}
constexpr int16_t kScreenW = 1024, kScreenH = 768;

// One saver: a world, its screen, and how a frame reaches the screen.
struct SaverRun {
    explicit SaverRun(const std::vector<float>& draws) {
        rig.random.Queue(draws);
        rig.settings.PlaneNum = 8;  // nine jets
        rig.settings.ShootProb = 40;
        rig.settings.CommEna[0] = 1;
        rig.world.ResetLastPlane();
        rig.ShowDesktop();
        screen = rig.work;
        for (int i = 0; i < PlaneArray::kCount; ++i)
            rig.Put(i, static_cast<int16_t>(110 * i - 100), static_cast<int16_t>(70 * i - 50),
                    static_cast<float>(i % 8));
        // The user's jet 8 is out of play while the wedge flies: outlined, not drawn.
        rig.world.Planes[8].UserID = kLocalUserJet;
        rig.world.ControlledPlane[0] = 8;
        LoadFormations(rig, UniformRecord("Wedge", 4, 3, 3, 9) + UniformRecord("Line", 6, 2, 5, 12));
    }

    WorldRig rig{kScreenW, kScreenH, EdgeSprite(), EdgeShotSheets()};
    Surface screen;
};

// Today's frame: the whole background copied, then every step of the tick.
void WholeFrame(SaverRun& run) {
    World& world = run.rig.world;
    run.rig.work.bitBlt(0, 0, kScreenW, kScreenH, run.rig.background, 0, 0, RasterOp::SRCCOPY);
    world.RunShots();
    world.AllPlaneMove();
    world.SendUserJet();
    world.DrawOutlines();
    run.screen = run.rig.work;
}

// The frame as the saver window now shows it.
FrameChange ChangedFrame(SaverRun& run) {
    const FrameChange change = run.rig.world.DrawFrame();
    CopyChanged(run.screen, run.rig.work, change);
    return change;
}

// Partner 0's jet 4 at (x, y) on heading 7, with no shot.
PlaneRecord PartnerJet(int16_t x, int16_t y) {
    PlaneRecord record;
    record.Index = 4;
    record.X = x;
    record.Y = y;
    record.dir = 7;
    for (ShotRec& shot : record.Shots) shot.ShotState = kShotFree;
    return record;
}

// Partner 0 flies jet 4 along a line; now and then its shot strikes, and once it dies.
std::string PartnerRecord(int frame) {
    PlaneRecord record =
        PartnerJet(static_cast<int16_t>(900 - 6 * frame % 1300), static_cast<int16_t>(100 + 3 * frame));
    record.AnimFrame = static_cast<float>(frame % 2);
    record.IsDead = frame >= 200 && frame < 230 ? 200 : 0;
    record.ShotNum = 1;
    ShotRec& shot = record.Shots[0];
    shot.ShotKind = frame % 2 ? kMissileShot : kBombShot;
    shot.ShotDir = 7;
    shot.ShotX = record.X;
    shot.ShotY = static_cast<int16_t>(record.Y + 100);
    shot.ShotState = static_cast<int16_t>(frame % 4 == 0 ? kShotImpact : 5);
    return WritePlaneRecord(record);
}

// What happens between two frames, alike in both runs: keys, datagrams, the
// events of the sky, and the lightning drawn onto the screen.
void BetweenFrames(SaverRun& run, int frame, bool changedPath) {
    World& world = run.rig.world;
    Plane& user = world.Planes[8];
    if (frame % 7 == 3 && user.IsDead == 0) user.StartShoot(world, static_cast<float>(frame % 2));
    if (frame % 11 == 5) {
        float head = user.dir;  // a held key of the current heading: an extra step, drawn at once
        user.ChangeDir(world, head);
    }
    if (frame % 3 == 0) world.ApplyPlaneRecord(PartnerRecord(frame), 0);
    if (frame % 50 == 20 && world.SequenceRunning == 0) {
        float head = 128;
        world.ChangeDir(head);
    }
    if (frame == 90 || frame == 300) world.StartSequence();
    if (frame == 150 || frame == 330) {
        run.screen.invertRect(0, 0, kScreenW, kScreenH);
        run.screen.stretchBlt(700, 50, -300, 200, run.rig.sheets.BigCom, 0, 0, 56, 65, RasterOp::SRCPAINT);
        run.screen.invertRect(0, 0, kScreenW, kScreenH);
        if (changedPath) world.RedrawWhole();
    }
}

std::vector<float> Draws() {
    std::mt19937 engine(20240611);
    std::uniform_real_distribution<float> uniform(0.0f, 0.999f);
    std::vector<float> draws(60000);
    for (float& draw : draws) draw = uniform(engine);
    return draws;
}

TEST(ChangedFrame, ShowsEveryFrameAsTheWholeRedrawDoes) {
    const std::vector<float> draws = Draws();
    SaverRun whole(draws), changed(draws);
    int partialFrames = 0, formationFrames = 0;
    long long changedPixels = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        WholeFrame(whole);
        const FrameChange change = ChangedFrame(changed);
        ASSERT_EQ(changed.screen, whole.screen) << "frame " << frame;
        ASSERT_EQ(changed.rig.background, whole.rig.background) << "frame " << frame;
        if (!change.whole) ++partialFrames, changedPixels += change.rects.area();
        if (whole.rig.world.SequenceRunning != 0) ++formationFrames;
        BetweenFrames(whole, frame, false);
        BetweenFrames(changed, frame, true);
    }
    EXPECT_EQ(changed.rig.services.sent, whole.rig.services.sent);
    // The run did what it is meant to try: kills, marks, a formation, partial frames.
    int kills = 0;
    for (int i = 0; i < PlaneArray::kCount; ++i) kills += whole.rig.world.Planes[i].Killed;
    EXPECT_GT(kills, 0);
    EXPECT_NE(whole.rig.background, TestBackground(kScreenW, kScreenH));
    EXPECT_GT(formationFrames, 0);
    EXPECT_GE(partialFrames, kFrames - 3);  // the first frame and the two after lightning are whole
    EXPECT_LT(changedPixels / partialFrames, kScreenW * kScreenH / 2);
}

// A jet whose cell ends past the 16-bit range is outlined across the whole
// screen; the next frame takes that outline away again.
TEST(ChangedFrame, AnOutlineCarriedAcrossTheScreenIsTakenAwayAgain) {
    const std::vector<float> draws = Draws();
    SaverRun whole(draws), changed(draws);
    const int16_t places[] = {300, 32700, 32700, 400, 400};
    for (size_t frame = 0; frame < std::size(places); ++frame) {
        for (SaverRun* run : {&whole, &changed})
            run->rig.world.ApplyPlaneRecord(WritePlaneRecord(PartnerJet(places[frame], 300)), 0);
        WholeFrame(whole);
        ChangedFrame(changed);
        ASSERT_EQ(changed.screen, whole.screen) << "frame " << frame;
    }
}

TEST(ChangedFrame, TheFirstFrameAndAFrameAfterARequestAreWhole) {
    WorldRig rig;
    rig.ShowDesktop();
    EXPECT_TRUE(rig.world.DrawFrame().whole);
    EXPECT_FALSE(rig.world.DrawFrame().whole);
    rig.world.RedrawWhole();
    EXPECT_TRUE(rig.world.DrawFrame().whole);
    rig.work.resize(800, 600);  // a buffer of another size holds nothing of the last frame
    EXPECT_TRUE(rig.world.DrawFrame().whole);
}

TEST(FrameRects, JoinWhereTheBoxCostsNoMoreThanTheTwoApart) {
    const struct {
        std::vector<FrameRect> added;
        std::vector<FrameRect> kept;
    } cases[] = {
        {{{0, 0, 200, 200}, {4, 4, 204, 204}}, {{0, 0, 204, 204}}},         // a jet's old and new places
        {{{0, 0, 200, 200}, {500, 0, 700, 200}}, {{0, 0, 200, 200}, {500, 0, 700, 200}}},  // far apart
        {{{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},                 // one inside the other
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},              // side by side
        {{{0, 0, 10, 10}, {30, 0, 40, 10}, {10, 0, 30, 10}}, {{0, 0, 40, 10}}},  // a join reaches a third
        {{{5, 5, 5, 9}}, {}},                                               // nothing
    };
    for (const auto& c : cases) {
        FrameRects rects;
        for (const FrameRect& r : c.added) rects.Add(r);
        EXPECT_EQ(rects.rects(), c.kept) << c.added.size() << " added";
    }
}

TEST(FrameRects, AreClippedToTheSurface) {
    const struct { FrameRect rect, clipped; } cases[] = {
        {FrameRect::At(-50, -50, 200, 200), {0, 0, 150, 150}},
        {FrameRect::At(900, 700, 200, 200), {900, 700, 1024, 768}},
        {FrameRect::At(1100, 10, 200, 200), {}},
        {FrameRect::At(10, 10, -5, -5), {5, 5, 10, 10}},
        {FrameRect::Spanning(32700, 20, -32636, 220), {0, 20, 1024, 220}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rect.ClippedTo(1024, 768), c.clipped);
}

}  // namespace
}  // namespace vorlan
