// The confirmation screen's page of the player's time-attack records: twelve rows of texts for a movie, scrolled a
// page at a time through the courses. It draws nothing; its users write the rows into the movie. Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Confirm/ConfirmStateInterface.h"

class ConfirmTimeAttack final : public ConfirmStateInterface, public ConfirmTimeAttackInterface {
public:
    static constexpr std::uint64_t kMostParticipants = 9999999999ULL;  ///< Larger counts are shown as this.

    ConfirmTimeAttack() = default;

    /// Starts afresh: the records of an earlier visit are dropped, for its users add all of them at every visit.
    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override { m_timer.Update(); }

    void SetOwnerPage(void* page) override { m_pOwnerPage = page; }
    const std::vector<ConfirmText>& GetTimeAttackItem() const override { return m_items; }
    void AddTimeAttackRecord(const TimeAttackRecord& record) override;
    const std::vector<ConfirmText>* GetRow(int index) const override;
    void UpdatePage() override;
    void StartTimer() override;
    void PrevPage() override;
    void NextPage() override;
    int GetRowCount() const override { return kRowCount; }
    bool IsCourseValid(int course) const override;

    ConfirmCarInfo* GetOwner() const { return m_pOwner; }
    int GetPageIndex() const { return m_niPageIndex; }
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }

private:
    std::vector<ConfirmText> MakeRow(int row, const TimeAttackRecord* record) const;

    ConfirmCarInfo* m_pOwner = nullptr;
    RacePhase m_timer;
    void* m_pOwnerPage = nullptr;
    std::vector<ConfirmText> m_items;
    std::vector<TimeAttackRecord> m_records;
    std::vector<std::vector<ConfirmText>> m_rows;
    int m_niPageIndex = 0;
    int m_niPageStep = 0;
};
