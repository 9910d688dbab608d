// The introductions before a race: the versus race presents every cabinet's player on a plate, the target race the
// player and the ghost side by side; the cars drive through a recorded flight meanwhile, and a white fade leads into
// the count-down. The console owns the screen: Create and UpdateFlash when the race display starts, IsLoading while
// loading, Update and IsEnd every frame, DrawBG and DrawPlate in its draw passes, Remove at the end. Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Hud/RaceCarMotion.h"
#include "APP/Layout/Hud/Screens/RacePicture.h"

class RaceLayoutBattleIntroduction final : public LayoutScreen {
public:
    static constexpr int kCabinetCount = 4;
    static constexpr std::uint32_t kEnvMapTexture = 0x764FFFFE;

    /// One cabinet's player as the plates show them.
    struct PlayerRecord {
        std::string name;  ///< At most 15 bytes, like the title at 27 and the team at 24.
        std::string title;
        std::uint32_t titleId = 0;
        int carId = 0;
        int level = 0;
        int tunePower = 0;
        int tuneHandling = 0;
        bool valid = false;
        std::string teamName;
    };

    RaceLayoutBattleIntroduction();
    ~RaceLayoutBattleIntroduction() override;

    void Create() override;
    /// The movies, then the recorded flight.
    void Remove() override;
    void UpdateFlash() { UpdateMovies(); }
    bool IsRemoving() const override { return IsEveryMovieRemoving(); }
    /// The plates first, then the backgrounds, the flight and the environment map.
    bool IsLoading() override;
    /// The race step; it ends with the backgrounds' movie steps and the plates', while they are shown.
    void Update() override;
    void DrawBG();
    void DrawPlate();
    void SetSEEnable(bool enable);
    bool IsEnd() const override { return m_Phase.Is(kCleanUp); }

    const std::array<PlayerRecord, kCabinetCount>& GetPlayers() const { return m_Players; }

private:
    enum Phase : int { kWait, kIn, kPlatesOut, kVersus, kWhite, kStopped, kCleanUp };

    void In();
    void SetPlayerInfo(int ownCabinet);
    void SetAllBattleInfo();
    bool IsLinkHeld() const;
    /// The cabinets have caught up with each other. The link waits only in its sync states; in the race's own state it
    /// waits for the race's end, which must not hold the introduction.
    static bool IsLinkInStep();

    FlashCommonInOut m_Flash;  ///< The plates.
    FlashCommonInOut m_FlashBG;
    FlashCommonInOut m_FlashVSBG;
    FlashCommonInOut* m_pPlate = nullptr;
    std::array<PlayerRecord, kCabinetCount> m_Players{};
    bool m_bShow = false;
    RacePhase m_Phase;
    RaceCarMotion m_Motion;
    bool m_bMotionHeld = false;
    RacePicture m_EnvMap;
    int m_nRivalNum = 0;
};

class RaceLayoutTargetIntroduction final : public LayoutScreen {
public:
    static constexpr std::uint32_t kEnvMapTexture = 0x764FFFFA;
    static constexpr std::uint32_t kPlayerRegionTexture = 0x764FFFFB;
    static constexpr std::uint32_t kOpponentRegionTexture = 0x764FFFFD;

    RaceLayoutTargetIntroduction();
    ~RaceLayoutTargetIntroduction() override;

    void Create() override;
    /// The movies, then the recorded flight.
    void Remove() override;
    void UpdateFlash() { UpdateMovies(); }
    bool IsRemoving() const override { return IsEveryMovieRemoving(); }
    /// The competition's resources first, then the plates, the background, the flight and the region and map pictures.
    bool IsLoading() override;
    void DrawBG();
    void DrawPlate();
    void SetSEEnable(bool enable);
    bool IsEnd() const override;
    /// When the console leaves the race: the competition's pictures.
    void ReleaseCompetition();

    /// The prize of a challenge race: 1 doubled dress-up points, 2 a number plate, 3 a sticker; 0 for none.
    static int GetItemAcquistionCompetitionType();

private:
    enum Phase : int { kWait, kIn, kPlatesOut, kVersus, kWhite, kStopped, kCleanUp };

    /// The race step of Update, once a frame, before the movies' (the background's first).
    void OnStep() override;
    void In();
    void SetPlates();
    void SetRegionImage(int plate);
    static std::string RegionPicturePath(const char* prefix, int number);

    FlashCommonInOut m_Flash;
    FlashCommonInOut m_FlashVSBG;
    bool m_bShow = false;
    RacePhase m_Phase;
    RaceCarMotion m_Motion;
    RacePicture m_PlayerRegion;
    RacePicture m_OpponentRegion;
    RacePicture m_EnvMap;
    bool m_bCompetition = false;
    int m_nCompetitionId = -1;
};
