// The attract's two panels of the linked cabinets' players: the coin boast (players at the continue stage, with their
// coins) and the welcome (players in a versus game, with their wins and stars over a picture chosen by the stars).
// Each is a screen with up to three cars seen through a moving camera, a main movie with their pictures and a front
// movie with texts and logos, and a background with the counts and the aura colours. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/File/File.h"

namespace Sys::Device {
class GameInput;
}

namespace attract {

/// The screen's log lines, each whole with its class name; the counts and states that they print follow the names.
struct PlayersLogs {
    // The front: its texts, and its cars by the step and the cars' state.
    const char* buildPlayerCount;
    const char* createPlayerCount;
    const char* createAlready;
    const char* createRemoving;
    const char* createShown;
    const char* createUnknown;
    const char* createEndNone;
    const char* createEndRemoving;
    const char* createEndShown;
    const char* createEndUnknown;
    const char* createEndNoPlayer;
    const char* createEndNoLogo;
    const char* createEndNoPicture;
    const char* createEndPlayerCount;
    const char* removeNone;
    const char* removeCreating;
    const char* removeAlready;
    const char* removeUnknown;
    const char* removeEndNone;
    const char* removeEndCreating;
    const char* removeEndUnknown;
    // The background, which has a class name of its own.
    const char* backgroundCreate;
    const char* backgroundRelease;
    const char* backgroundCreatePlayerCount;
    const char* backgroundNoPlayer;
    const char* backgroundNoAura;
    const char* backgroundPlayerCount;
};

/// What tells the two panels apart.
struct PlayersStyle {
    const char* name;  ///< The screen's name in the warning for a mode that it does not know.
    PlayersLogs logs;
    int playerKind;                     ///< A MenuAttractInfo::PlayerScreen.
    std::array<const char*, 3> movies;  ///< For one, two and three players; "_FRONT" and "_BG" follow.
    int modeName;                       ///< The background's heading message.
    bool wins;                          ///< The front shows the consecutive wins.
    bool stars;                         ///< The background shows stars and pictures, else coins.
    bool logsMissingPlayers;            ///< The screen's car set-up names each cabinet without a player.
};

extern const PlayersStyle kCoinBoastStyle;
extern const PlayersStyle kWelcomeStyle;

/// The movie of a player count: any count but 2 and 3 takes the one-player movie.
const char* PlayersMovie(const PlayersStyle& style, int players);
/// The welcome background's picture file for a star count; empty below 1000 stars.
std::string WelcomeBackgroundFile(int stars);

}  // namespace attract

class MenuLayoutPlayersBase : public LayoutScreen {
public:
    static constexpr int kSlots = 3;  ///< The movies have three.
    static constexpr int kCabinets = 4;
    static constexpr const char* kMotion = "Flash/MOTION/AroundCam01.MED";

    ~MenuLayoutPlayersBase() override;

    /// The movies of the player count, not drawn. Until the first Create their in and out have ended.
    void Create() override;
    void In();
    void Out();
    bool IsInEnd() const { return !m_bCreated || (m_main.IsInEnd() && m_front.IsInEnd()); }
    bool IsOutEnd() const { return !m_bCreated || (m_main.IsOutEnd() && m_front.IsOutEnd()); }
    /// Once asked, the screen counts as never created, and the next answer is false.
    bool IsRemoving() const override;
    // The two movies lie in different layers.
    void DrawMain() { m_main.Draw(); }
    void DrawFront() { m_front.Draw(); }
    void Go(int mode) { m_steps.Go(static_cast<attract::PanelMode>(mode)); }

    void Reset();
    void Build();
    bool IsCreateEnd();
    bool IsRemoveEnd();

    int GetCarState() const { return m_CarState; }
    int GetPlayNum() const { return m_PlayNum; }
    FlashCommonInOut& GetMainMovie() { return m_main; }
    FlashCommonInOut& GetFrontMovie() { return m_front; }

protected:
    explicit MenuLayoutPlayersBase(const attract::PlayersStyle& style);

private:
    using Steps = StepRunner<MenuLayoutPlayersBase, attract::PanelMode>;
    static const Steps::Row kStepRows[];

    /// The cars and their pictures, then the step.
    void OnUpdate() override;
    void ModeStart() { Go(attract::kModeIdle); }
    void ModeEnd();
    void ModeIdle() {}
    void ModeCreate();
    void ModeRemove();
    void ModeDisp() {}
    void SetCarTexture(int slot);
    /// The listed players' logos and auras, and both movies shown.
    void ShowPlayerCars();
    std::string CarPicture(int slot) const;
    /// The listed players, in cabinet order, the first three.
    std::array<int, kCabinets> ListedCabinets(int& count) const;

    const attract::PlayersStyle& m_style;
    Steps m_steps;
    int m_CarState = 0;
    std::array<Mode::MenuCarUtilEx, kCabinets> m_cars;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    mutable bool m_bCreated = false;  ///< Cleared by the first IsRemoving after a Create.
    int m_niCarCountdown = -1;
    std::uint8_t m_PlayNum = 0;
    Mode::MenuStrUtil m_text;
    FlashCommonInOut m_main;
    FlashCommonInOut m_front;
};

/// The background is drawn once into a texture of the screen's size, after its in-animation, and then shown as that
/// picture. Where no such texture can be made, it draws its movie itself.
class MenuLayoutPlayersBGBase {
public:
    static constexpr int kBackgroundBank = 90;
    static constexpr std::uint32_t kFirstBackground = 0x764FFE00;  ///< Two for each slot.
    static constexpr std::uint32_t kRenderTexture = 0x764FFFFF;
    static constexpr int kNoRenderTexture = -1;

    virtual ~MenuLayoutPlayersBGBase();

    void Create();
    bool IsLoading();
    /// One step a call; true once the background is ready to be drawn.
    bool IsBuildEnd();
    bool Hide();
    void CallRelease();
    bool IsRemoving();
    void Update() { m_movie.Update(); }
    void Draw();

    bool IsRendered() const { return m_bRendered; }
    /// kRenderTexture while the picture's texture exists, else kNoRenderTexture.
    int GetRenderTexture() const { return m_niRenderTexture; }
    FlashCommonInOut& GetMovie() { return m_movie; }

protected:
    explicit MenuLayoutPlayersBGBase(const attract::PlayersStyle& style);

private:
    void Build();
    void CreateRenderTexture();
    void RenderMovie();
    void ReleaseRenderTexture();

    const attract::PlayersStyle& m_style;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    bool m_bCreated = false;
    std::uint8_t m_PlayNum = 0;
    int m_niBuildStep = 0;
    int m_niRenderTexture = kNoRenderTexture;
    bool m_bRendered = false;
    bool m_bHasPicture = false;  ///< The texture was made and drawn; otherwise the movie draws itself.
    int m_niWidth = 0;           ///< Of the texture, in pixels.
    int m_niHeight = 0;
    std::array<Sys::File::Handle, MenuLayoutPlayersBase::kCabinets> m_files;
    std::array<bool, MenuLayoutPlayersBase::kCabinets> m_loading{};
    FlashCommonInOut m_movie;
};

class MenuLayoutCoinJiman final : public MenuLayoutPlayersBase {
public:
    MenuLayoutCoinJiman() : MenuLayoutPlayersBase(attract::kCoinBoastStyle) {}
};

class MenuLayoutCoinJimanBG final : public MenuLayoutPlayersBGBase {
public:
    MenuLayoutCoinJimanBG() : MenuLayoutPlayersBGBase(attract::kCoinBoastStyle) {}
};

class MenuLayoutWelcomIntrusion final : public MenuLayoutPlayersBase {
public:
    MenuLayoutWelcomIntrusion() : MenuLayoutPlayersBase(attract::kWelcomeStyle) {}
};

class MenuLayoutWelcomIntrusionBG final : public MenuLayoutPlayersBGBase {
public:
    MenuLayoutWelcomIntrusionBG() : MenuLayoutPlayersBGBase(attract::kWelcomeStyle) {}
};
