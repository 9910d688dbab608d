// What a race mode shows besides the race picture: the loading screen, the challenger notice and the race console
// (the console manager with the mode's console). Each is the race HUD's of the race's kind, unless a maker has been
// installed that provides it, as tests do. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Hud/Screens/RaceStoryLoading.h"

namespace Mode {

/// As the console manager numbers them.
enum RaceConsoleKind : int { kRaceConsoleStory, kRaceConsoleTimeAttack, kRaceConsoleBattle, kRaceConsoleTarget };

/// The loading screen of the target, time-attack and versus races. Create starts loading the movie and its picture;
/// Remove, Update and IsLoading are the rest of its life cycle.
class RaceLoadingScreen : public LayoutScreen {
public:
    enum SceneInOut : int { kHidden = 0, kShown = 1, kGoingOut = 2 };

    void Draw() override = 0;
    /// Starts showing it, with the fade in from black.
    virtual void In() = 0;
    virtual void Out() = 0;
    /// Loading has ended: its "please wait" goes.
    virtual void SetLoadEnd() = 0;
    virtual int GetSceneInOut() = 0;
};

/// The notice that another cabinet challenges this race.
class RaceIntruderGuide {
public:
    virtual ~RaceIntruderGuide() = default;

    virtual void Reset() = 0;
    virtual void Update() = 0;
    virtual void Close() = 0;
    /// The versus message screen, which the test switch clears.
    virtual void ResetVersusMessage() = 0;
};

/// The console manager and the mode's console, as the race modes drive them.
class RaceConsole {
public:
    virtual ~RaceConsole() = default;

    virtual void Start() = 0;
    virtual void ApplyRaceStartType() = 0;
    virtual bool IsLoading() = 0;
    virtual void GetReadyLayout() = 0;
    /// One race frame; true once the race display has finished and the screen has faded out.
    virtual bool Update() = 0;
    virtual void DeleteBeforeRaceLayoutInfo() = 0;
    virtual void QueueUpdateText() = 0;
    virtual void QueueHud() = 0;
    virtual void QueueStep1() = 0;
    virtual void QueueStep2() = 0;
    virtual void Terminate() = 0;
    virtual bool IsSubViewVisible() = 0;
    virtual void SetStartScene(bool startScene) = 0;
    /// The story console's special finish; nothing in the others.
    virtual void SetSpecialFinish(bool on) = 0;
};

struct RaceDisplayParts {
    /// The story race's pages: the episode's tips, and the loading between two parts of a play.
    std::unique_ptr<RaceLayoutStoryLoadingStrategyInterface> storyTips;
    std::unique_ptr<RaceLayoutStoryLoadingStrategyInterface> storyLoading;
    std::unique_ptr<RaceLoadingScreen> loading;  ///< None for the story race, which has pages of its own.
    std::unique_ptr<RaceIntruderGuide> guide;
    std::unique_ptr<RaceConsole> console;
};

using RaceDisplayMaker = std::function<RaceDisplayParts(RaceConsoleKind kind)>;

/// For the race mode tests, which drive a race without the race HUD; an empty maker withdraws it.
void InstallRaceDisplays(RaceDisplayMaker maker);

/// Every part that the maker leaves empty is filled as described above.
RaceDisplayParts MakeRaceDisplay(RaceConsoleKind kind);

}  // namespace Mode
