// The sub-mode after a target battle's race ("FM_TARGET_END"): one after the other, and only where the race earned
// them, the competition's braking mini-game, the dress-up parts won, a custom colour, the number-plate frame and the
// region map, a grabbed crown, the stars won and a team sticker taken from the opponent. Only the mini-game writes
// results; the rest was written by the race. Main thread only.
//
//     TargetMenuEnd end{&commonMenu, &script};
//     end.init(); end.wait(); ...ctrl() until it answers kSubModeFinished...
//     end.setEnd(); ...ctrl() and IsEnd() until true; end.term();
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "APP/Game/PlayState/Records/TargetInfo.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/DressUp/MenuLayoutTargetDressUp.h"
#include "APP/Layout/DressUp/MenuLayoutTargetDressUpNF.h"
#include "APP/Layout/DressUp/MenuLayoutTargetDressUpWS.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Mode/Base/Base.h"

class LayoutScript;

namespace Sys::Device {
class GameInput;
}

namespace Mode {

class MenuDComMenu;

class TargetMenuEnd final : public Base {
public:
    enum State : int { kSetUp = 0, kScreens = 1, kFinishing = 2 };

    /// The result screens, in their order.
    enum Screen : int {
        kNameFrame = 0,
        kParts = 1,
        kCustomColor = 2,
        kNumberPlate = 3,
        kRegionMap = 4,
        kCrown = 5,
        kCoin = 6,
        kTeamSticker = 7,
        kLastFrame = 8,
        kDone = 10,
        kNothing = 100,  ///< Nothing was earned.
    };

    // The steps of each screen. A screen begins at its step 0.
    enum class NameFrameStep : int {
        Load = 0,
        Show = 1,  ///< The mini-game comes in.
        Play = 2,
        ShowPlate = 3,
        Read = 4,  ///< The plate earned, until the pedal or its time.
        WaitOut = 5,
        Release = 6,
        Leave = 7,
    };
    enum class DressUpStep : int {
        Start = 0,
        Load = 1,
        Run = 2,
        Wait = 3,  ///< Until the screen has finished; then it is removed.
        Settle = 4,
        SecondSettle = 5,  ///< The last step of the parts.
        ThirdSettle = 6,   ///< The last step of the number plate and the region map.
    };
    enum class CustomColorStep : int { Load = 0, Wait = 1, Done = 2 };
    enum class CrownStep : int { Create = 0, Show = 1, Pause = 2, Picture = 3, Wait = 4, Leave = 5 };
    enum class CoinStep : int { Create = 0, Show = 1, Picture = 2, Close = 3, Wait = 4, CoverOut = 5, WaitCover = 6 };
    enum class StickerStep : int { Create = 0, Show = 1, Watch = 2, Close = 3, Wait = 4, Leave = 5 };

    static constexpr int kFlagCount = 8;
    static constexpr int kDrawLayer = 7;
    static constexpr int kLoadingBank = 92;
    static constexpr int kFinishFrames = 5;
    static constexpr int kWaitFrames = 5;  ///< The pause after the crown, star and sticker screens, less one.
    static constexpr int kPlateFrames = 300;
    static constexpr int kStickerFrames = 600;
    static constexpr int kMotionFrame = 20;
    static constexpr int kStandardCar = 18;  ///< Race slot 0's car when it has none.
    static constexpr int kAwardPlates = 4;
    static constexpr int kStickerPlaces = 10;
    static constexpr int kPatterns = 8;  ///< Rows of the prize-zone table.
    static constexpr int kMaxPlate = 32;
    static constexpr int kStickerFont = 3;

    static constexpr const char* kLoadingMovie = "MENU_D/B051/B051_TXLOADING_00";
    static constexpr const char* kMiniGameMovie = "MENU_D/B074/B074_04_03_RACE00";
    static constexpr const char* kPlateMovie = "MENU_D/B074/B074_04_02_GETPARTS00";
    static constexpr const char* kCrownMovie = "MENU_D/B071/B071_16_GETCROWN00";
    static constexpr const char* kCoinMovie = "MENU_D/B071/B071_18_GETCOIN00";
    static constexpr const char* kStickerMovie = "MENU_D/B071/B071_21_GETSTICKER00";
    static constexpr const char* kCustomColorScript = "customcolor_car2";
    static constexpr const char* kCameraMotion = "Flash/MOTION/TuningRotationHeight02.MED";

    /// The widths of the prize zones (zone 3, 2 and 1) of each course pattern of the mini-game.
    struct PrizeZones {
        int zone03;
        int zone02;
        int zone01;
    };
    static constexpr std::array<PrizeZones, kPatterns> kPrizeZones = {{
        {184, 152, 72},
        {144, 120, 120},
        {352, 32, 32},
        {168, 64, 176},
        {112, 112, 112},
        {184, 184, 56},
        {112, 208, 80},
        {256, 40, 112},
    }};

    /// Where the opponent's team stands in the sticker list, and what the screen says of it.
    struct StickerPlaces {
        int entry = -1;  ///< The entry or free place of the opponent's team; -1 for none.
        bool found = false;
        bool full = false;
        std::string plateStates;  ///< "place:empty:mark," for the ten places.
    };

    TargetMenuEnd(MenuDComMenu* host, LayoutScript* script);
    ~TargetMenuEnd() override;

    bool wait() override { return true; }
    ModeId ctrl() override;
    void setEnd() override { m_bEndRequest = true; }
    bool IsEnd() override;

    /// The pattern's row of the prize-zone table; a pattern that the table lacks is pattern 0.
    static PrizeZones GetPrizeZones(int pattern);
    /// The award plate that a plate number earns, 0 when the number or the plate is none.
    static int GetEarnedPlate(const std::array<int, kAwardPlates>& awards, int plateNumber);
    /// The sticker list's opponent place, fullness and plate states.
    static StickerPlaces FindStickerPlaces(const TargetInfo& target, std::uint32_t opponentTeam);

    int GetState() const { return m_niMode; }
    int GetScreen() const { return m_s_mode; }
    int GetStep() const { return m_niStep; }
    bool IsShown(Screen screen) const { return screen >= 0 && screen < kFlagCount && m_flags[screen]; }
    FlashCommonInOut& GetMiniGameMovie() { return m_miniGame; }
    FlashCommonInOut& GetPlateMovie() { return m_plate; }
    FlashCommonInOut& GetCrownMovie() { return m_crown; }
    FlashCommonInOut& GetCoinMovie() { return m_coin; }
    FlashCommonInOut& GetStickerMovie() { return m_sticker; }
    FlashCommonInOut& GetLoadingMovie() { return m_loading; }
    const MenuLayoutTargetDressUp& GetDressUp() const { return m_dressUp; }

private:
    void Draw();
    void SetUp();
    void RunScreen();
    void Finish();
    void NextScreen(int screen);
    void FirstOf(std::initializer_list<int> screens, int otherwise);
    bool IsAccelPressed() const;
    bool IsCarPictureReady() const;
    void ShowAura(FlashCommonInOut& movie);
    /// The crown and star screens: their movie and the car's picture are in.
    bool IsCarScreenReady(FlashCommonInOut& movie) const;
    /// True once their movie has gone out: the pause begins.
    bool CloseCarScreen(FlashCommonInOut& movie);
    /// The pause of the crown, star and sticker screens counts down; true once it is over.
    bool CountWait();
    /// The star screen's maker logo of the player's car.
    void SetCoinLogo();
    void SetCarPicture(FlashCommonInOut& movie);

    void ScreenNameFrame();
    template <typename DressUpScreen>
    void ScreenDressUp(DressUpScreen& screen, DressUpStep lastStep);
    void ScreenCustomColor();
    void ScreenCrown();
    void ScreenCoin();
    void ScreenTeamSticker();

    std::array<int, kAwardPlates> AwardPlates() const;
    void StoreMiniGameResult();
    void FillPlateMovie(int plateNumber, int plate);
    void FillStickerMovie();

    int m_niMode = kSetUp;
    int m_s_mode = kNameFrame;
    int m_niWait = 0;
    int m_niStep = 0;
    MenuDComMenu* m_pHost;
    LayoutScript* m_pScript;
    MenuLayoutTargetDressUp m_dressUp;
    MenuLayoutTargetDressUpNF m_numberPlate;
    MenuLayoutTargetDressUpWS m_regionMap;
    FlashCommonInOut m_coin{kCoinMovie};
    FlashCommonInOut m_crown{kCrownMovie};
    FlashCommonInOut m_loading{kLoadingMovie};
    FlashCommonInOut m_miniGame{kMiniGameMovie};
    FlashCommonInOut m_plate{kPlateMovie};
    FlashCommonInOut m_sticker{kStickerMovie};
    MenuCarUtilEx m_carUtil;
    std::array<bool, kFlagCount> m_flags{};
    bool m_bEndRequest = false;
    bool m_bEndReady = false;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niTimer = 0;
    bool m_bViewBlinking = false;
};

}  // namespace Mode
