// Layout of the jet sheet `Sprite`: 8 columns (one per heading) by 3 rows
// (animation frame 0, frame 1, mask) of 200 x 200 cells on a 201-pixel pitch.
#pragma once

namespace vorlan {

inline constexpr int kJetCell = 200;
inline constexpr int kSheetPitch = 201;
inline constexpr int kMaskRowY = 2 * kSheetPitch;  // 402
inline constexpr int kSpriteSheetWidth = 8 * kSheetPitch - 1;   // 1607
inline constexpr int kSpriteSheetHeight = 3 * kSheetPitch - 1;  // 602

inline constexpr int SpriteColumnX(int heading) { return heading * kSheetPitch; }
inline constexpr int SpriteFrameY(int animFrame) { return animFrame * kSheetPitch; }

}  // namespace vorlan
