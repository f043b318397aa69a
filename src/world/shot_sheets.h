// Layouts of the shot, cloud and mark pictures, as the drawing reads them.
#pragma once

namespace vorlan {

// `Arrow` and `Missile`: eight 15 x 15 cells side by side, one per heading,
// the pictures in rows 0..14 and their masks in rows 15..29.
inline constexpr int kShotCell = 15;
inline constexpr int kShotMaskY = kShotCell;

inline constexpr int ShotColumnX(int heading) { return heading * kShotCell; }

// `BigEx` and `BigCom`: the picture in rows 0..64, one row between, the mask from row 66.
inline constexpr int kBigCloudRows = 65;
inline constexpr int kBigCloudMaskY = 66;

// `SmallEx` and `SmallCom`: the picture in rows 0..48, one row between, the mask from row 50.
inline constexpr int kSmallCloudRows = 49;
inline constexpr int kSmallCloudMaskY = 50;

// The tombstone stands this far right of and below the left and top of the jet's cell.
inline constexpr int kTombstoneInset = 60;

}  // namespace vorlan
