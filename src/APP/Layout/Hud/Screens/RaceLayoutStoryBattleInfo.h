// In a story race, one plate per rival of the episode (three at most): face, name and maker logo, a status (racing,
// not in this race, dropped out, back again), and the live distance to the player with its sign. It keeps for the
// story console which rivals are present and special, and writes the race library's enable flags into the story
// record each step. Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Hud/Screens/RacePicture.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutStoryBattleInfo final : public LayoutScreen {
public:
    static constexpr int kMaxRivals = 3;
    static constexpr std::uint32_t kFirstFaceTexture = 0x764FFFFD;  ///< Rival n's face is this + n, in bank 93.

    RaceLayoutStoryBattleInfo() { AddMovie(m_Flash); }

    /// Also starts loading the rivals' faces.
    void Create() override;
    void UpdateFlash() { UpdateMovies(); }
    void SetSEEnable(bool enable) { m_Flash.SetSEEnable(enable); }
    void Draw() override;

    /// Whether rivals 0, 1 and 2 take part. Ignored once given, until the console clears m_bInfoSet.
    void SetRivalInfo(bool present0, bool present1, bool present2);
    /// `infoGiven`: the console has given the rival information; without it nothing is done.
    void Update(bool infoGiven);
    void RemoveRival(int rival);
    void ReturnRival(int rival);

    int GetRivalNum() const { return m_nRivalNum; }
    int GetRivalNo(int rival) const;
    bool IsRivalSpecial(int rival) const;
    bool IsRivalPresent(int rival) const;

    /// The name message of rival `rival` of an episode; 0 for a rival without a name.
    static int GetRivalNameMessage(int episode, int rival);

    // The console clears these itself before it gives the rival information again.
    bool m_bShow = false;
    bool m_bInfoSet = false;

private:
    enum Status : int { kRacing = 0, kNoRival = 1, kReturned = 2, kDroppedOut = 3 };

    struct Rival {
        std::string name;  ///< At most 51 bytes.
        int number = 0;
        float gap = 0.0f;  ///< Metres; positive while the player is ahead.
        bool special = false;
        bool present = false;
    };

    bool IsLoadingFiles() override { return m_Faces.IsLoading(); }
    bool UpdateRaceData();
    void SetDispOrder();
    void SetRivalStatus();
    void SetRivalPlates();
    void WriteGaps();
    void SetStatus(int position, int status);

    FlashCommonInOut m_Flash;
    rk::SRaceStatus m_RaceStatus;
    int m_nRivalNum = 0;
    std::array<Rival, kMaxRivals> m_Rivals{};
    std::array<int, kMaxRivals> m_DisplayRival{-1, -1, -1};  ///< By display position: the rival shown, or -1.
    RacePicture m_Faces;
};
