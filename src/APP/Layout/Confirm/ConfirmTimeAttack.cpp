/*
 * Collects time-attack records and lays them out as a table of twelve rows that scrolls around in
 * a circle. Enter clears the records and blanks the rows, AddTimeAttackRecord collects the courses
 * on offer, and UpdatePage rebuilds the rows from the current page index. PrevPage and NextPage
 * move that index around the ends and rebuild at once. A page is a starting position in the
 * records, one or two further per step, so neighbouring pages overlap.
 */
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

struct Heading {
    const char* name;
    int message;
};
constexpr Heading kHeadings[] = {
    {"_sl_data_title00", 20018}, {"_sc_data_name00", 20019}, {"_sc_data_name01", 20020}, {"_sc_data_name02", 16000},
    {"_sc_data_name03", 20021},  {"_sc_data_name04", 20022}, {"_sc_load_tx00", 20014},
};

// Shares its name with the function below, which hides it from there on: Message(id) then looks a
// text up and is no conversion to this enum.
enum Message : int {
    kAllTokyo = 80381,
    kAllKanagawa = 80382,
    kYokohamaIn = 52020,
    kYokohamaOut = 52022,
    kNoPower = 50028,
    kNoRank = 50029,
    kParticipantsBefore = 50037,
    kParticipantsAfter = 80369,
};

enum Course : int { kYokohamaInCourse = 10, kYokohamaOutCourse = 11, kAllTokyoCourse = 17, kAllKanagawaCourse = 18 };

constexpr int kEmptyIcon = 0;
constexpr const char* kBlank = " ";
constexpr int kTimerPhase = 1;
constexpr int kLastTimerPhase = 4;
constexpr float kTimerSeconds = 1.3f;

/// The course's icon frame; the terminal swaps two of them.
int CourseIcon(int course, bool terminal) {
    // Indexed by course, 0 to 18. Most icons serve two neighbouring courses: 10 and 11 both have
    // icon 6, which the terminal trades for 4.
    constexpr int kIcons[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 10, 10, 11, 12};
    if (course < 0 || course >= static_cast<int>(std::size(kIcons))) {
        return kEmptyIcon;
    }
    const int icon = kIcons[course];
    if (terminal && (icon == 4 || icon == 6)) {
        return icon == 4 ? 6 : 4;
    }
    return icon;
}

std::string Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

std::string Numbered(const char* name, int row, const char* suffix = "") {
    // Row 3 with the suffix "_00" turns "_sr_rank_to" into "_sr_rank_to03_00".
    return name + common::FormatMessageText("%02d", {row}) + suffix;
}

bool IsTerminal() {
    return Mode::GameInfo::GetInstance().GetPlaceInfo().kind == Mode::CabinetKind::Terminal;
}

}  // namespace

void ConfirmTimeAttack::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    m_items.clear();
    for (const Heading& heading : kHeadings) {
        m_items.push_back({.name = heading.name, .text = Message(heading.message)});
    }
    m_records.clear();
    m_rows.clear();
    // Blank rows exist from the start, so GetRow has an answer before the first UpdatePage.
    for (int row = 0; row < kRowCount; ++row) {
        m_rows.push_back(MakeRow(row, nullptr));
    }
    m_timer.Set(0, 0.0f, 0.0f);
    if (IsTerminal()) {
        m_niPageStep = 1;
        // A negative index makes the next UpdatePage start at the last record, whose position is
        // not known until the records have been added.
        m_niPageIndex = -1;
    } else {
        m_niPageStep = 2;
    }
}

void ConfirmTimeAttack::AddTimeAttackRecord(const TimeAttackRecord& record) {
    // The rows do not change here; UpdatePage has to follow once the records are in.
    if (IsCourseValid(record.course)) {
        m_records.push_back(record);
    }
}

// The pointer lasts until the rows are rebuilt by Enter, UpdatePage or a page change.
const std::vector<ConfirmText>* ConfirmTimeAttack::GetRow(int index) const {
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[index] : nullptr;
}

void ConfirmTimeAttack::UpdatePage() {
    const int count = static_cast<int>(m_records.size());
    // Without records this leaves -1, so the choice of the last record is still open when some
    // arrive later.
    if (m_niPageIndex < 0) {
        m_niPageIndex = count - 1;
    }
    m_rows.clear();
    // With step 2 the start can pass the end once. Of 10 records, index 7 gives 14 and so starts
    // at 4; index 5 gives exactly 10, which the loop below turns into 0.
    int position = m_niPageStep * m_niPageIndex;
    if (position > count) {
        position -= count;
    }
    for (int row = 0; row < kRowCount; ++row) {
        if (count == 0) {
            m_rows.push_back(MakeRow(row, nullptr));
            continue;
        }
        // Wraps inside the table as well: a start at 4 of 10 records shows 4 to 9 and then 0 to 5.
        // Fewer than twelve records therefore repeat.
        if (position >= count || position < 0) {
            position = 0;
        }
        m_rows.push_back(MakeRow(row, &m_records[position]));
        ++position;
    }
}

void ConfirmTimeAttack::StartTimer() {
    // Starts only from the idle state or after the last phase has ended. Calls in between are
    // ignored, so repeated ones cannot restart a run.
    if (m_timer.Is(0) || m_timer.IsEnded(kLastTimerPhase)) {
        m_timer.Set(kTimerPhase, 0.0f, kTimerSeconds);
    }
}

void ConfirmTimeAttack::PrevPage() {
    --m_niPageIndex;
    // Stepping back from the first page leads to the last. With no records the index becomes -1
    // and the rows stay blank.
    if (m_niPageIndex < 0) {
        m_niPageIndex = static_cast<int>(m_records.size()) - 1;
    }
    UpdatePage();
}

void ConfirmTimeAttack::NextPage() {
    ++m_niPageIndex;
    // Past the last page comes the first; with no records the index ends at 0.
    if (m_niPageIndex >= static_cast<int>(m_records.size())) {
        m_niPageIndex = 0;
    }
    UpdatePage();
}

bool ConfirmTimeAttack::IsCourseValid(int course) const {
    return Mode::GameInfo::GetTimeAttackCourseText(course).valid;
}

// Pairs each movie variable of one row with its value; a null record gives the same variables
// blanked. The names must match the movie to the letter, including the terminal's different
// spelling of the course name.
std::vector<ConfirmText> ConfirmTimeAttack::MakeRow(int row, const TimeAttackRecord* record) const {
    const bool terminal = IsTerminal();
    const std::string courseKey = Numbered(terminal ? "_sc_cource_name" : "_sc_course_name", row);
    const std::string iconKey = Numbered("cource_select", row);
    const std::string timeKey = Numbered("_sc_user_time", row);
    const std::string powerKey = Numbered("_sc_user_car_st", row);
    const std::string nationalRankKey = Numbered("_sr_rank_to", row, "_00");
    const std::string nationalCountKey = Numbered("_sl_rank_to", row, "_01");
    const std::string modelRankKey = Numbered("_sr_rank_ca", row, "_00");
    const std::string modelCountKey = Numbered("_sl_rank_ca", row, "_01");
    if (record == nullptr) {
        // Both power keys go blank, or a power text of an earlier filled row would stay.
        return {{.name = courseKey, .text = kBlank},       {.name = iconKey, .number = kEmptyIcon, .isNumber = true},
                {.name = timeKey, .text = kBlank},         {.name = Numbered("_sc_user_st", row), .text = kBlank},
                {.name = nationalRankKey, .text = kBlank}, {.name = nationalCountKey, .text = kBlank},
                {.name = modelRankKey, .text = kBlank},    {.name = modelCountKey, .text = kBlank},
                {.name = powerKey, .text = kBlank}};
    }
    const int course = record->course;
    std::string courseName;
    const bool japanese = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    // The two overall courses take their names from messages in each locale, the two Yokohama
    // courses only outside the JP locale. The rest, and Yokohama in Japanese, use the play state's
    // course text.
    if (course == kAllTokyoCourse) {
        courseName = Message(kAllTokyo);
    } else if (course == kAllKanagawaCourse) {
        courseName = Message(kAllKanagawa);
    } else if (!japanese && course == kYokohamaInCourse) {
        courseName = Message(kYokohamaIn);
    } else if (!japanese && course == kYokohamaOutCourse) {
        courseName = Message(kYokohamaOut);
    } else {
        courseName = Mode::GameInfo::GetTimeAttackCourseText(course).courseName;
    }
    Mode::MenuStrUtil text;
    // A time below 1 is passed on as -1, so that a missing time is not formatted as a time of
    // zero.
    const std::string time = text.FormatTime(record->time < 1 ? -1 : record->time, 1);
    // Power belongs to a driven time, so a record with time 0 shows the no-power text whatever its
    // figures. The car is the player's own, as the record names none.
    const std::string power = record->time != 0 ? text.GetHorsePowerString(Mode::GameInfo::GetInstance().GetCarID(0),
                                                                           record->power, record->handling)
                                                : Message(kNoPower);
    const auto rank = [](int value) { return value < 1 ? Message(kNoRank) : std::to_string(value); };
    const auto participants = [&](std::uint64_t count) {
        // Without a valid game history the count means nothing, so the no-rank text replaces it.
        // Otherwise it is capped before it is put between its two texts.
        if (record->noRanking != 0) {
            return Message(kNoRank);
        }
        return Message(kParticipantsBefore) + std::to_string(std::min(count, kMostParticipants)) +
               Message(kParticipantsAfter);
    };
    // The second power key carries no text of its own: it stays blank under the row's power.
    return {{.name = courseKey, .text = courseName},
            {.name = iconKey, .number = CourseIcon(course, terminal), .isNumber = true},
            {.name = timeKey, .text = time},
            {.name = powerKey, .text = power},
            {.name = Numbered("_sc_user_st", row), .text = kBlank},
            {.name = nationalRankKey, .text = rank(record->nationalRank)},
            {.name = nationalCountKey, .text = participants(record->nationalParticipants)},
            {.name = modelRankKey, .text = rank(record->modelRank)},
            {.name = modelCountKey, .text = participants(record->modelParticipants)}};
}
