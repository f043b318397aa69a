/*
 * Sets up the world's shared state: the constructor binds the settings, session, random source and
 * surfaces, and InitTables fills the sound flags, motion tables, computer jets, sequences and
 * shooting tables in that order, the last also fixing LastPlane. JetTallies reads jets 0 through
 * LastInPlay via Planes, which builds any jet not yet touched, and JetInk computes each sprite
 * cell's ink once and caches it by its three coordinates.
 */
#include "world/world.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/settings.h"
#include "platform/sound_flags.h"
#include "world/random.h"
#include "world/sprite_sheet.h"

namespace vorlan {


World::World(const Settings& settings, Session& session, RandomSource& random, FlightSurfaces surfaces,
             ShotSurfaces shots, WorldServices& services)
    : Planes(random),
      settings_(settings),
      session_(session),
      random_(random),
      surfaces_(surfaces),
      shots_(shots),
      services_(services) {
    // Every player slot starts out controlling no jet.
    ControlledPlane.fill(kNoJet);
}

void World::InitTables() {
    SoundFlags = kBackgroundLoopFlags;
    Motion = BuildMotionTables(settings_.Step);
    InitComputerPlanes();
    SequenceRunning = 0;
    LoadSequences();
    InitShooting();
}

void World::ResetLastPlane() {
    // -1 (the settings' lowest `PlaneNum`) puts no jet in play; beyond 9 there is no jet.
    LastPlane = std::clamp<int16_t>(NearestInt16(settings_.PlaneNum), -1, PlaneArray::kCount - 1);
}

int World::LastInPlay() const { return std::min<int>(LastPlane, PlaneArray::kCount - 1); }

std::vector<JetTally> World::JetTallies() {
    std::vector<JetTally> tallies;
    for (int i = 0; i <= LastInPlay(); ++i) tallies.push_back({Planes[i].Killed, Planes[i].Hit, Planes[i].CHit});
    return tallies;
}

const CellInk& World::JetInk(int pictureX, int pictureY, int maskY) {
    const std::array<int, 3> cell{pictureX, pictureY, maskY};
    auto found = jetInks_.find(cell);
    if (found == jetInks_.end())
        found = jetInks_.emplace(cell, InkOf(Sprite(), pictureX, pictureY, pictureX, maskY, kJetCell, kJetCell)).first;
    return found->second;
}

float World::Rnd() { return random_.Rnd(); }

}  // namespace vorlan
