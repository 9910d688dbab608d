// The result of a time-attack run: total and section times, the top speed, the nationwide, model and personal bests,
// and whether the run set a record and where it enters the rankings. Showing it writes the run into the player's
// time-attack record. The pedal closes it once its animations have played; otherwise it closes after 30 s. The
// time-attack console starts it when the finish message has left. Main thread only.
#pragma once

#include <memory>

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "Vorna/Interface/rkRecords.h"

namespace Sys::Device {
class GameInput;
}

class RaceLayoutTimeAttackResult final : public LayoutScreen {
public:
    static constexpr int kNotRanked = 100;

    RaceLayoutTimeAttackResult();
    ~RaceLayoutTimeAttackResult() override;

    void Create() override;
    void UpdateFlash() { UpdateMovies(); }
    void In() { m_Flash.In(); }
    void Out() { m_Flash.Out(); }

    /// `finishOutEnded` once the finish message has played its exit.
    void Update(bool finishOutEnded);
    void Draw() override;
    bool IsOutEnd() const { return m_bShow && m_Flash.IsOutEnd(); }

    /// The highest meter speed of the current run, km/h.
    static float GetTopSpeed();

private:
    enum Phase : int { kWait, kShown, kExit };

    void Show();
    void CheckBestTimeUpdate();
    void WriteMessageValues();
    void WriteTimeValues();
    void SetTimeAttackRecord();

    std::shared_ptr<Sys::Device::GameInput> m_pGameInput;
    FlashCommonInOut m_Flash;
    rk::SPlayResult m_PlayResult;
    rk::STimeAttackSections m_Sections;
    bool m_bShow = false;
    int m_nCourse = 0;
    int m_nModel = 0;
    float m_fNationalBest = 0.0f;  ///< Seconds, like the next two.
    float m_fModelBest = 0.0f;
    float m_fSelfBest = 0.0f;
    int m_nNationalRank = kNotRanked;
    int m_nModelRank = kNotRanked;
    bool m_bUpdateMyBest = false;
    RacePhase m_Phase;
};
