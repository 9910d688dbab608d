// The sub-modes that the drive menu runs for "run": the start of a time attack ("FM_TA"), the start of a story race
// ("FM_STORY") and what follows it ("FM_STORY_END"). Each brings up the common menu's background, drives one flow of
// the menu screens and answers kSubModeFinished when done; the host then calls setEnd and polls IsEnd. Main thread
// only.
#pragma once

#include <memory>

#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Entry/SubMode/SubModeFlows.h"

class LayoutScript;
class ScriptCommonMenu;

namespace Mode {

class MenuNetUtil;

/// Any answer but kModeNone ends a sub-mode; this is the one that these give.
inline constexpr ModeId kSubModeFinished = kModeDebugMenu;

class MenuDTimeAttack final : public Base {
public:
    enum State : int { kBringUp = 1, kRun, kRemove, kFinished };

    /// Pad bits of the developers' skip: held and newly pressed.
    static constexpr unsigned kSkipHeld = 0x200;
    static constexpr unsigned kSkipPressed = 0x100;

    MenuDTimeAttack(ScriptCommonMenu* commonMenu, LayoutScript* subScript, MenuNetUtil* net);
    ~MenuDTimeAttack() override;

    void init() override;
    bool wait() override;
    ModeId ctrl() override;
    bool IsEnd() override;

    int GetState() const { return m_niState; }

private:
    int m_niState = kBringUp;
    std::unique_ptr<TimeAttackFlow> m_pFlow;
    ScriptCommonMenu* m_pCommonMenu;
    LayoutScript* m_pSubScript;
    MenuNetUtil* m_pNet;
};

class MenuDStoryStart final : public Base {
public:
    enum State : int { kWaitCommon, kStory = 2, kEpisode, kTimeOfDay, kSetting, kFinish, kFinished };

    MenuDStoryStart(ScriptCommonMenu* commonMenu, LayoutScript* subScript);
    ~MenuDStoryStart() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    bool IsEnd() override;

    int GetState() const { return m_niState; }

private:
    int m_niState = kWaitCommon;
    std::unique_ptr<StoryStartFlow> m_pFlow;
    ScriptCommonMenu* m_pCommonMenu;
    LayoutScript* m_pSubScript;
};

class MenuDStoryEnd final : public Base {
public:
    enum State : int {
        kWaitCommon,
        kTuningPoints,
        kTuningEffect,
        kEpisodeFinish,
        kRewards,
        kStoryEnd,
        kMusicReward,
        kMeterReward,
        kApply,
        kFinished
    };

    static constexpr int kLastEpisode = 59;
    static constexpr int kFadeEpisode = 9;
    static constexpr int kRewardBgm = 5;
    static constexpr int kBgmFade = 350;
    static constexpr int kTuningLimit = 32;
    static constexpr int kEpisodeFade = 30;  ///< Milliseconds of the music's fade before the ninth episode's finish.

    MenuDStoryEnd(ScriptCommonMenu* commonMenu, LayoutScript* subScript, LayoutScript* flowScript);
    ~MenuDStoryEnd() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    bool IsEnd() override;

    int GetState() const { return m_niState; }
    bool IsStoryEnd() const { return m_niStoryEnd != 0; }

private:
    bool ShowsTuning() const;
    bool Done(int screen);
    void JumpToStoryEnd();

    int m_niState = kWaitCommon;
    int m_niStoryEnd = 0;
    int m_niBgmReward = -1;
    int m_niMeterReward = -1;
    std::unique_ptr<StoryEndFlow> m_pFlow;
    ScriptCommonMenu* m_pCommonMenu;
    LayoutScript* m_pSubScript;
    LayoutScript* m_pFlowScript;
};

}  // namespace Mode
