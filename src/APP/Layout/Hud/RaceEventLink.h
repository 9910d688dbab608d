// What the race displays ask of the event scenes, the scripted cut-in scenes before, during and after a story race.
// The event scene manager installs itself; until then every question is logged once and answered as by events that
// have nothing to play: they load at once and have ended as soon as they start. Main thread only.
#pragma once

namespace Game {

class RaceEventLink {
public:
    /// A story race's three events: before the race, during it, and after it.
    enum Slot : int { kSlotStart, kSlotRace, kSlotFinish, kSlotCount };

    virtual ~RaceEventLink() = default;

    /// Null withdraws it. The link must outlive its installation.
    static void Install(RaceEventLink* link);
    static RaceEventLink& Get();
    static bool IsInstalled();

    /// Creates the event scene manager when there is none.
    virtual void Initialize() = 0;
    virtual void Finalize() = 0;
    virtual void RegisterEvent(int slot, int event) = 0;
    virtual void RequestLoad() = 0;
    virtual bool IsLoading() = 0;
    virtual void LoadStep() = 0;

    virtual void StartEvent(int slot) = 0;
    virtual bool IsSceneEnd() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;

    // The current event's car data: a value, whether the race runs, and the work it still has to do.
    virtual void SetCarDataValue(int value) = 0;
    virtual void SetCarDataRun(bool running) = 0;
    virtual bool HasPendingCarData() = 0;
    virtual void StepPendingCarData() = 0;

    /// What the event's scripts learn of the distance to the goal: a marker in millimetres, or that it is near.
    virtual void SetDistanceMarker(int marker) = 0;
    virtual void SetNearGoal() = 0;

    /// An event draws over the race display.
    virtual bool IsDisplayed() = 0;
};

}  // namespace Game
