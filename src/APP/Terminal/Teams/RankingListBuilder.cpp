/*
 * Copies a ranking answer's records into lists, spreads them over scroll positions and turns the
 * shown stretch into field texts and state strings. setData fills the records, the tie flags and
 * the position table together, then StartPos builds the lines from them. StartPos rebuilds the
 * whole column and refreshScrollUp just the rows that come in; both go through startPosition,
 * rebuildOwnLine and buildRow, and both discard the lines built before. m_NowPage survives
 * setData, so a new answer opens from the old position, while clear resets it together with the
 * steps and the line count.
 */
#include "APP/Terminal/Teams/RankingListBuilder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Time/DateTime.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "common/Text.h"

namespace tlayout {
namespace {

// Runs of U+2015 HORIZONTAL BAR that the own line shows without a record.
constexpr const char* kBar1 = "\u2015";
constexpr const char* kBar3 = "\u2015\u2015\u2015";
constexpr const char* kBar4 = "\u2015\u2015\u2015\u2015";
constexpr const char* kBar5 = "\u2015\u2015\u2015\u2015\u2015";

constexpr std::uint32_t kTopRanks = 3;  ///< Ranks whose lines take two positions.

/// Ranks 1 to 3. A rank of 0 names no place and counts as below them, so that it takes one position and its own row.
bool IsTopRank(std::uint32_t rank) {
    return rank >= 1 && rank <= kTopRanks;
}

// Pads the number to two digits: "_sl_text_name" with 4 gives "_sl_text_name04".
std::string Numbered(const char* base, int number) {
    return base + common::FormatMessageText("%02d", {number});
}

// A title line that is missing or empty becomes a single space, so the field never receives an
// empty text.
std::string TitleLine(std::uint32_t title, int line) {
    const char* text = Mode::HonorProc::GetHonorText(title, line);
    return text != nullptr && *text != '\0' ? text : " ";
}

std::string PlayedDate(std::uint32_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    Sys::Utility::LocalTime(&time, &fields);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y.%m.%d %H:%M", &fields);
    return text;
}

/// The two digits of the level's class, "0" and "0" for a novice.
std::pair<int, int> ClassDigits(std::uint32_t level) {
    const int id = Mode::GameInfo::GetClassName(static_cast<int>(level)).id;
    if (id <= 0) {
        return {0, 0};
    }
    // The id is split by its decimal digits: 27 gives 2 and 7, while a one-digit 5 gives 5 and 0.
    const std::string digits = std::to_string(id);
    return {digits[0] - '0', digits.size() > 1 ? digits[1] - '0' : 0};
}

// Joins without a leading or trailing colon: {1, 0, 3} gives "1:0:3".
std::string Fields(std::initializer_list<int> fields) {
    std::string state;
    for (int field : fields) {
        state += (state.empty() ? "" : ":") + std::to_string(field);
    }
    return state;
}

}  // namespace

std::string makeRankingDistanceText(std::int32_t result) {
    // Wide enough for the magnitude of the smallest result.
    const std::int64_t magnitude = result < 0 ? -static_cast<std::int64_t>(result) : result;
    // From 10,000 m up one decimal is dropped to keep the text short: 12,345,678 mm prints as
    // "12345.7m".
    const bool wide = magnitude / 1000 > 9999;
    char text[32] = {};
    if (result < 0) {
        std::snprintf(text, sizeof text, wide ? "-%6.1fm" : "-%6.2fm", static_cast<double>(magnitude) / 1000.0);
    } else {
        std::snprintf(text, sizeof text, wide ? "%6.1fm" : "%6.2fm", static_cast<double>(magnitude) / 1000.0);
    }
    return text;
}

void TerminalRankingInfo::clear() {
    m_youEntry.clear();
    m_otherEntries.clear();
    m_sameResult.clear();
    m_LocalCntRankMax.clear();
    m_youDispInfo.clear();
    m_otherDispInfo.clear();
    m_scrollSteps.clear();
    m_lineCount = 0;
    m_NowPage = 0;
    m_scrollStep = 0;
}

// Starts from an empty state, so lines, records and the scroll position of an earlier list are
// lost. The first step is chosen at once; without steps the distance falls back to one position.
void TerminalRankingInfo::init(const InitParam& param) {
    clear();
    m_lineCount = param.lineCount;
    m_scrollSteps = param.scrollSteps;
    if (m_scrollSteps.empty()) {
        Sys::Printf(Sys::kLogErrorT, "TerminalRankingInfo::init error \n");
        m_scrollStep = 0;
        return;
    }
    // Distances are stored minus one: the steps {1, 10, 2} become 0, 9 and 1 as they are chosen. A
    // step of 0 is raised, so it too moves by one position.
    m_scrollStep = std::max(m_scrollSteps[0] - 1, 0);
}

int TerminalRankingInfo::setData(const pb::LoadGhostCompetitionRankingResponse& response, bool skipOthers,
                                 bool skipYou) {
    m_youDispInfo.clear();
    m_otherDispInfo.clear();
    m_youEntry.clear();
    m_otherEntries.clear();
    m_LocalCntRankMax.clear();
    m_sameResult.clear();
    if (!skipYou && response.has_own_record()) {
        m_youEntry.push_back(response.own_record());
    }
    if (!skipOthers) {
        // Ties are counted first: comparing each record with every other froze the terminal for seconds on a long
        // ranking.
        std::unordered_map<std::int32_t, int> holders;
        for (const Entry& record : response.top_records()) {
            ++holders[record.result()];
        }
        const int count = response.top_records_size();
        for (int i = 0; i < count; ++i) {
            const Entry& record = response.top_records(i);
            m_otherEntries.push_back(record);
            // The position table refers to records by index, so m_otherEntries, m_sameResult and
            // this table must be filled in the same pass. Ranks 1, 2, 3, 4 give the positions
            // (0,0) (0,1) (1,0) (1,1) (2,0) (2,1) (3,0): seven for four records.
            m_LocalCntRankMax.push_back({i, 0});
            if (IsTopRank(record.rank())) {
                m_LocalCntRankMax.push_back({i, 1});
            }
            m_sameResult.push_back(holders[record.result()] > 1 ? 1 : 0);
        }
    }
    // Runs even when both parts are skipped; the page then gets the placeholder own line and empty
    // ranked lines.
    StartPos();
    return 1;
}

// The pointer goes into a vector that the next rebuild clears, so it must not be kept across
// setData, StartPos or scrollUp.
const TerminalRankingInfo::DispInfo* TerminalRankingInfo::getYouDispInfo() const {
    return m_youDispInfo.empty() ? nullptr : &m_youDispInfo.front();
}

// Both limits count: after scrollUp fewer lines exist than the page has. Index 0 is then the first
// row that scrolls in, not row 0. As with the own line, the pointer ends with the next rebuild.
const TerminalRankingInfo::DispInfo* TerminalRankingInfo::getOtherDispInfo(unsigned index) const {
    if (index >= static_cast<unsigned>(std::max(m_lineCount, 0)) || index >= m_otherDispInfo.size()) {
        // The pages read lines until the first that is not there: a trace line, not an error.
        Sys::Printf(Sys::kLogInfoT, "TerminalRankingInfo::getOtherDispInfo noaccess %d \n", index);
        return nullptr;
    }
    return &m_otherDispInfo[index];
}

bool TerminalRankingInfo::selectScrollStep(unsigned index) {
    if (index >= m_scrollSteps.size()) {
        return false;
    }
    m_scrollStep = std::max(m_scrollSteps[index] - 1, 0);
    return true;
}

void TerminalRankingInfo::scrollDown() {
    const int count = getScrollPosCount();
    // With 30 positions, a start of 25 and a distance of 10, this gives 35, which wraps to 5.
    m_NowPage += m_scrollStep + 1;
    if (m_NowPage > count - 1) {
        m_NowPage -= count;
    }
}

void TerminalRankingInfo::scrollUp() {
    // An empty column has nowhere to go.
    if (getScrollPosCount() == 0) {
        return;
    }
    // May go below zero here; startPosition, called by the rebuild, adds the column's length: 3 -
    // 10 = -7 becomes 23 of 30.
    m_NowPage -= m_scrollStep + 1;
    refreshScrollUp();
}

// Also writes the corrected value back to m_NowPage, so it has to run before lines are built from
// that position.
int TerminalRankingInfo::startPosition() {
    const int count = getScrollPosCount();
    if (count == 0) {
        return 0;
    }
    if (m_NowPage < 0) {
        m_NowPage += count;
    } else if (m_NowPage > count - 1) {
        m_NowPage -= count;
    }
    int start = m_NowPage;
    if (start > count - 1) {
        start -= count;
    }
    return start;
}

// Both rebuilds clear the own line first, so it has to be made again although scrolling does not
// change it.
void TerminalRankingInfo::rebuildOwnLine() {
    if (m_youEntry.empty()) {
        refreshlineYouNone();
    } else {
        const Entry own = m_youEntry.front();
        refreshlineYou(own);
    }
}

// Builds m_lineCount rows even for an empty column, whose rows then come out as empty lines.
void TerminalRankingInfo::StartPos() {
    const int start = startPosition();
    m_youDispInfo.clear();
    m_otherDispInfo.clear();
    rebuildOwnLine();
    int pos = start;
    for (int row = 0; row < m_lineCount; ++row) {
        buildRow(row, pos, start, false);
    }
}

// Adds exactly one line per call and leaves `pos` at the next position to look at. `start` stays
// fixed during a rebuild, because the first position shown is treated differently from the later
// ones.
void TerminalRankingInfo::buildRow(int row, int& pos, int start, bool up) {
    const int count = getScrollPosCount();
    // Lists made only of records ranked 1 to 3 fill one line a record.
    const bool onlyTopLines = (count == 2 && row >= 1) || (count == 4 && row >= 2) || (count == 6 && row >= 3);
    if (count == 0 || onlyTopLines) {
        refreshlineNone(row);
        return;
    }
    if (pos >= count) {
        // A short column does not wrap.
        if (count <= 10) {
            refreshlineNone(row);
            return;
        }
        // A column of more than ten positions runs on from its beginning. Position 0 is a first
        // line, so the second-line test below is not needed for it.
        pos = 0;
    } else if (m_LocalCntRankMax[static_cast<std::size_t>(pos)].secondLine != 0 && pos != start) {
        if (up && m_scrollStep == 1) {
            --pos;
        } else {
            // The record's first line has already filled both positions, so its second one is
            // passed over. With ranks 1 and 2 from position 0, row 0 leaves pos at 1, and row 1
            // moves on to 2 and shows the second record. At `start` itself the second line is
            // kept, since no row above shows that record.
            ++pos;
            if (pos == count) {
                refreshlineNone(row);
                return;
            }
        }
    }
    const ScrollPos& at = m_LocalCntRankMax[static_cast<std::size_t>(pos)];
    refreshline(row, m_otherEntries[static_cast<std::size_t>(at.entryIndex)],
                m_sameResult[static_cast<std::size_t>(at.entryIndex)]);
    ++pos;
}

// Builds just the rows that the scroll brings into view, numbered so that the last of them is row
// 21.
void TerminalRankingInfo::refreshScrollUp() {
    const int start = startPosition();
    m_youDispInfo.clear();
    m_otherDispInfo.clear();
    rebuildOwnLine();
    const int count = getScrollPosCount();
    int tallLines = 0;
    if (count > 0) {
        int at = start;
        for (int step = 0; step <= m_scrollStep; ++step, ++at) {
            if (at >= count) {
                at = 0;
            }
            const ScrollPos& pos = m_LocalCntRankMax[static_cast<std::size_t>(at)];
            // A tall line covers two of the positions scrolled over but needs one row, so each one
            // found here saves a row.
            if (pos.secondLine == 0 && IsTopRank(m_otherEntries[static_cast<std::size_t>(pos.entryIndex)].rank())) {
                ++tallLines;
            }
        }
    }
    constexpr int kLastRow = 21;
    // A distance of 10 is stored as 9 and gives rows 12 to 21; with two tall lines among them,
    // rows 14 to 21.
    const int first = kLastRow - m_scrollStep + tallLines;
    int pos = start;
    for (int row = first; row <= kLastRow; ++row) {
        buildRow(row, pos, start, true);
    }
}

void TerminalRankingInfo::refreshline(int row, const Entry& entry, int sameResult) {
    DispInfo line;
    line.entry = entry;
    line.texts[kRank] = {Numbered("_sc_text_rank", row + 3), std::to_string(entry.rank())};
    line.texts[kDistance] = {Numbered("_sc_text_distance", row), makeRankingDistanceText(entry.result())};
    line.texts[kName] = {Numbered("_sl_text_name", row), entry.name()};
    line.texts[kTitle1] = {Numbered("_sc_text_shogo", row), TitleLine(entry.title(), 0)};
    line.texts[kTitle2] = {Numbered("_sc_text_shogo", row) + "_00", TitleLine(entry.title(), 1)};
    line.texts[kTitle3] = {Numbered("_sc_text_shogo", row) + "_01", TitleLine(entry.title(), 2)};
    line.texts[kTeam] = {Numbered("_sc_team_name", row), entry.team_name()};
    // Records with equal results show when they were played instead of the shop.
    line.texts[kShop] = {Numbered("_sc_text_store", row),
                         sameResult != 0 ? PlayedDate(entry.played_at()) : entry.played_shop_name()};
    line.texts[kArea] = {Numbered("_sr_text_area", row), getRegionNameText(static_cast<int>(entry.region_id()))};
    const auto [c1, c2] = ClassDigits(entry.level());
    // Ranks 1 to 3 use the places 0 to 2, so the other rows start at 3, the same number that their
    // rank field carries.
    const int place = IsTopRank(entry.rank()) ? static_cast<int>(entry.rank()) - 1 : row + 3;
    // The first field is row + 2 because the own line has 1. Rank 12 in row 5 with a positive
    // result starts "7:0:8" and ends in 1; a negative result ends in 2.
    line.state = Fields({row + 2, 0, place, c1, c2, entry.result() < 0 ? 2 : 1});
    line.carLogoSlot = row + 1;
    m_otherDispInfo.push_back(std::move(line));
}

void TerminalRankingInfo::refreshlineNone(int row) {
    DispInfo line;
    line.texts[kRank] = {Numbered("_sc_text_rank", row + 3), ""};
    line.texts[kDistance] = {Numbered("_sc_text_distance", row), "0"};
    line.texts[kName] = {Numbered("_sl_text_name", row), ""};
    line.texts[kTitle1] = {Numbered("_sc_text_shogo", row), ""};
    line.texts[kTeam] = {Numbered("_sc_team_name", row), ""};
    line.texts[kShop] = {Numbered("_sc_text_store", row), ""};
    line.texts[kArea] = {Numbered("_sr_text_area", row), ""};
    // The second field tells the kinds of line apart: 0 for a record, 2 for an empty line, 3 for
    // the own line without a record.
    line.state = Fields({row + 2, 2, 4, 0, 0});
    line.carLogoSlot = -1;
    m_otherDispInfo.push_back(std::move(line));
}

void TerminalRankingInfo::refreshlineYou(const Entry& entry) {
    DispInfo line;
    line.entry = entry;
    line.texts[kRank] = {"_sc_text_rank_you", std::to_string(entry.rank())};
    line.texts[kDistance] = {"_sc_text_distance_you", makeRankingDistanceText(entry.result())};
    line.texts[kName] = {"_sl_text_name_you", entry.name()};
    line.texts[kTitle1] = {"_sc_text_shogo_you", TitleLine(entry.title(), 0)};
    line.texts[kTitle2] = {"_sc_text_shogo_you_00", TitleLine(entry.title(), 1)};
    line.texts[kTitle3] = {"_sc_text_shogo_you_01", TitleLine(entry.title(), 2)};
    line.texts[kTeam] = {"_sc_team_name_you", entry.team_name()};
    line.texts[kShop] = {"_sc_text_store_you", entry.played_shop_name()};
    line.texts[kArea] = {"_sr_text_area_you", getRegionNameText(static_cast<int>(entry.region_id()))};
    const auto [c1, c2] = ClassDigits(entry.level());
    // Unlike the ranked lines, the own line has a separate value, 0, for a result of exactly zero.
    const int sign = entry.result() < 0 ? 2 : (entry.result() > 0 ? 1 : 0);
    line.state = Fields({1, 0, 0, c1, c2, sign});
    line.carLogoSlot = 0;
    m_youDispInfo.push_back(std::move(line));
}

void TerminalRankingInfo::refreshlineYouNone() {
    DispInfo line;
    // The placeholder shows the player's current car.
    const pb::LoadUserResponse& user = CLocalShared::Get().m_rHolders.m_loadUser.response();
    // The stored index is checked against the car list before use; without a matching car, model
    // and colour are 0.
    const int index = CLocalShared::Get().m_valueStore.getInt(kKeyChosenCarIndex);
    if (index >= 0 && index < user.cars_size()) {
        line.entry.set_visual_model(user.cars(index).visual_model());
        line.entry.set_default_color(user.cars(index).default_color());
    } else {
        line.entry.set_visual_model(0);
        line.entry.set_default_color(0);
    }
    line.texts[kRank] = {"_sc_text_rank_you", kBar1};
    line.texts[kDistance] = {"_sc_text_distance_you", "---.--m"};
    line.texts[kName] = {"_sl_text_name_you", kBar5};
    line.texts[kTitle1] = {"_sc_text_shogo_you", kBar4};
    line.texts[kTitle2] = {"_sc_text_shogo_you_00", ""};
    line.texts[kTitle3] = {"_sc_text_shogo_you_01", ""};
    line.texts[kTeam] = {"_sc_team_name_you", kBar4};
    line.texts[kShop] = {"_sc_text_store_you", kBar4};
    line.texts[kArea] = {"_sr_text_area_you", kBar3};
    line.texts[kClassPlaceholder] = {"_sc_text_class_dummy_you", kBar3};
    line.state = Fields({1, 3, 0, 0, 0, 0});
    line.carLogoSlot = 0;
    m_youDispInfo.push_back(std::move(line));
}

}  // namespace tlayout
