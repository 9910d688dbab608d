// The ranking list builder of the ghost competition's two ranking pages: it turns a ranking answer into the player's
// own line ("_you" fields) and a column of ranked lines, and keeps the column's first position while it scrolls.
//
//     ranking.clear();
//     ranking.init({{1, 10, 2}, 24});
//     ranking.setData(response, false, false);     // rebuilds every line
//     for (unsigned i = 0; const auto* line = ranking.getOtherDispInfo(i); ++i) ...write line->texts...
//     ranking.selectScrollStep(1); ranking.scrollDown(); ...the movie scrolls... ranking.StartPos();
//
// The column moves by positions: each ranked record has one, and a record ranked 1 to 3 (whose line is twice as tall
// in the movie) a second one right after it. A record's texts come from the server and only ever fill the fields.
// Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Teams/TeamListBuilders.h"

namespace tlayout {

class TerminalRankingInfo {
public:
    using Entry = pb::LoadGhostCompetitionRankingResponse::Entry;

    /// Where a line's text fields stand among its ten pairs.
    enum TextSlot : int {
        kRank,
        kDistance,
        kName,
        kTitle1,
        kTitle2,
        kTitle3,
        kTeam,
        kShop,
        kArea,
        kClassPlaceholder,
        kTextSlots
    };

    /// One line of the movie.
    struct DispInfo {
        Entry entry;  ///< What the line shows; the placeholder own line carries only the player's car.
        std::array<TeamListText, kTextSlots> texts;
        std::string state;    ///< Decimal fields joined by ":", for "rank_info_states".
        int carLogoSlot = 0;  ///< Its "cmn_car_logo_s%02d.tga": row + 1, -1 for an empty line, 0 for the own line.
    };

    struct InitParam {
        std::vector<int> scrollSteps;  ///< Scroll distances in positions, chosen by index.
        int lineCount = 0;             ///< Ranked lines of the page.
    };

    /// A place of the column: a record's first line or, for one ranked 1 to 3, its second.
    struct ScrollPos {
        int entryIndex = 0;
        int secondLine = 0;
    };

    virtual ~TerminalRankingInfo() = default;

    void clear();
    void init(const InitParam& param);
    /// Takes the answer's records (the own one unless `skipYou`, the ranked ones unless `skipOthers`) and rebuilds.
    int setData(const pb::LoadGhostCompetitionRankingResponse& response, bool skipOthers, bool skipYou);

    /// Null before a rebuild.
    const DispInfo* getYouDispInfo() const;
    /// Null at or beyond the line count or the lines built.
    const DispInfo* getOtherDispInfo(unsigned index) const;

    /// False, changing nothing, for an index beyond the steps.
    bool selectScrollStep(unsigned index);
    /// Moves the first position on, wrapping; builds nothing: the page calls StartPos once its scroll has ended.
    void scrollDown();
    /// Moves the first position back and builds the lines that scroll in.
    void scrollUp();
    /// Rebuilds every line from the first position.
    void StartPos();
    int getScrollPosCount() const { return static_cast<int>(m_LocalCntRankMax.size()); }

    std::vector<Entry> m_youEntry;
    std::vector<Entry> m_otherEntries;
    std::vector<int> m_sameResult;  ///< 1 where another ranked record has the same result.
    std::vector<ScrollPos> m_LocalCntRankMax;
    std::vector<DispInfo> m_youDispInfo;
    std::vector<DispInfo> m_otherDispInfo;
    std::vector<int> m_scrollSteps;
    int m_lineCount = 0;   ///< Read by the pages.
    int m_NowPage = 0;     ///< The first position shown; read by the pages.
    int m_scrollStep = 0;  ///< The chosen distance minus one.

private:
    /// Brings the first position back into the column once and answers where the lines start.
    int startPosition();
    void rebuildOwnLine();
    /// One line of the column by the rules that both rebuilds share; `pos` walks the positions.
    void buildRow(int row, int& pos, int start, bool up);
    void refreshScrollUp();
    void refreshline(int row, const Entry& entry, int sameResult);
    void refreshlineNone(int row);
    void refreshlineYou(const Entry& entry);
    void refreshlineYouNone();
};

/// "  5.00m", "-  1.00m", "12345.6m": a result in millimetres, the sign before the padding.
std::string makeRankingDistanceText(std::int32_t result);

}  // namespace tlayout
