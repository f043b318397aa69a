// The saver window's picture holders: every built-in picture laid out in the sheets that
// the drawing reads, with the masks made from the pictures themselves.
#pragma once

#include "platform/surface.h"
#include "world/shot_sheets.h"
#include "world/sprite_sheet.h"

namespace vorlan {

struct PictureHolders {
    Surface Sprite;     // the jet: 8 headings x (frame 0, frame 1, mask)
    Surface Arrow;      // the air-to-air missile, 8 headings over their masks
    Surface Missile;    // the bomb, 8 headings over their masks
    Surface BigEx;      // big fire cloud over its mask
    Surface SmallEx;    // small fire cloud over its mask
    Surface BigCom;     // big blue cloud over its mask
    Surface SmallCom;   // small blue cloud over its mask
    Surface Rip;        // tombstone, drawn with AND: white is transparent
    Surface Spear;      // splash, drawn with XOR: black is transparent
    Surface Bomb;       // crater, drawn with XOR
    Surface Lightning;  // the bolt, drawn with OR
};

// Draws every picture into its holder. Needs a QGuiApplication.
PictureHolders LoadPictureHolders();

// The sizes of the pictures beyond the layouts the drawing reads (world/*_sheet.h).
namespace sheet {

inline constexpr Pixel kJetSeparator = Rgb(128, 0, 0);

// The exhaust flame flickers between the two animation frames.
inline constexpr Pixel kFlameFrame0 = Rgb(150, 10, 0);
inline constexpr Pixel kFlameFrame1 = Rgb(255, 40, 16);

// The jet's shadow: its silhouette moved this far to the lower right, every other pixel.
inline constexpr int kShadowX = 9;
inline constexpr int kShadowY = 9;

inline constexpr int kShotWidth = 8 * kShotCell;
inline constexpr int kShotHeight = 2 * kShotCell;

inline constexpr int kBigCloudWidth = 56;
inline constexpr int kSmallCloudWidth = 42;

inline constexpr int kMarkSize = 60;
inline constexpr int kLightningWidth = 638;
inline constexpr int kLightningHeight = 389;

}  // namespace sheet

}  // namespace vorlan
