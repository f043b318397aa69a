// A world on a screen of its own, with a scripted random source, the test
// sheets, a work buffer and a background that the tests inspect, and the
// window's services recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/session.h"
#include "core/settings.h"
#include "recording_services.h"
#include "test_shot_sheets.h"
#include "test_sprite.h"
#include "turn_to.h"
#include "world/random.h"
#include "world/world.h"

namespace vorlan::testing {

// Built once: every rig draws from the same sheet.
inline const Surface& SharedSprite() {
    static const Surface sheet = TestSprite();
    return sheet;
}

inline const ShotSheets& SharedShotSheets() {
    static const ShotSheets sheets = TestShotSheets();
    return sheets;
}

struct WorldRig {
    explicit WorldRig(int16_t screenW = 1024, int16_t screenH = 768, const Surface& spriteSheet = SharedSprite(),
                      const ShotSheets& shotSheets = SharedShotSheets())
        : sprite(spriteSheet),
          sheets(shotSheets),
          work(screenW, screenH),
          background(screenW, screenH),
          world(settings, session, random, {sprite, work}, SurfacesOf(sheets, background), services) {
        SetDefaults(settings);
        session.ScreenW = screenW;
        session.ScreenH = screenH;
        world.Motion = BuildMotionTables(settings.Step);
        world.Bounds = WorldBoundsFor(screenW, screenH);
        world.Shooting = BuildShootingTables(world.ShotPictures());
    }

    // Builds jets 0..9 with frame 0, so later draws are the test's own.
    void TouchAll() {
        random.Queue(std::vector<float>(PlaneArray::kCount, 0.0f));
        for (int i = 0; i < PlaneArray::kCount; ++i) world.Planes[i];
    }

    // A desktop picture in the background and in the work buffer, so every draw shows.
    void ShowDesktop() {
        background = TestBackground(background.width(), background.height());
        work = background;
    }

    // The shots of one jet in a fresh frame: the work buffer starts from the background.
    void ShotFrame(int index, bool fromComm = false) {
        work = background;
        world.Planes[index].MoveShot(world, fromComm);
    }

    // A jet flown by `owner` at (x, y) on heading `dir`.
    Plane& Put(int index, int16_t x, int16_t y, float dir, float owner = kComputerJet) {
        Plane& plane = world.Planes[index];
        // Turning sets the heading together with its sheet column.
        plane.UserID = kComputerJet;
        if (!TurnTo(world, plane, dir)) ADD_FAILURE() << "jet " << index << " never turned to heading " << dir;
        plane.X = x, plane.Y = y, plane.UserID = owner;
        return plane;
    }

    Settings settings;
    Session session;
    ScriptedRandom random;
    const Surface& sprite;
    const ShotSheets& sheets;
    Surface work;        // WinDispDC
    Surface background;  // WinDisp
    RecordingServices services;
    World world;
};

}  // namespace vorlan::testing
