// The events of a scene: one object per event record, kept in one list per record type and stepped together once a
// scene frame; then the race events, which show cut-ins by the race rather than by the frame. Main thread.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "APP/Game/Event/Data/EventRecord.h"

struct EventLayoutSlot;

/// One event. `m_Data` is the record it was made from.
class EventScene2EventDataBase {
public:
    explicit EventScene2EventDataBase(const EventRecord& record) : m_Data(record) {}
    virtual ~EventScene2EventDataBase() = default;

    virtual void Update(float frame) = 0;
    virtual void Draw(float frame) = 0;

    EventRecord m_Data;
    float m_fLastFrame = 0.0f;
    int m_niRecordIndex = -1;
    /// The texture entry of `m_FileName`, as the layout resources number them; -1 without one.
    int m_niTextureId = -1;
    /// Of `m_FileName0` to `m_FileName3` of range cut-ins; -1 where unused.
    std::array<int, 32> m_aTextureIds;

    bool m_bDone = false;                  ///< Range cut-ins: shown.
    bool m_IsQuomby = false;               ///< Range cut-ins: the name marks a cut-in of the special kind.
    EventLayoutSlot* m_pLayout = nullptr;  ///< Hit-1 cut-ins: their layout.

protected:
    EventScene2EventDataBase() = default;
};

/// The hit and range cut-ins of a story race.
class EventScene2RaceEvent {
public:
    virtual ~EventScene2RaceEvent() = default;

    /// What the race says this step; the manager reads it from the race before every step.
    struct Inputs {
        float distance = 0.0f;       ///< D: the player's distance in the story race.
        float rivalDistance = 1e9f;  ///< R: of the rival nearest to the player.
        int hitCar = -1;             ///< H: the rival slot met, 1-3; 0 none; -1 outside story races.
    };

    void Step();
    void Step(const Inputs& inputs);
    void StepRanges(const Inputs& inputs);
    void StepHits(const Inputs& inputs);
    void Clear();
    /// A range point lies ahead of the player, within the approach window.
    static bool CheckApproach(float distance, int range);
    /// The player has gone past a further range point while a cut-in shows: it is shortened once.
    void CheckPassed(float distance);
    /// The first range cut-in of that point, shown or not; null when the scene has none.
    EventScene2EventDataBase* FindRange(int range) const;
    /// Puts a range cut-in's pictures, choice and line into the race cut-in of its position, opens it and marks the
    /// event shown. Answers the position.
    int ShowRange(EventScene2EventDataBase& event) const;

    static constexpr float kApproach = 450000.0f;
    /// Points that the story finish shows by the race's result; they may be chosen while the race does not run.
    static constexpr int kLostRange = 999000000;
    static constexpr int kWonRange = 765000000;
    static constexpr int kRangeSteps = 240;
    static constexpr int kRangeCooldown = 60;
    static constexpr int kHold = 270;
    static constexpr int kHitSteps = 120;
    static constexpr int kHitCooldown = 600;

    std::vector<EventScene2EventDataBase*> m_hit0;
    std::vector<EventScene2EventDataBase*> m_hit1;
    std::vector<EventScene2EventDataBase*> m_ranges;
    int m_niHitTimer = 0;
    int m_niHitCooldown = 0;
    int m_niHitActive = 0;
    int m_niHitKind = 0;
    int m_niHitPosition = 0;
    EventLayoutSlot* m_pHitLayout = nullptr;
    int m_niBusy = 0;
    int m_niRangeTimer = 0;
    int m_niRangeCooldown = 0;
    int m_niRangeState = 0;
    int m_niRangeKind = 0;
    int m_niRangePosition = 0;
    int m_niThreshold = 0;  ///< T, set by the race console.
    int m_niSceneIndex = 0;
    int m_niHold = 0;
    bool m_bSuppress = false;
    bool m_bRunning = false;

private:
    static constexpr int kKindRaceCutIn = 1;
    static constexpr int kKindRange = 2;
    static constexpr int kKindHitLayout = 10;
};

class EventScene2EventPlayer {
public:
    virtual ~EventScene2EventPlayer() { Clear(); }

    void Build(const std::vector<EventRecord>& records);
    void AddEvent(int index, const EventRecord& record);
    void Clear();
    void Step(float frame);
    void DrawHooks();
    int GetCount(int type) const { return static_cast<int>(m_lists.at(type).size()); }
    EventScene2EventDataBase& GetEvent(int type, int i) { return *m_lists.at(type).at(i); }

    void SetSceneIndex(int index);
    void SetRunning(bool running) { m_bRunning = running; }
    float GetCurrentFrame() const { return m_fCurrentFrame; }
    EventScene2RaceEvent& GetRaceEvents() { return m_raceEvents; }

private:
    float m_fCurrentFrame = -1.0f;
    std::array<std::vector<std::unique_ptr<EventScene2EventDataBase>>, kEventTypeCount> m_lists;
    EventScene2RaceEvent m_raceEvents;
    int m_niSceneIndex = 0;
    bool m_bRunning = false;
};
