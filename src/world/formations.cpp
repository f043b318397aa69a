// Formation flights: loading the formations, and starting, stepping and
// ending the one that runs.
#include <algorithm>

#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "world/formation_file.h"
#include "world/world.h"

namespace vorlan {

namespace {

// A jet of the drawn formation before its first tick: on its lead-in step, at
// its start point when the computer flies it, and its counts full again.
void LineUp(World& world, int formation, int jet) {
    FormationTables& tables = world.Formations;
    tables.SeqPos[jet] = FormationTables::kLeadIn;
    tables.SeqStep(formation, jet, FormationTables::kLeadIn).StepCount = 0;
    Plane& plane = world.Planes[jet];
    if (plane.UserID == kComputerJet) {
        plane.X = tables.SeqStart[formation][jet].x;
        plane.Y = tables.SeqStart[formation][jet].y;
    }
    for (int step = 0; step <= tables.LastStep(formation); ++step) {
        SeqStepRec& rec = tables.SeqStep(formation, jet, step);
        rec.StepCount = rec.StepCountInit;
    }
}

}  // namespace

void World::LoadSequences() {
    const std::filesystem::path folder = services_.ProgramFolder();
    // Without the program's folder there is nowhere to look: no formations.
    if (folder.empty()) {
        Formations = FormationTables{};
        return;
    }
    LoadFormationFile(folder / settings_.SeqFileName, session_.ScreenW, session_.ScreenH, Formations);
}

void World::StartSequence() {
    const int count = Formations.Count();
    if (count == 0) return;
    const int formation = std::min(static_cast<int>(IntegerPart(Rnd() * static_cast<double>(count))), count - 1);
    Formations.SeqCur = static_cast<float>(formation);
    SequenceRunning = -1;
    const int lastJet = Formations.LastJet(formation);
    LastPlane = static_cast<int16_t>(lastJet);
    for (int jet = 0; jet <= lastJet; ++jet) LineUp(*this, formation, jet);
    AllPlaneMove();
}

void World::SequenceStep() {
    const auto formation = Formations.Current();
    if (!formation) {  // nothing to fly: the flag was set without a start
        EndSequence();
        return;
    }
    const int lastStep = Formations.LastStep(*formation);
    for (int jet = 0; jet <= Formations.LastJet(*formation); ++jet) {
        Plane& plane = Planes[jet];
        // A jet a person drives keeps its own course; its steps wait.
        if (plane.UserID != kComputerJet) continue;
        float& pos = Formations.SeqPos[jet];
        SeqStepRec& current = Formations.SeqStep(*formation, jet, static_cast<int>(pos));
        if (current.StepCount > 0) {
            --current.StepCount;
            continue;
        }
        pos += 1;
        if (pos > static_cast<float>(lastStep)) {
            EndSequence();
            return;
        }
        float head = Formations.SeqStep(*formation, jet, static_cast<int>(pos)).StepDir;
        plane.ChangeDir(*this, head);
    }
}

void World::EndSequence() {
    InitComputerPlanes();
    ResetLastPlane();
    services_.SetEventerInterval(1);
    SequenceRunning = 0;
}

}  // namespace vorlan
