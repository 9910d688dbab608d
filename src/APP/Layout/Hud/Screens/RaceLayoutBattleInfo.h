// In versus and target races, one plate per rival: present or not, name, title, car and maker logo, seat colour, and
// the live distance to the player with its sign. The names come from the cabinet link, the target, or the developers'
// battle test data when the race has no rivals; the distances from the race library. Main thread only.
#pragma once

#include <array>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutBattleInfo final : public LayoutScreen {
public:
    static constexpr int kMaxRivals = 3;

    RaceLayoutBattleInfo() { AddMovie(m_Flash); }

    void Create() override;
    void UpdateFlash() { UpdateMovies(); }
    bool IsSEEnable() const { return m_Flash.IsSEEnable(); }
    void SetSEEnable(bool enable) { m_Flash.SetSEEnable(enable); }
    void Draw() override;

    /// The rivals' texts, once the race is ready.
    void SetPlates();

private:
    enum Kind : int { kBattle, kTarget };

    /// The race step of Update, once a frame during the race, before the movie's.
    void OnStep() override;
    void SetRivalPlates(int rivals);
    bool UpdateRaceData();
    void SetRivalStatus(int rivals);
    void WriteGaps(int rivals, bool testData);
    void SetCarLogo(int rival);
    /// The pcb ids of the linked cabinets that race against this one, in rising order.
    static std::array<int, kMaxRivals> GetLinkedRivals(int& count);

    FlashCommonInOut m_Flash;
    rk::SRaceStatus m_RaceStatus;
    int m_nKind = kBattle;
    int m_nInfo = 0;
    int m_nRivalNum = 0;
    std::array<float, kMaxRivals> m_fGap{};  ///< Metres; positive while the player is ahead.
    bool m_bShow = false;
};
