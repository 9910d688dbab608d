// The time-attack race's timing panel: the running time; the national, car-model and own bests; and for each section
// its time and its gain or loss against the player's best section, with the running sum of the differences and a
// 3-second pop-up with a sound at each section's end. Times are kept in seconds and written in milliseconds. Main
// thread only.
#pragma once

#include <array>

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Hud/RaceLayoutFrame.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutTimeAttackTime : public RaceLayoutFrame {
public:
    static constexpr int kMaxSections = 7;

    /// How a section compares with the player's best.
    enum Kind : int { kEven = 0, kFaster = 1, kSlower = 2 };

    struct SectionResult {
        int kind = kEven;
        float time = 0.0f;        ///< Seconds.
        float difference = 0.0f;  ///< Seconds, never negative.
    };

    RaceLayoutTimeAttackTime();
    virtual ~RaceLayoutTimeAttackTime();

    void Create();
    void Update();
    void Draw();

    /// Compares a section's time with a best one, which 0 or less, or 1000 s or more, says is none.
    static SectionResult Compare(float best, float time);

    const SectionResult& GetSectionResult(int section) const { return m_results[section]; }
    int GetCurrentSection() const { return m_niCurrent; }
    int GetSectionLimit() const { return m_niLimit; }

private:
    enum Best : int { kNationalBest, kModelBest, kOwnBest, kOwnSection1, kCurrentRaceTime = kOwnSection1 + 7 };

    void WriteInitial();
    void StepSections();
    void ShowPopUp(const SectionResult& result);
    void WriteSection(int section, bool details);

    int m_niCurrent = 0;
    int m_niPrevious = 0;
    int m_niLimit = 4;
    rk::STimeAttackSections m_sections;
    rk::SRaceStatus m_status;
    std::array<float, kCurrentRaceTime + 1> m_best{};  ///< Seconds.
    std::array<SectionResult, kMaxSections> m_results{};
    int m_bNoData = 0;
    RacePhase m_popUp;
    int m_bShow = 0;
};
