// The second confirmation page: the car's progress through the story, read from the play state when the page is
// entered. The story runs in episodes of twenty stages; three make one pass, after which it starts over. Main thread
// only.
#pragma once

#include <array>

#include "APP/Layout/Confirm/ConfirmLabels.h"
#include "APP/Layout/Confirm/ConfirmStateInterface.h"

struct ConfirmStoryItem {
    std::array<LabelText, 4> captions;
};

struct ConfirmStoryDisp {
    LabelText wins;      ///< The current winning streak.
    LabelText mostWins;  ///< The longest one.
    LabelText pass;      ///< Which pass through the story this is.
    LabelValue passShown;
};

/// One stage of the current episode.
struct ConfirmStoryEntry {
    /// What the stage's background shows.
    enum State : int { kLocked = 0, kOpen = 1, kClearedWithLoss = 2, kCleared = 3 };

    LabelValue rivalIcon;  ///< 1 to 60.
    LabelText stageNumber;
    LabelText areaName;
    LabelText goalName;
    LabelValue state;
    LabelValue clearMark;
};

class ConfirmStoryInterface {
public:
    static constexpr int kStageCount = 20;

    virtual ~ConfirmStoryInterface() = default;

    virtual const ConfirmStoryItem* GetStoryItem() const = 0;
    virtual const ConfirmStoryDisp* GetStoryDisp() const = 0;
    /// Null outside 0 to 19.
    virtual const ConfirmStoryEntry* GetStoryEntry(int index) const = 0;
};

class ConfirmStory final : public ConfirmStateInterface, public ConfirmStoryInterface {
public:
    static constexpr int kMostCount = 99999;

    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override {}

    const ConfirmStoryItem* GetStoryItem() const override { return &m_item; }
    const ConfirmStoryDisp* GetStoryDisp() const override { return &m_disp; }
    const ConfirmStoryEntry* GetStoryEntry(int index) const override;

private:
    ConfirmCarInfo* m_pOwner = nullptr;
    ConfirmStoryItem m_item;
    ConfirmStoryDisp m_disp;
    std::array<ConfirmStoryEntry, kStageCount> m_entries;
};
