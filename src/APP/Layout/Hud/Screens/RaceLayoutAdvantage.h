// In a ghost-competition race: how far the player is ahead of or behind the target, and how far the goal still is.
// At the goal it keeps the final gap, which the target console hands to the result screen as the race's advantage.
// It reads whichever of the race library's battle and target queries answers. Main thread only.
#pragma once

#include <array>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutAdvantage final : public LayoutScreen {
public:
    RaceLayoutAdvantage() { AddMovie(m_Flash); }

    void Create() override;
    void UpdateFlash() { UpdateMovies(); }
    FlashCommonInOut& GetFlash() { return m_Flash; }

    /// With flag 0 the gap to the target, in millimetres; 0 for any other flag.
    float GetResultAdvantage(int flag) const;

private:
    enum Kind : int { kBattle, kTarget };

    /// The race step of Update, once a frame during the race, before the movie's.
    void OnStep() override;
    bool UpdateRaceData(const rk::SRaceStatus& status);
    void WriteValues(int restMetres, float gap);

    FlashCommonInOut m_Flash;
    int m_nKind = kBattle;
    int m_nInfo = 0;
    int m_nRivalNum = 0;
    std::array<float, 3> m_fRivalRest{};
    std::array<float, 3> m_fGap{};  ///< Millimetres; positive while the player is ahead.
    std::array<bool, 3> m_bFreeze{};
    bool m_bFinished = false;
    float m_fRestShown = 0.0f;  ///< Metres, as shown.
    int m_nRestBlock = 0;       ///< Where in its 100-metre block the distance was at the last step.
};
