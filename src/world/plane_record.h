// `PlaneRecord`: one jet as it travels between partners, 81 bytes, each
// character one byte 0..255.
//
//  offset  bytes  field
//   0       1     jet index in the sender's `Planes`
//   1, 4    3+3   X, Y                                  (CompressedInt)
//   7..11   1 each dir, AnimFrame, NextShot, ShotNum, IsDead
//  12, 15   3+3   Killed, Hit                           (CompressedInt)
//  18..26   3 each the owner's deaths, kills, computer kills (CompressedInt)
//  27 + 9i  9     shot slot i = 0..5: ShotKind, ShotDir, ShotState + 10 (a byte
//                 each), ShotX, ShotY (CompressedInt)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "world/shot.h"

namespace vorlan {

inline constexpr size_t kPlaneRecordSize = 81;

// A shot's state travels with this added, so a free slot (-3) is a byte of 7.
inline constexpr int kShotStateBias = 10;

// The fields of a record. The shots' `ShotDC` does not travel: it stays 0 here
// and the receiver takes it from the kind.
struct PlaneRecord {
    float Index = 0;
    int16_t X = 0;
    int16_t Y = 0;
    float dir = 0;
    float AnimFrame = 0;
    float NextShot = 0;
    float ShotNum = 0;
    float IsDead = 0;
    int16_t Killed = 0;
    int16_t Hit = 0;
    // The statistics of the player who drives the jet.
    int16_t OwnerDeaths = 0;
    int16_t OwnerKills = 0;
    int16_t OwnerCKills = 0;
    std::array<ShotRec, kShotSlots> Shots{};

    bool operator==(const PlaneRecord&) const = default;
};

// The 81 bytes of a record. A one-byte field is rounded (halves to even) and
// kept within 0..255, so a value the byte cannot carry goes out as the nearest
// one it can; NaN goes out as 0.
std::string WritePlaneRecord(const PlaneRecord& record);

// The record that `bytes` hold, or nothing when they hold none that a partner
// could have sent: fewer than 81 bytes, a jet index beyond 9, a heading beyond
// 7, a frame other than 0 or 1, a shot slot or count beyond 5, a shot count
// other than the number of shots alive, a shot kind other than 0 or 1, a shot
// state below free, or a `CompressedInt` that `CompressInt` never writes.
// Bytes after the 81st are not read.
std::optional<PlaneRecord> ReadPlaneRecord(std::string_view bytes);

}  // namespace vorlan
