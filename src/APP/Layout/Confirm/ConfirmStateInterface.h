// The pages of the pre-race confirmation screen, and the face of the time-attack page through which the entry menus
// and the terminal feed it records and read its texts. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ConfirmCarInfo;

/// One page of the confirmation screen, entered and left by it.
class ConfirmStateInterface {
public:
    virtual ~ConfirmStateInterface() = default;

    virtual void Enter(ConfirmCarInfo* owner) = 0;
    virtual void Exit() = 0;
    /// Once a frame while the page is shown.
    virtual void Update() = 0;
};

/// A player's record of one time-attack course, as the game history gives it.
struct TimeAttackRecord {
    std::int32_t course = 0;  ///< 0 to 18.
    std::int32_t time = 0;    ///< Milliseconds; 0 for none.
    std::int32_t power = 0;
    std::int32_t handling = 0;
    std::int32_t nationalRank = 0;  ///< Below 1 for none.
    std::uint64_t nationalParticipants = 0;
    std::int32_t modelRank = 0;  ///< Among the cars of the same model.
    std::uint64_t modelParticipants = 0;
    std::int32_t noRanking = 0;  ///< 1 when no valid game history was at hand.
};

/// A movie variable and what to write into it.
struct ConfirmText {
    std::string name;
    std::string text;
    int number = 0;
    bool isNumber = false;
};

class ConfirmTimeAttackInterface {
public:
    static constexpr int kRowCount = 12;

    virtual ~ConfirmTimeAttackInterface() = default;

    virtual void SetOwnerPage(void* page) = 0;
    /// The table's headings.
    virtual const std::vector<ConfirmText>& GetTimeAttackItem() const = 0;
    /// Ignored for a course that the play state does not offer.
    virtual void AddTimeAttackRecord(const TimeAttackRecord& record) = 0;
    /// Null outside 0 to 11.
    virtual const std::vector<ConfirmText>* GetRow(int index) const = 0;
    virtual void UpdatePage() = 0;
    virtual void StartTimer() = 0;
    virtual void PrevPage() = 0;
    virtual void NextPage() = 0;
    virtual int GetRowCount() const = 0;
    virtual bool IsCourseValid(int course) const = 0;
};
