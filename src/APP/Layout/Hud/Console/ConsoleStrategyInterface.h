// The race console of one race mode, as the console manager drives it. Each race mode owns one console of its own kind
// and hands it to its ConsoleManager. Main thread only; the draw steps run from render callbacks at the frame's end.
//
// Every console keeps three display flags, set and read only through the setters below: race (the race elements show,
// from the count-down on), finish (the finish elements replace them) and intro (the opponents' introduction is on).
#pragma once

/// The console of each race mode.
enum ConsoleKind : int {
    kConsoleStory = 0,
    kConsoleTimeAttack = 1,
    kConsoleBattle = 2,
    kConsoleTarget = 3,
};

class ConsoleStrategyInterface {
public:
    virtual ~ConsoleStrategyInterface() = default;

    /// Creates the console's elements, which start loading, and resets its phases.
    virtual void InitConsole() = 0;
    /// Asks every created element to be released.
    virtual void Term() = 0;
    /// Prepares what shows right after loading.
    virtual void GetReadyLayout() = 0;
    /// One frame. Nonzero once the console's finish sequence has ended.
    virtual int Update() = 0;
    virtual void DrawStep1() = 0;  ///< The console's lowest HUD layer.
    virtual void DrawStep2() = 0;  ///< Its main HUD layer.
    /// Has the changed texts of the console's movies printed, before the HUD is drawn.
    virtual void DrawUpdateText() = 0;
    /// Steps every element once; nonzero while any still loads.
    virtual int IsLoading() = 0;

    virtual void SetRaceDisp(int flag) = 0;
    virtual int IsRaceDisp() = 0;
    virtual void SetFinishDisp(int flag) = 0;
    virtual int IsFinishDisp() = 0;
    virtual void SetIntroDisp(int flag) = 0;
    virtual int IsIntroDisp() = 0;

    /// Called every frame for the story kind.
    virtual void UpdateEveryFrame() = 0;
    /// The start movie's variant, 0 to 4.
    virtual int GetRaceStartType() { return 0; }
    /// Nonzero until the console's finish phases stand in their last phase.
    virtual int IsNotFinishPhase() = 0;
    /// Allows or forbids the sound effects of the console's movies.
    virtual void SetSEEnable(int flag) = 0;
    /// Chooses between the console's handler sets (the story's special finish event).
    virtual void SetModeFinishEvent(int /*set*/) {}
    /// Starts the race music and sounds, once, early in the count-down.
    virtual int RaceStart() = 0;
    /// Releases what only the display before the race needed.
    virtual void DeleteBeforeRaceLayoutInfo() = 0;
};
