// The shots of a frame, and the computer jets opening fire by themselves.
#include "core/numbers.h"
#include "core/settings.h"
#include "world/world.h"

namespace vorlan {

void World::RunShots() {
    const int last = LastInPlay();
    for (int i = 0; i <= last; ++i) {
        Plane& plane = Planes[i];
        // Every jet's shots run here: a partner's between its records, a dead jet's while it is unseen.
        if (plane.ShotNum != 0) {
            plane.MoveShot(*this);
            continue;
        }
        // Drawn for every jet without shots, whether or not it may fire.
        const double draw = IntegerPart(Rnd() * 100.0 + 1);
        if (plane.IsDead == 0 && Nearest(settings_.EnaShot) != 0 && plane.UserID == kComputerJet &&
            settings_.ShootProb >= draw)
            plane.StartShoot(*this);
    }
}

}  // namespace vorlan
