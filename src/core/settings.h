// The settings record: every tunable value of the saver, under its registry name.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vorlan {

// An array indexed by owner code: -1 is this machine, 0..8 are the partners.
template <typename T>
class ByOwner {
public:
    static constexpr int kFirst = -1;
    static constexpr int kLast = 8;

    T& operator[](int owner) { return slots_.at(Slot(owner)); }
    const T& operator[](int owner) const { return slots_.at(Slot(owner)); }
    bool operator==(const ByOwner&) const = default;

private:
    static size_t Slot(int owner) {
        if (owner < kFirst || owner > kLast) throw std::out_of_range("owner code outside -1..8");
        return static_cast<size_t>(owner - kFirst);
    }
    std::array<T, kLast - kFirst + 1> slots_{};
};

struct Settings {
    float PlaneNum = 0;
    float TimeInt = 0;
    float PlaneDist = 0;
    int16_t EventInt = 0;
    float BkWavEna = 0;
    float ThWavEna = 0;
    float EnaTh = 0;
    float Step = 0;
    int16_t ShootLength = 0;
    int16_t ShootSpeed = 0;
    int16_t ShootProb = 0;
    float DisplayStat = 0;
    float ShootUponContact = 0;
    float HitValue = 0;
    float KillValue = 0;
    int16_t HitPenalty = 0;
    float EnaShot = 0;
    float ExWavEna = 0;
    float AG2AApro = 0;
    std::array<float, 4> EventProbs{};
    ByOwner<std::string> IPname;
    ByOwner<float> CommEna;
    std::string BKWav;
    std::string ThunderWav;
    std::string ExplodWav;

    // The stored digit strings, kept while loading and saving.
    std::string EventProbsStr;
    std::string CommEnaStr;

    // Not stored by the saver.
    float ScreenSaveUsePassword = 0;
    std::string SeqFileName;

    bool operator==(const Settings&) const = default;
};

// Every setting at its default.
void SetDefaults(Settings& settings);

}  // namespace vorlan
