// What the modes between plays and the drive menu need of the screens and scenes that are built on top of them. The
// start-up code fills these in before the first mode runs. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>

class FlashCommonInOut;
class LayoutScript;

namespace Mode {

class Base;
class MenuDComMenu;
class MenuNetUtil;

/// A menu screen that a sub-menu drives from its creation to its end.
class FlowScreen {
public:
    virtual ~FlowScreen() = default;

    virtual void Create() = 0;
    virtual bool IsLoading() = 0;
    virtual void Update() = 0;
    virtual bool IsFinished() const = 0;
    virtual void Remove() = 0;
};

/// The screens of the continue and title sub-menus.
struct ScreenLinks {
    static constexpr int kTitleEntries = 7;

    struct ContinueSetup {
        bool hasUser = false;  ///< The play state holds a player's data.
        MenuDComMenu* commonMenu = nullptr;
        LayoutScript* menuScript = nullptr;
        MenuNetUtil* net = nullptr;
        FlashCommonInOut* background = nullptr;
        /// Whether the drive menu's versus menu has been started in this play.
        std::function<bool()> isVersusStarted;
    };

    static ScreenLinks& Get();

    std::function<std::unique_ptr<FlowScreen>(const ContinueSetup& setup)> createContinue;
    std::function<std::unique_ptr<FlowScreen>(MenuDComMenu* commonMenu, std::span<const int, kTitleEntries> entries)>
        createGetTitle;
};

/// The menu cars' scene behind the menus.
struct SceneLinks {
    static SceneLinks& Get();

    // The menu cars' scene, Game::MenuManager. A test of the modes alone puts a scene that does nothing in its place.
    std::function<void()> initializeMenu;
    std::function<void()> finalizeMenu;
    std::function<bool()> isMenuLoading;
    std::function<void()> updateMenu;
    std::function<void(bool paused)> pauseMenu;
};

struct SubMenuContext;

/// The sub-menus that the drive menu and the warning run by name, for those that are built above the menus: the
/// target battle's start and end.
struct SubMenuLinks {
    enum Kind : int { kTimeAttack, kGetTitle, kContinue, kTargetStart, kTargetEnd, kStory, kStoryEnd, kKindCount };

    using Creator = std::function<std::unique_ptr<Base>(const SubMenuContext& context)>;

    static SubMenuLinks& Get();

    Creator creators[kKindCount];
};

}  // namespace Mode
