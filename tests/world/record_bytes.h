// Jet records written out by hand, byte by byte, and all that a test compares of a jet.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "world/plane.h"

namespace vorlan::testing {

inline std::string Bytes(std::initializer_list<int> codes) {
    std::string bytes;
    for (int code : codes) bytes += static_cast<char>(static_cast<unsigned char>(code));
    return bytes;
}

// The codes of a text, so a failing comparison lists them.
inline std::vector<int> Codes(const std::string& bytes) {
    std::vector<int> codes;
    for (char c : bytes) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

inline std::string Concat(std::initializer_list<std::string> parts) {
    std::string all;
    for (const std::string& part : parts) all += part;
    return all;
}

// A slot no shot has used: kind 0, heading 0, free (7), at (0, 0).
inline std::string UnusedSlotBytes() { return Bytes({0, 0, 7, 1, 0, 0, 1, 0, 0}); }

// Everything a jet holds that anyone can see.
struct JetState {
    int16_t X, Y;
    float dir, ShotNum, IsDead, IsDeadLag;
    int16_t Killed, Hit, CHit;
    float UserID, AnimFrame;
    int16_t SpriteX, SpriteY, MaskY;
    float NextShot;
    std::array<ShotRec, kShotSlots> Shots;

    bool operator==(const JetState&) const = default;
};

inline JetState StateOf(const Plane& jet) {
    return {jet.X, jet.Y, jet.dir, jet.ShotNum, jet.IsDead, jet.IsDeadLag,
            jet.Killed, jet.Hit, jet.CHit,
            jet.UserID, jet.GetAnimFrame(),
            jet.GetSpriteX(), jet.GetSpriteY(), jet.GetMaskY(),
            jet.GetNextShot(), jet.GetShots()};
}

}  // namespace vorlan::testing
