// The race screens that the consoles show around the race itself: introductions before it; time-up, finish and results
// after it; and the battle information beside it. The consoles hold each one through this one face, made by
// MakeRaceScreen, so that their finish sequences read alike. Main thread only.
#pragma once

#include <array>
#include <memory>

enum class RaceScreenKind : int {
    Timeup,      ///< Variant 0, or 2 in target races.
    RankFinish,  ///< The versus race's places at the finish.
    TargetResult,
    TimeAttackFinish,
    TimeAttackResult,
    BattleIntroduction,  ///< The versus race's opponents, in the start scene.
    TargetIntroduction,
    BattleInfo,       ///< The gaps to the versus or target opponents.
    StoryBattleInfo,  ///< The gaps to the story's rivals.
    StoryResult,
    StoryFinish,
};

class RaceScreen {
public:
    virtual ~RaceScreen() = default;

    virtual void Create(int variant) = 0;
    virtual void Remove() = 0;
    virtual void UpdateFlash() = 0;
    virtual bool IsRemoving() const = 0;
    virtual bool IsLoading() = 0;
    /// One race frame. `show` asks the screen to show; `flag` is the story result's goal, the time attack result's
    /// "the finish has ended", or the story rival gaps' "rivals are set up".
    virtual void Update(int show, int flag) = 0;
    virtual void Draw() = 0;
    /// What lies under the console's first layer: an introduction's background.
    virtual void DrawBackground() {}
    virtual void DrawText() {}
    virtual void SetSEEnable(bool /*enable*/) {}

    /// Has played to its end: the start scene of an introduction, the whole of a result.
    virtual bool IsEnd() = 0;
    /// Prepares what shows right after loading.
    virtual void GetReadyLayout() {}
    /// Releases what only the display before the race needed.
    virtual void DeleteBeforeRaceLayoutInfo() {}

    /// The target result: the value of the console's distance display.
    virtual void SetValue(float /*value*/) {}

    // The story result's stages.
    virtual bool HasResultMovie() { return true; }
    virtual bool IsResultShown() { return IsEnd(); }
    virtual bool IsResultEnd() { return IsEnd(); }

    // The story rival gaps.
    virtual void SetupRivals(const std::array<int, 3>& /*present*/) {}
    virtual void AddRival(int /*rival*/) {}
    virtual void RemoveRival(int /*rival*/) {}
};

/// Null only for a value that is no kind.
std::unique_ptr<RaceScreen> MakeRaceScreen(RaceScreenKind kind);

/// Drives an element's life the way every console does.
namespace RaceScreens {

inline void CreateAndStep(RaceScreen& screen, int variant = 0) {
    screen.Create(variant);
    screen.UpdateFlash();
}

inline void RemoveAndStep(RaceScreen& screen) {
    if (!screen.IsRemoving()) {
        screen.Remove();
        screen.UpdateFlash();
    }
}

/// The same for a HUD element, which has no variants.
template <class Element>
void CreateAndStep(Element& element) {
    element.Create();
    element.UpdateFlash();
}

template <class Element>
void RemoveAndStep(Element& element) {
    if (!element.IsRemoving()) {
        element.Remove();
        element.UpdateFlash();
    }
}

}  // namespace RaceScreens
