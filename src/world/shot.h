// One shot slot of a jet: what flies, where, and how far through its life it is.
#pragma once

#include <cstdint>
#include <optional>

namespace vorlan {

// Shot kinds (`ShotKind`).
inline constexpr float kBombShot = 0;     // air-to-ground: leaves a crater, hits no jet
inline constexpr float kMissileShot = 1;  // air-to-air: leaves a splash, hits jets

// The holder a flying shot is drawn from (`ShotDC`).
inline constexpr int32_t kBombHolder = 0;   // the holder `Missile`, which holds the bomb
inline constexpr int32_t kArrowHolder = 1;    // the air-to-air missile picture, `Arrow`

// `ShotState` above 0 is a flying shot with that many steps left; then, one per step:
inline constexpr int16_t kShotImpact = 0;
inline constexpr int16_t kShotBigCloud = -1;
inline constexpr int16_t kShotSmallCloud = -2;  // the second small cloud
inline constexpr int16_t kShotFree = -3;

inline constexpr int kShotSlots = 6;
// At most this many shots of a jet fly or explode at once.
inline constexpr float kMaxShotsAlive = 5;

struct ShotRec {
    int32_t ShotDC = 0;    // the holder the shot is drawn from
    float ShotKind = 0;    // 1 air-to-air missile, 0 air-to-ground bomb
    float ShotDir = 0;     // heading 0..7, taken from the jet at launch
    int16_t ShotState = 0; // above 0 flying, then impact 0, clouds -1 and -2, free -3
    int16_t ShotX = 0;     // top-left of the shot picture; from the impact on, of the mark
    int16_t ShotY = 0;

    bool operator==(const ShotRec&) const = default;
};

// `Arrow` draws only a kind of exactly 1; any other kind is drawn as a bomb.
inline int32_t ShotHolderFor(float ShotKind) { return ShotKind == kMissileShot ? kArrowHolder : kBombHolder; }

inline bool IsMissile(const ShotRec& shot) { return shot.ShotKind == kMissileShot; }

// The slot that a stored number names (rounded, halves to even), or nothing outside 0..5.
std::optional<int> ShotSlot(double value);

}  // namespace vorlan
