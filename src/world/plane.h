// The jet: where it is, where it heads, who flies it, whether it is dead, its
// counters and its six shot slots.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "world/headings.h"
#include "world/shot.h"

namespace vorlan {

class RandomSource;
class World;
struct PlaneRecord;
struct Session;

class Plane {
public:
    // A live computer jet at (0, 0), heading down-left, its slots free; its
    // animation frame is drawn at random.
    explicit Plane(RandomSource& random);

    // Left and top of the jet's 200 x 200 cell on the screen.
    int16_t X = 0;
    int16_t Y = 0;
    float dir = 0;        // heading 0..7
    float ShotNum = 0;    // shots flying or exploding, 0..5
    float IsDead = 0;     // 0 flying; else frame ticks left dead
    float IsDeadLag = 0;  // IsDead before the last partner record
    int16_t Killed = 0;   // times shot down
    int16_t Hit = 0;      // hits scored on jets flown by people
    int16_t CHit = 0;     // hits scored on computer jets
    float UserID = 0;     // owner code: 128 computer, -1 local user, 0..8 partner k

    // Puts the jet on cell I of the start grid with the grid's spacing factor and
    // heading, beside the bottom (1) or top (0) and the right (1) or left (0)
    // edge. A cell outside the grid or a heading outside 0..7 is refused.
    void InitPos(World& world, float I, double spacing, int16_t heading, int16_t bottom, int16_t right);

    // Turns one heading toward `head` (0..7), or toward a heading of the jet's
    // own choosing for 128; `head` comes back as the jet's new heading. A jet
    // already on `head` takes a step at once. Only jets flown by this machine
    // turn; any other `head` is refused and changes nothing.
    void ChangeDir(World& world, float& head);

    // One step in the current heading, then drawn into the work buffer. A
    // partner's jet does not step, it is only drawn.
    void Move(World& world);

    // Launches a shot from the muzzle of the jet's heading into the first free
    // slot from `NextShot` on, and draws it there: a bomb for `ShootType` 0, a
    // missile for 1, or a kind drawn against `AG2AApro` when none is given.
    // With 5 shots alive, no free slot or no heading, nothing happens at all.
    void StartShoot(World& world, std::optional<float> ShootType = std::nullopt);

    // Runs each of the six slots one step through its life: flight, impact,
    // big cloud, second small cloud, free. `FromComm` (a partner's record has
    // just set the slots) leaves flying shots where they are and uncounted.
    void MoveShot(World& world, bool FromComm = false);

    // Makes the flying shot in slot `t` strike at its next step; a slot that
    // is not flying is left alone.
    void EndShot(float t);

    // Tests this jet's shot in slot `ind` against every live jet this machine
    // flies and scores each hit: true when it hit at least one.
    bool CheckHit(World& world, float ind);

    // A partner reports that the local user's shot in slot `t` killed this jet,
    // the one that partner drives. Nothing happens while the user drives no jet.
    void UserKilled(World& world, float t);

    // The jet's record for the partners, `ind` its index in `Planes`, carrying
    // the statistics of the player at its owner code; a jet with no slot in
    // the statistics (a computer jet) carries zeros there. Changes nothing.
    std::string CompressPlane(const Session& session, float ind) const;

    // A partner's record `p` of the jet that partner drives here, applied as
    // `UnCompressPlane(world, record)` does. Text that holds no well-formed record
    // changes nothing and gives false.
    bool UnCompressPlane(World& world, std::string_view p);

    // Takes the record's place, heading, frame, counters, death countdown and
    // shots. The statistics go to the partner at `UserID` (0..8), never to the
    // local user's or a computer jet's. When `IsDead` rises from 0 the tombstone
    // is drawn once; then the received shots run where they stand.
    void UnCompressPlane(World& world, const PlaneRecord& record);

    // A jet that this machine flies: a computer jet or the local user's.
    bool FlownHere() const { return UserID == kComputerJet || UserID == kLocalUserJet; }

    float GetAnimFrame() const { return AnimFrame; }
    int16_t GetSpriteX() const { return SpriteX; }
    int16_t GetSpriteY() const { return SpriteY; }
    int16_t GetMaskY() const { return MaskY; }
    float GetNextShot() const { return NextShot; }
    const std::array<ShotRec, kShotSlots>& GetShots() const { return Shots; }

private:
    void ShotStep(World& world, int slot, bool fromComm);
    void Fly(World& world, int slot, bool fromComm);
    void Strike(World& world, int slot);
    std::optional<int> FreeSlotFromNext() const;
    bool HitSquareHolds(int16_t x, int16_t y) const;
    void ScoreHit(World& world, Plane& victim, int slot);

    float HeadingTowardUser(World& world) const;
    void TurnToward(float& head);
    void Step(World& world);
    void Draw(World& world) const;

    float AnimFrame = 0;
    int16_t SpriteX = 0;
    int16_t SpriteY = 0;
    int16_t MaskY = 0;
    float NextShot = 0;
    std::array<ShotRec, kShotSlots> Shots{};
};

}  // namespace vorlan
