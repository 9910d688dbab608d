// The rival search's conditions: region, ghost level, maker and model, with the tables that grey the empty rows.
#include "APP/Layout/Target/MenuLayoutTargetB072.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Target/MenuLayoutTargetB072Detail.h"
#include "APP/Layout/Target/TargetMenuTexts.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

using namespace rival_search;
using namespace target_screen;

/// The rows of a list window before its cursor.
constexpr int kRowsBeforeCursor = 4;
/// The marks of the rows around a list's cursor, four before it and four after.
constexpr const char* kRowMarks[TargetText::kSlotCount] = {
    "search_select00", "search_select01", "search_select02", "search_select03", "search_select04",
    "search_select05", "search_select06", "search_select07", "search_select08",
};
/// The hit counts of the rows from four before the cursor to three after it.
constexpr const char* kRowCounts[TargetText::kSlotCount - 1] = {
    "srch_num00", "srch_num01", "srch_num02", "srch_num03", "srch_num04", "srch_num05", "srch_num06", "srch_num07",
};

/// The maker ids of the maker screen's positions; maker 5 has none.
constexpr std::array<int, B072::kMakerPositions> kMakerOfPosition = {7, 1, 2, 0, 6, 3, 4, 7, 7, 7};
/// The model movie's maker picture, by maker id.
constexpr std::array<int, 8> kMakerPicture = {3, 1, 2, 5, 6, 7, 4, 0};
/// The maker movie marks its first eight positions: the makers shown and the one after them.
constexpr int kMakerMarks = kMakerShown + 1;
/// The model movie's car ids are those of the catalogue less two; its 0 is the first model.
constexpr int kModelCarIdOffset = 2;

// Gives the count table's row of a region, with the id for all regions abroad read as row 0. The
// result is null without an accessor or for an id outside the table, which the three count
// functions below turn into kNoCount. The pointer leads into the accessor's own table, so callers
// use it at once and don't keep it.
const TargetSearchCountTable::Region* CountsOf(int regionId) {
    const int row = regionId == kAllRegionsAbroad ? 0 : regionId;
    TargetDataAccessor* accessor = Accessor();
    if (accessor == nullptr || row < 0 || row >= TargetSearchCountTable::kRegions) {
        return nullptr;
    }
    return &accessor->GetCarSummaryCountTable().regions[static_cast<size_t>(row)];
}

/// The level total of a region, kNoCount when none is known.
int LevelTotal(int regionId, int level) {
    const TargetSearchCountTable::Region* region = CountsOf(regionId);
    return region != nullptr && level >= 0 && level < TargetSearchCountTable::kLevels
               ? region->levels[static_cast<size_t>(level)].total
               : kNoCount;
}

// The level is used as an index just as it comes, and callers pass it counted from 1, as
// m_niSelLevel holds it. An index out of range gives kNoCount rather than 0, so the row reads as
// unknown and not as empty.
int MakerTotal(int regionId, int level, int maker) {
    const TargetSearchCountTable::Region* region = CountsOf(regionId);
    if (region == nullptr || level < 0 || level >= TargetSearchCountTable::kLevels || maker < 0 ||
        maker >= TargetSearchCountTable::kMakers) {
        return kNoCount;
    }
    return region->levels[static_cast<size_t>(level)].makers[static_cast<size_t>(maker)].total;
}

// The model counts from 0, while the list on screen has its first model in row 1, so a caller that
// starts from a list row passes row - 1.
int ModelCount(int regionId, int level, int maker, int model) {
    const TargetSearchCountTable::Region* region = CountsOf(regionId);
    if (region == nullptr || level < 0 || level >= TargetSearchCountTable::kLevels || maker < 0 ||
        maker >= TargetSearchCountTable::kMakers || model < 0 || model >= TargetSearchCountTable::kModels) {
        return kNoCount;
    }
    return region->levels[static_cast<size_t>(level)]
        .makers[static_cast<size_t>(maker)]
        .models[static_cast<size_t>(model)]
        .count;
}

/// A row's hit count; none without a count from the server, which would read "-1 found".
std::string RowCountText(int count) {
    std::string text;
    return count == kNoCount ? text : TargetText::MakeSearchCountTenThousandText(text, count);
}

}  // namespace

// Turns a cursor position into a maker id: position 0 gives 7 and position 4 gives 6. A position
// outside the table gives 0, which is also the true id at position 3, so the result alone doesn't
// tell a bad position.
int MenuLayoutTargetB072::MakerAtPosition(int position) {
    return position >= 0 && position < kMakerPositions ? kMakerOfPosition[static_cast<size_t>(position)] : 0;
}

// The reverse of MakerAtPosition, over the shown positions only, because the table repeats maker 7
// in its unused tail. Maker 6 gives 4 and maker 7 gives 0. Callers must handle -1 before they use
// the result as an index.
int MenuLayoutTargetB072::PositionOfMaker(int maker) {
    for (int position = 0; position < kMakerShown; ++position) {
        if (kMakerOfPosition[static_cast<size_t>(position)] == maker) {
            return position;
        }
    }
    return -1;
}

// Ids 0 to 49 stand for themselves and 50 is already outside. Every access to m_makers and
// m_SelModelTEST by region goes through this check.
int MenuLayoutTargetB072::RegionRow(int regionId) {
    const int row = regionId == kAllRegionsAbroad ? 0 : regionId;
    return row >= 0 && row < kTableRegions ? row : -1;
}

int MenuLayoutTargetB072::GetMakerAvailability(int region, int position) const {
    const int row = RegionRow(region);
    return row >= 0 && position >= 0 && position < kMakerPositions
               ? m_makers[static_cast<size_t>(row)][static_cast<size_t>(position)]
               : 0;
}

// The marks and skip flags of the chosen region's and maker's models. The table is indexed by
// maker id here, while m_makers is indexed by screen position, so the two indices must not be
// mixed. For a region or maker outside the table the shared scratch row is cleared and returned,
// so what is written there lasts only until the next such call of ModelRows or MakerRow.
B072::ScratchRow& MenuLayoutTargetB072::ModelRows() {
    const int row = RegionRow(m_SelRegionId);
    const int maker = m_SelFacturer >= 0 && m_SelFacturer < kMakerPositions ? m_SelFacturer : -1;
    if (row < 0 || maker < 0) {
        m_scratch.fill(0);
        return m_scratch;
    }
    return m_SelModelTEST[static_cast<size_t>(row)][static_cast<size_t>(maker)];
}

// Gives kMakerPositions flags in the order of the maker screen. The scratch row that stands in for
// an unknown region is longer than that, so callers may write all ten positions either way.
int* MenuLayoutTargetB072::MakerRow() {
    const int row = RegionRow(m_SelRegionId);
    if (row < 0) {
        m_scratch.fill(0);
        return m_scratch.data();
    }
    return m_makers[static_cast<size_t>(row)].data();
}

std::string MenuLayoutTargetB072::RegionName() const {
    return Mode::GameInfo::GetRegionName(m_SelRegionId);
}

std::string MenuLayoutTargetB072::LevelText() const {
    std::string text;
    return TargetMenuTexts::MakeLevelText(text, m_niSelLevel);
}

std::string MenuLayoutTargetB072::MakerName() const {
    std::string text;
    return TargetText::MakeListedText(text, m_SelFacturer);
}

// Asks the net service which regions have entries and hands the region movie one flag for each
// row. It also wipes the model marks of every region and maker, so marks of an earlier search
// don't carry over into the new one.
void MenuLayoutTargetB072::SetCountryStatesInit(FlashCommonInOut& movie) {
    for (auto& region : m_SelModelTEST) {
        for (ScratchRow& maker : region) {
            maker.fill(0);
        }
    }
    // Ids from 47 up have no row and are dropped, except the id for all regions abroad, which
    // marks row 0. Without a net service the set is empty and every row stays unavailable.
    std::array<bool, kRegionRows> available{};
    const std::shared_ptr<Mode::NetService> net = Mode::NetService::GetInstance();
    const std::set<std::uint32_t> regions = net != nullptr ? net->GetPlaceRegions() : std::set<std::uint32_t>{};
    for (const std::uint32_t id : regions) {
        Sys::Printf(Sys::kLogInfo, "===count  %d  \n", static_cast<int>(id));
        if (id < kRegionRows) {
            available[id] = true;
        }
        if (id == kAllRegionsAbroad) {
            available[0] = true;
        }
    }
    if (m_niRegionListKind == kCountries) {
        int position = 0;
        // The cursor's start is the number of available rows before the player's own region. With
        // rows 0, 2 and 7 available and own region 5, rows 0 to 4 count two, so the cursor starts
        // at 2. The second bound keeps an own region above 46 from reading past the array.
        for (int row = 0; row < kRegionRows && row < OwnRegion(); ++row) {
            position += available[static_cast<size_t>(row)] ? 1 : 0;
        }
        menu::SetInt(movie, "default_cur_pos", position);
        m_SelSelect = position;
        Sys::Printf(Sys::kLogInfo, "===test %d ========== \n", position);
    }
    std::string states;
    // Builds one "row:flag," entry per row, such as "0:1,1:0,2:1,", with the trailing comma kept.
    for (int row = 0; row < kRegionRows; ++row) {
        states += std::to_string(row) + ":" + (available[static_cast<size_t>(row)] ? "1" : "0") + ",";
    }
    menu::SetString(movie, "country_states", states);
    for (int line = 0; line < 3; ++line) {
        Sys::Printf(Sys::kLogInfo, "========================= \n");
    }
    Sys::Printf(Sys::kLogInfo, "===SetCountryStatesInit %s  \n", states.c_str());
    for (int line = 0; line < 3; ++line) {
        Sys::Printf(Sys::kLogInfo, "========================= \n");
    }
}

// One frame of choosing in a list whose cursor the movie holds: the keys become a step request to
// the movie, and the cursor is read back from it. The marks come from the region table or from the
// current model row, depending on the kind. The flags beside the marks can block a direction.
void MenuLayoutTargetB072::SkipSelectUpdate(FlashCommonInOut& movie, SelectKind kind) {
    ScratchRow& rows = kind == kSkipRegion ? m_TEST : ModelRows();
    auto [direction, decide, back] = ReadMenuKeys(m_pInput.get());
    const int position = menu::GetInt(movie, "get_cur_pos");
    // While the movie reports a scroll, decide and back are dropped, so a choice can't fall on a
    // row that is still moving. The direction is still taken.
    if (menu::GetInt(movie, "get_scene_scroll") == 1) {
        decide = false;
        back = false;
    }
    // Marks begin at slot 100, so cursor 4 reads slot 104. A position beyond the table counts as
    // mark 0.
    const int row = kRowBase + position;
    const int mark = row >= kRowBase && row < kScratch ? rows[static_cast<size_t>(row)] : 0;
    // The searches use different marks for an empty row: models by level carry kMarkEmpty, while
    // regions and models by name carry kRegionEmpty. Comparing with the wrong one would let the
    // player decide on an empty row.
    const int refused = kind == kSkipLevelModel ? kMarkEmpty : kRegionEmpty;
    if (decide && mark == refused) {
        movie.PlaySE(kToneRefused);
        decide = false;
    }
    // A set flag means that no row on that side can be chosen. Dropping the step keeps the cursor
    // from entering a stretch of greyed rows with no end to skip to.
    if ((direction < 0 && rows[kNoneBefore] == 1) || (direction > 0 && rows[kNoneAfter] == 1)) {
        direction = 0;
    }
    if (direction != 0) {
        menu::SetInt(movie, "sel_select00_next", direction);
    }
    if (position != m_SelSelect) {
        PlayMove(movie);
    }
    // Read before the extra Update below, so a step that the movie carries out in that Update is
    // noticed in the next frame, where the comparison above plays the move sound.
    m_SelSelect = menu::GetInt(movie, "get_cur_pos");
    if (direction != 0) {
        movie.Update();
    }
    // The order settles ties: a decision or a back in the frame in which the time runs out still
    // counts as the player's own.
    if (decide) {
        SelectEnd(movie, kDecide);
    } else if (back) {
        SelectEnd(movie, kBack);
    } else if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
    }
    if (decide || back) {
        menu::SetInt(movie, "skip_select00", 1);
        menu::SetInt(movie, "skip_delay00", 0);
    }
}

// Carries the cursor over greyed regions. With rows 6 and 7 greyed and 8 free, a step from 5 lands
// on 6, which starts a skip with direction 1. The following frames move on to 7 and 8, and the
// skip ends once the cursor is found on a free row. While it runs, neither the keys nor the time
// limit are looked at.
void MenuLayoutTargetB072::RegionSkipFrame(FlashCommonInOut& movie) {
    const auto greyed = [this](int row) {
        return row >= 0 && row < kRegionRows && m_TEST[static_cast<size_t>(kRowBase + row)] == kRegionEmpty;
    };
    // Kept because SkipSelectUpdate overwrites m_SelSelect, and the direction of a new skip is the
    // difference between the two.
    const int before = m_SelSelect;
    const int position = menu::GetInt(movie, "get_cur_pos");
    Sys::Printf(Sys::kLogInfo, "=============m_TEST[ 99 ] %d   \n", m_TEST[kSkipRunning]);
    if (m_TEST[kSkipRunning] == 1) {
        if (greyed(position)) {
            menu::SetInt(movie, "sel_select00_next", m_TEST[kSkipDirection]);
            movie.Update();
            if (menu::GetInt(movie, "get_cur_pos") != before) {
                PlayMove(movie);
            }
            m_SelSelect = menu::GetInt(movie, "get_cur_pos");
        } else {
            m_TEST[kSkipRunning] = 0;
            menu::SetInt(movie, "skip_select00", 0);
        }
        return;
    }
    // Looks for a free row on each side of the cursor and leaves the answer in the table for
    // SkipSelectUpdate. If rows 10 to 46 are all greyed and the cursor is on 9, kNoneAfter becomes
    // 1 and a step down is ignored.
    bool freeAfter = false;
    for (int row = position + 1; row < kRegionRows; ++row) {
        freeAfter = freeAfter || !greyed(row);
    }
    bool freeBefore = false;
    for (int row = 0; row < position; ++row) {
        freeBefore = freeBefore || !greyed(row);
    }
    m_TEST[kNoneAfter] = freeAfter ? 0 : 1;
    m_TEST[kNoneBefore] = freeBefore ? 0 : 1;
    SkipSelectUpdate(movie, kSkipRegion);
    // The sub-state is looked at again because SkipSelectUpdate may just have ended the choice. A
    // skip begins only while the player is still choosing.
    if (SubStateAs<ChoiceStep>(m_s_mode) == ChoiceStep::Choose && m_SelSelect != before && greyed(m_SelSelect)) {
        m_TEST[kSkipRunning] = 1;
        m_TEST[kSkipDirection] = m_SelSelect < before ? -1 : 1;
    }
}

// Sets the level list to open at the player's own ghost level. Levels count from 1 and rows from
// 0, and a missing or zero level is raised to 1, so the row can't become -1. After a back the
// cursor is left at 0 instead, since the top menu comes next and not the level list.
void MenuLayoutTargetB072::PrepareLevelMovie(bool afterBack) {
    TargetDataAccessor* accessor = Accessor();
    int level = accessor != nullptr ? accessor->GetUserGhostLevel() : 0;
    level = std::max(level, 1);
    menu::SetInt(m_level, "get_scene_inout", 0);
    menu::SetInt(m_level, "your_level", level - 1);
    menu::SetInt(m_level, "default_cur_pos", level - 1);
    menu::SetInt(m_level, "power_select00", 0);
    if (Mode::GameInfo::GetInstance().IsSpecialCar(-1)) {
        menu::SetInt(m_level, "power_select00", 1);
    }
    m_level.Update();
    m_SelSelect = afterBack ? 0 : level - 1;
    Sys::Printf(Sys::kLogInfo, "=============:Mode20 LV %d  \n", m_SelSelect);
}

// Shared body of the two region steps, run once a frame: prepare, wait for the movie to come in,
// choose, leave. The flag selects the texts, the title and the steps that follow.
void MenuLayoutTargetB072::RegionSel(bool byName) {
    m_pShown = &m_region;
    Timer().Update();
    if (byName) {
        AddMenuLayoutText("srch_info00", SearchedName());
    }
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare:
        if (byName) {
            m_region.CleanFontCache();
        }
        // The marks must be cleared here because ShowRegionRows skips slots that fall outside the
        // list, so an old mark would stay there.
        for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
            menu::SetInt(m_region, kRowMarks[slot], 0);
        }
        m_region.Update();
        menu::SetInt(m_region, "sel_select00_next", 0);
        menu::SetInt(m_region, "title_select00", byName ? 1 : 0);
        menu::SetInt(m_region, "skip_select00", 0);
        menu::SetInt(m_region, "skip_delay00", kSkipDelay);
        m_region.Update();
        m_SelSelect = menu::GetInt(m_region, "get_cur_pos");
        // A skip left over from an earlier visit would move the cursor before the player touches a
        // key. LeaveRegionSel may also have stored a row number in this slot.
        m_TEST[kSkipRunning] = 0;
        m_TEST[kSkipDirection] = 0;
        ScreenIn(m_region, kHeaderScreens, kFooterChoice, IsJapanese() ? kTitlePrefecture : kTitleCountry);
        break;
    case ChoiceStep::WaitIn:
        if (m_region.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose:
        // The country list of a search by name does without the skip over greyed rows. Its
        // direction flags then stay as they are, since only RegionSkipFrame works them out.
        if (!byName || m_niRegionListKind == kPrefectures) {
            RegionSkipFrame(m_region);
        } else {
            SkipSelectUpdate(m_region, kSkipRegion);
        }
        break;
    case ChoiceStep::Leave:
    default:
        if (LeaveRegionSel(byName)) {
            return;
        }
        break;
    }
    ShowRegionRows();
}

// Returns false until the movie has gone out and HandOver has set the next step. Only then are the
// region id, the cursor and the next screen's data written, so they change once per visit.
bool MenuLayoutTargetB072::LeaveRegionSel(bool byName) {
    const bool back = m_Endid == kEndBack;
    if (!HandOver(m_region, byName ? &B072::ModeNameRegionSearch : &B072::ModeLevelSel,
                  byName ? &B072::Mode4 : &B072::ModeTop)) {
        return false;
    }
    m_TEST[kNoneBefore] = 0;
    m_TEST[kNoneAfter] = 0;
    // Prefecture ids follow the rows, so row 12 gives 13. The country list can't be reckoned that
    // way, so its id is taken from the movie instead.
    m_SelRegionId = m_SelSelect + 1;
    if (m_niRegionListKind == kCountries) {
        m_SelRegionId = menu::GetInt(m_region, "country_id04");
        if (byName) {
            // The slot of the skip flag is reused to hold the chosen row, counted from 1.
            // RegionSel sets it back to 0 when it prepares the screen again.
            m_TEST[kSkipRunning] = m_SelSelect + 1;
        }
    }
    // This must come before PrepareLevelMovie, which puts the cursor on the player's own level.
    // Resetting it afterwards would lose that row.
    m_SelSelect = 0;
    if (!byName) {
        PrepareLevelMovie(back);
    } else {
        if (back) {
            CarCreateStart(kRequestName);
        }
        m_niListCursor = m_niRegionListKind == kPrefectures && !back ? 2 : 1;
    }
    return true;
}

// The cursor's row always sits in slot 4 of the nine. With the cursor on row 2, slots 0 and 1
// would be rows -2 and -1 and are left alone, while slot 4 shows table slot 102.
void MenuLayoutTargetB072::ShowRegionRows() {
    const int position = menu::GetInt(m_region, "get_cur_pos");
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        const int row = position - kRowsBeforeCursor + slot;
        if (row >= 0 && row < kTableRegions) {
            menu::SetInt(m_region, kRowMarks[slot], m_TEST[static_cast<size_t>(kRowBase + row)]);
        }
    }
}

void MenuLayoutTargetB072::Mode20() {
    RegionSel(false);
}

void MenuLayoutTargetB072::ModeNameRegionSel() {
    RegionSel(true);
}

void MenuLayoutTargetB072::ModeLevelSel() {
    m_pShown = &m_level;
    Timer().Update();
    AddMenuLayoutText("srch_info00", RegionName());
    for (int row = 0; row < kLevels; ++row) {
        const int total = LevelTotal(m_SelRegionId, row + 1);
        // An unknown count has its own mark, apart from a count of zero, so a level without data
        // from the server isn't shown as empty. The marks are worked out anew each frame from the
        // current count table.
        m_levelRows[static_cast<size_t>(row)] = total == 0 ? kMarkEmpty : total == kNoCount ? kMarkNoCount : kMarkFound;
    }
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare:
        menu::SetInt(m_level, "skip_select00", 0);
        menu::SetInt(m_level, "skip_delay00", 0);
        menu::SetInt(m_level, "get_scene_scroll", 0);
        for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
            menu::SetInt(m_level, kRowMarks[slot], 0);
        }
        m_level.Update();
        ScreenIn(m_level, kHeaderScreens, kFooterChoice, kTitleLevel);
        break;
    case ChoiceStep::WaitIn:
        if (m_level.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose:
        SelectUpdate(m_level, kSelectLevelRows);
        break;
    case ChoiceStep::Leave:
    default: {
        if (!HandOver(m_level, &B072::ModeLevelSearch, &B072::Mode20)) {
            break;
        }
        // Row 0 is level 1. The level is taken before the cursor is cleared for the next screen.
        m_niSelLevel = m_SelSelect + 1;
        m_SelSelect = 0;
        return;
    }
    }
    const int position = menu::GetInt(m_level, "get_cur_pos");
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        const int row = position - kRowsBeforeCursor + slot;
        if (row >= 0 && row < kLevelWindowRows) {
            menu::SetInt(m_level, kRowMarks[slot], m_levelRows[static_cast<size_t>(row)]);
        }
    }
    // There is one count text fewer than there are marks, so the last visible row has a mark but
    // no number. With the cursor on row 0, slot 4 shows the total of level 1 and slots 0 to 3 get
    // no text.
    for (int slot = 0; slot < kMakerShown + 1; ++slot) {
        const int row = position - kRowsBeforeCursor + slot;
        if (row >= 0 && row < kLevels) {
            AddMenuLayoutText(kRowCounts[slot], RowCountText(LevelTotal(m_SelRegionId, row + 1)));
        }
    }
}

// Chooses where the maker cursor starts, from the maker of the player's car. A maker without a
// position uses the one stored with the user data, and the clamp brings a -1 or too large a value
// into the shown range. By level, the region's availability row is also rebuilt here.
void MenuLayoutTargetB072::SetMakerFromUserCar(bool byLevel) {
    const Mode::UserData& user = Mode::GameInfo::GetInstance().GetUserData();
    const int maker = getCarSpec(user.carId).maker;
    int position = maker == kMakerWithoutPosition ? user.makerPosition : PositionOfMaker(maker);
    position = std::clamp(position, 0, kMakerShown - 1);
    if (!byLevel) {
        m_SelSelect = position;
        return;
    }
    int* row = MakerRow();
    std::fill(row, row + kMakerPositions, 1);
    for (int n = 0; n < kMakerShown; ++n) {
        // An unknown total differs from 0 and so counts as available; only a known zero closes a
        // maker.
        row[n] = MakerTotal(m_SelRegionId, m_niSelLevel, MakerAtPosition(n)) != 0 ? 1 : 0;
    }
    // If the player's own maker has no cars, the cursor goes to the first one that has. With
    // positions 0 and 2 empty and 1 available, a start at 2 becomes 1. If none is available it
    // rests on 0, where MakerSelectUpdate refuses the decision.
    if (row[position] == 0) {
        const int* first = std::find(row, row + kMakerShown, 1);
        position = first != row + kMakerShown ? static_cast<int>(first - row) : 0;
    }
    m_SelSelect = position;
}

// Puts the cursor back on the chosen maker. For a maker without a position the cursor stays as the
// caller left it.
void MenuLayoutTargetB072::SetMakerCursor() {
    const int position = PositionOfMaker(m_SelFacturer);
    if (position >= 0) {
        m_SelSelect = position;
    }
}

void MenuLayoutTargetB072::SetMakerFromCursor() {
    m_SelFacturer = MakerAtPosition(m_SelSelect);
}

// Here the screen keeps the cursor itself and tells the movie where it is, unlike
// SkipSelectUpdate, which asks the movie.
void MenuLayoutTargetB072::MakerSelectUpdate(FlashCommonInOut& movie) {
    const int* row = MakerRow();
    const auto available = [row](int position) {
        return position >= 0 && position < kMakerShown && row[position] == 1;
    };
    auto [direction, decide, back] = ReadMenuKeys(m_pInput.get());
    if (decide && !available(m_SelSelect)) {
        movie.PlaySE(kToneRefused);
        decide = false;
    }
    if (direction != 0) {
        const int before = m_SelSelect;
        // Passes over empty makers within one frame: from 1, with 2 and 3 empty, a step right
        // lands on 4. If no available maker lies that way the cursor stays and no sound is played.
        // There is no wrap round at the ends.
        for (int position = m_SelSelect + direction; position >= 0 && position < kMakerShown; position += direction) {
            if (available(position)) {
                m_SelSelect = position;
                break;
            }
        }
        if (m_SelSelect != before) {
            PlayMove(movie);
        }
    }
    menu::SetInt(movie, "sel_select00", m_SelSelect);
    if (decide) {
        SelectEnd(movie, kDecide);
    } else if (back) {
        SelectEnd(movie, kBack);
    } else if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
    }
}

// Shared body of the two maker steps. By name, the availability row is taken as it stands and
// there are no counts to show; by level, it is refreshed from the count table each frame, before
// the keys are handled.
void MenuLayoutTargetB072::MakerSel(bool byLevel) {
    m_pShown = &m_maker;
    Timer().Update();
    std::array<int, kMakerPositions> flags{};
    int* row = MakerRow();
    const std::string empty;
    AddMenuLayoutText("srch_date00", empty);
    if (!byLevel) {
        AddMenuLayoutText("data_text00", SearchedName());
        AddMenuLayoutText("data_text01", RegionName());
        for (int position = 0; position < kMakerPositions; ++position) {
            flags[static_cast<size_t>(position)] = row[position] == 0 ? kMakerEmpty : kMakerNoCount;
        }
    } else {
        AddMenuLayoutText("data_text01", LevelText());
        AddMenuLayoutText("data_text00", RegionName());
        flags.fill(kMakerEmpty);
        for (int position = 0; position < kMakerShown; ++position) {
            const int total = MakerTotal(m_SelRegionId, m_niSelLevel, MakerAtPosition(position));
            row[position] = total != 0 ? 1 : 0;
            // A maker with an unknown total can be chosen but gets no number. A known zero keeps
            // the empty mark and still shows its count.
            if (total == kNoCount) {
                flags[static_cast<size_t>(position)] = kMakerNoCount;
            } else {
                if (total > 0) {
                    flags[static_cast<size_t>(position)] = kMakerFound;
                }
                std::string text;
                AddMenuLayoutText(kRowCounts[position], TargetText::MakeSearchCountText(text, total));
            }
        }
    }
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare:
        // The cursor must already be set when this step begins, as SetMakerFromUserCar or
        // SetMakerCursor does. The marks go to the movie only in this sub-state.
        menu::SetInt(m_maker, "sel_select00", m_SelSelect);
        menu::SetInt(m_maker, "default_cur_pos", m_SelSelect);
        menu::SetInt(m_maker, "get_cur_pos", m_SelSelect);
        for (int position = 0; position < kMakerMarks; ++position) {
            menu::SetInt(m_maker, kRowMarks[position], flags[static_cast<size_t>(position)]);
        }
        Sys::Printf(Sys::kLogError, "========m_SelSelect======== %d  \n", m_SelSelect);
        m_maker.Update();
        ScreenIn(m_maker, kHeaderScreens, kFooterChoice, kTitleMaker);
        break;
    case ChoiceStep::WaitIn:
        if (m_maker.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose:
        MakerSelectUpdate(m_maker);
        break;
    case ChoiceStep::Leave:
    default:
        if (LeaveMakerSel(byLevel)) {
            return;
        }
        break;
    }
}

bool MenuLayoutTargetB072::LeaveMakerSel(bool byLevel) {
    const bool back = m_Endid == kEndBack;
    if (!HandOver(m_maker, byLevel ? &B072::ModeLevelModelSel : &B072::Mode9_0,
                  byLevel ? &B072::Mode24 : &B072::ModeNameRegionResult)) {
        return false;
    }
    // The maker id must be set first: ModelSelInit takes the maker's name and picture from it.
    SetMakerFromCursor();
    // HandOver has already put the next step in m_pStep, so this holds only when a maker was
    // decided by level, not after a back or a time-up. The model marks wiped here are refilled by
    // ShowModelConditions for the chosen maker.
    if (m_pStep == &B072::ModeLevelModelSel) {
        ModelSelInit(true);
        for (auto& region : m_SelModelTEST) {
            for (ScratchRow& maker : region) {
                maker.fill(0);
            }
        }
    }
    if (back) {
        CarCreateStart(byLevel ? kRequestLevel : kRequestNameRegion);
    }
    m_niListCursor = 1;
    return true;
}

void MenuLayoutTargetB072::ModeLevelMakerSel() {
    MakerSel(true);
}

void MenuLayoutTargetB072::ModeNameMakerSel() {
    MakerSel(false);
}

// Fills the model movie before its step begins, so region, level and maker must be final by then.
// The cursor starts at 1 because the first model's mark and count belong to row 1.
void MenuLayoutTargetB072::ModelSelInit(bool byLevel) {
    if (!byLevel) {
        AddMenuLayoutText("data_text00", SearchedName());
        AddMenuLayoutText("data_text01", RegionName());
    } else {
        AddMenuLayoutText("data_text00", RegionName());
        AddMenuLayoutText("data_text01", LevelText());
    }
    AddMenuLayoutText("data_text02", MakerName());
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        menu::SetInt(m_model, kRowMarks[slot], 0);
    }
    // For each maker with a position the picture number equals that position: maker 6 gives 4 and
    // maker 3 gives 5. Maker 5 gets 7, and an id outside the table is shown as maker 0.
    const int maker = m_SelFacturer >= 0 && m_SelFacturer < static_cast<int>(kMakerPicture.size()) ? m_SelFacturer : 0;
    menu::SetInt(m_model, "maker_select00", kMakerPicture[static_cast<size_t>(maker)]);
    menu::SetInt(m_model, "update_select00", 0);
    const bool released = Mode::GameInfo::GetInstance().IsReleaseTimeReached();
    menu::SetInt(m_model, "pajero_on00", released ? 1 : 0);
    Sys::Printf(Sys::kLogError, released ? "========pajero_onS========  \n" : "========pajero_off========  \n");
    menu::SetInt(m_model, "default_cur_pos", 1);
    menu::SetInt(m_model, "get_cur_pos", 1);
    m_model.Update();
    m_niModelCount = menu::GetInt(m_model, "items_max2") + 1;
}

void MenuLayoutTargetB072::ModelSel(bool byLevel) {
    m_pShown = &m_model;
    Timer().Update();
    if (!byLevel) {
        Sys::Printf(Sys::kLogInfo, "======Mode11======= \n");
    }
    ScratchRow& rows = ModelRows();
    // The marks are written before the sub-state runs, so SkipSelectUpdate judges a decision by
    // this frame's counts.
    ShowModelConditions(byLevel, rows);
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare:
        if (byLevel) {
            for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
                menu::SetInt(m_model, kRowMarks[slot], 0);
            }
        }
        menu::SetInt(m_model, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevel());
        menu::SetInt(m_model, "skip_select00", 0);
        menu::SetInt(m_model, "skip_delay00", kSkipDelay);
        m_model.Update();
        m_SelSelect = menu::GetInt(m_model, "get_cur_pos");
        // The skip flags lie in the same row as the marks, one set for each region and maker, so
        // they are cleared for the pair now chosen.
        rows[kSkipDirection] = 0;
        rows[kSkipRunning] = 0;
        ScreenIn(m_model, kHeaderScreens, kFooterChoice, kTitleModel);
        break;
    case ChoiceStep::WaitIn:
        if (m_model.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose:
        SkipSelectUpdate(m_model, byLevel ? kSkipLevelModel : kSkipNameModel);
        break;
    case ChoiceStep::Leave:
    default:
        if (LeaveModelSel(byLevel)) {
            return;
        }
        break;
    }
    ShowModelRows(byLevel);
}

void MenuLayoutTargetB072::ShowModelConditions(bool byLevel, ScratchRow& rows) {
    if (!byLevel) {
        AddMenuLayoutText("data_text00", SearchedName());
        AddMenuLayoutText("data_text01", RegionName());
        AddMenuLayoutText("data_text02", MakerName());
        return;
    }
    AddMenuLayoutText("srch_date00", std::string());
    AddMenuLayoutText("data_text01", LevelText());
    AddMenuLayoutText("data_text00", RegionName());
    // Model 0 goes to slot 101, model 1 to 102 and so on; slot 100, list row 0, isn't written. By
    // name this loop isn't reached, and the marks already in the table are used.
    for (int model = 0; model < kModelRows; ++model) {
        const int count = ModelCount(m_SelRegionId, m_niSelLevel, m_SelFacturer, model);
        rows[static_cast<size_t>(kRowBase + 1 + model)] = count == 0          ? kMarkEmpty
                                                          : count == kNoCount ? kMarkNoCount
                                                                              : kMarkFound;
    }
}

// As with the other conditions, nothing is stored until HandOver reports that the movie is out.
// The rest then runs for a decision, a back and a time-up alike, and the model is read each time.
bool MenuLayoutTargetB072::LeaveModelSel(bool byLevel) {
    const ScratchRow& rows = ModelRows();
    const bool back = m_Endid == kEndBack;
    if (!HandOver(m_model, byLevel ? &B072::Mode29 : &B072::Mode12_0,
                  byLevel ? &B072::ModeLevelMakerSel : &B072::Mode10)) {
        return false;
    }
    const int carId = menu::GetInt(m_model, "car_id_set_info04");
    // A movie id of 5 is looked up as catalogue id 7, while 0 is passed on unchanged.
    m_SelModel = getCarModel(carId == 0 ? 0 : carId + kModelCarIdOffset);
    // Lets the movie open again at this row when the player comes back to it, unless ModelSelInit
    // has set it to 1 in between.
    menu::SetInt(m_model, "default_cur_pos", menu::GetInt(m_model, "get_cur_pos"));
    if (byLevel) {
        const int position = menu::GetInt(m_model, "get_cur_pos");
        const int row = kRowBase + position;
        for (int line = 0; line < 2; ++line) {
            Sys::Printf(Sys::kLogInfo, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n");
        }
        Sys::Printf(Sys::kLogInfo, "=============:CAR_ID  %d  m_SelModel %d \n", carId, m_SelModel);
        Sys::Printf(Sys::kLogInfo, "=============:m_SelModelTEST[m_SelRegionId][m_SelFacturer][ 100+ v.ivalue ] %d \n",
                    row >= 0 && row < kScratch ? rows[static_cast<size_t>(row)] : 0);
        for (int line = 0; line < 2; ++line) {
            Sys::Printf(Sys::kLogInfo, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n");
        }
    }
    // Cleared before SetMakerCursor, which writes the cursor only for a maker that has a position;
    // otherwise the maker screen would open at a row of the model list.
    m_SelSelect = 0;
    if (!byLevel) {
        m_niListCursor = 1;
        // Going back leads to a result list again, so the cars of that list's request are set up
        // anew.
        if (back) {
            CarCreateStart(kRequestNameRegionMaker);
        }
    } else if (back) {
        SetMakerCursor();
    }
    return true;
}

void MenuLayoutTargetB072::ShowModelRows(bool byLevel) {
    const ScratchRow& rows = ModelRows();
    const int position = menu::GetInt(m_model, "get_cur_pos");
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        const int row = position - kRowsBeforeCursor + slot;
        if (row >= 0 && row < kTableRegions) {
            const int value = rows[static_cast<size_t>(kRowBase + row)];
            // A search by name marks its empty models as the region table does; the movie shows them as empty.
            menu::SetInt(m_model, kRowMarks[slot], byLevel || value != kRegionEmpty ? value : kMarkEmpty);
        }
    }
    // Only rows that hold a model get a count. With the cursor on row 1, slot 4 shows model 0, and
    // slot 3, which is row 0, gets no text.
    if (byLevel) {
        for (int slot = 0; slot < kMakerShown + 1; ++slot) {
            const int row = position - kRowsBeforeCursor + slot;
            if (row >= 1 && row <= kModelRows) {
                AddMenuLayoutText(kRowCounts[slot],
                                  RowCountText(ModelCount(m_SelRegionId, m_niSelLevel, m_SelFacturer, row - 1)));
            }
        }
    }
}

void MenuLayoutTargetB072::ModeLevelModelSel() {
    ModelSel(true);
}

void MenuLayoutTargetB072::Mode11() {
    ModelSel(false);
}
