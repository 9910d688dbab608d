// Mode 4: one play of the story. The episode's race against its rivals behind two pages of tips; then, by how the race
// ends, an interval event after which the race goes on with the episode's next part, a special finish for which the
// time of day, the course, the cars and the effects are set up anew and the race runs once more, or the drive menu.
#pragma once

#include <memory>

#include "APP/Mode/Race/RaceMode.h"

class RaceLayoutStoryLoadingStrategyInterface;

namespace Mode {

/// What the story race needs of the event scenes. They install themselves; without them no event scene plays,
/// which is logged once per story race.
class StoryEventLink {
public:
    static void Install(StoryEventLink* link);
    static StoryEventLink* Get();

    /// Ends the running event scene before the race is suspended.
    virtual void Finalize() = 0;
    /// Hands a car to the event scene's car controller of a race slot; false when there is no such controller.
    virtual bool SetEventCar(int slot, int carId) = 0;

protected:
    ~StoryEventLink() = default;
};

class RaceStory final : public RaceMode {
public:
    /// The fourteen steps of a story play.
    enum Phase : int {
        kPhaseIdle = 0,
        kPhaseInit = 1,
        kPhaseIntervalLoading = 2,
        kPhaseIntervalFinish = 3,
        kPhaseSpecialFinishWait = 4,
        kPhaseSpecialFinishSetUp = 5,
        kPhaseLoading = 6,
        kPhaseIntervalConsole = 7,
        kPhaseSpecialFinishLoading = 8,
        kPhaseTipsPageOne = 9,
        kPhaseTipsPageTwo = 10,
        kPhaseRace = 11,
        kPhaseIntervalCourse = 12,
        kPhaseSpecialFinishRelease = 13,
    };

    RaceStory();
    ~RaceStory() override;

    void init() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;
    void term() override;

    bool IsSpecialFinish() const { return m_bSpecialFinish; }

private:
    bool RunPhase(int phase) override;

    /// The flags' special finish applies by the time of day.
    bool IsSpecialEvent() const;
    void UpdatePage();
    void ChangePage(RaceLayoutStoryLoadingStrategyInterface* page);
    /// What a finished race leads to: true when the mode is left.
    bool DecideFinish();
    void Suspend();
    void StartSpecialFinish();
    void Leave();
    void ReleaseForSpecialFinish();
    void SetUpSpecialFinish();
    bool LoadSpecialFinish();
    void SetStoryBgm(int part, const char* place);

    RaceLayoutStoryLoadingStrategyInterface* m_pPage = nullptr;  ///< The current page, or none.
    bool m_bSpecialFinish = false;                               ///< Begun; at most once a mode.
    bool m_bSpecialEvent = false;
};

}  // namespace Mode
