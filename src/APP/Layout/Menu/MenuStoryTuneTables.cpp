// The tuning step tables and their text tables. The text tables and the rows marked "given" are the game's; every
// other row is our own invention (docs/own-data.md), made by the rules in MakeRow so that each row names texts that
// the message table holds.
#include <algorithm>
#include <vector>

#include "APP/Layout/Menu/MenuStoryInfo.h"

namespace {

using Row = MenuStoryInfo::TuneRow;
using Info = MenuStoryInfo;

constexpr int kNone = -1;

// Both ends belong to the run, so {24034, 24044} stands for 11 ids.
struct IdRun {
    int first;
    int last;
};

// Runs are joined in the order given and repeats are kept. An id's place in the result is the
// index that the table rows store, so inserting, dropping or moving a run changes what the rows
// pointing behind it mean.
std::vector<int> Expand(std::initializer_list<IdRun> runs) {
    std::vector<int> ids;
    for (const IdRun& run : runs) {
        for (int id = run.first; id <= run.last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

const std::vector<int>& StepNames() {
    // 24033 is left out, so index 32 is 24032 but index 33 is 24034; the last index, 44, is 50070.
    static const std::vector<int> ids = Expand({{24000, 24032}, {24034, 24044}, {50070, 50070}});
    return ids;
}

const std::vector<int>& Items(int kind) {
    // The ids that the first seven runs step over come at the end: index 8 is 24153, index 9 is
    // 24155, and 24154 waits at 51. The group 24145 to 24147 can be reached from 0, 45 and 48.
    static const std::vector<int> changing = Expand({{24145, 24153},
                                                     {24155, 24159},
                                                     {24161, 24161},
                                                     {24163, 24164},
                                                     {24166, 24172},
                                                     {24174, 24191},
                                                     {24193, 24195},
                                                     {24145, 24147},
                                                     {24145, 24147},
                                                     {24154, 24154},
                                                     {24160, 24160},
                                                     {24162, 24162},
                                                     {24165, 24165},
                                                     {24173, 24173},
                                                     {24192, 24192}});
    static const std::vector<int> special = Expand({{24196, 24257}});
    static const std::vector<int> other =
        Expand({{24045, 24046}, {24050, 24144}, {24045, 24045}, {24047, 24048}, {24045, 24045}, {24049, 24049}});
    return kind == Info::kChangingCars ? changing : kind == Info::kSpecialCars ? special : other;
}

const std::vector<int>& Parts(int kind) {
    // Up to index 19 this agrees with the list of the other cars. At 20 it turns to 24324, where
    // the other cars have 24282.
    static const std::vector<int> changing = Expand({{24260, 24260},
                                                     {24263, 24281},
                                                     {24324, 24325},
                                                     {24284, 24285},
                                                     {24326, 24335},
                                                     {24295, 24296},
                                                     {24336, 24362},
                                                     {24260, 24260}});
    static const std::vector<int> other = Expand({{24260, 24260}, {24263, 24323}, {24261, 24262}});
    static const std::vector<int> none;
    return kind == Info::kChangingCars ? changing : kind == Info::kOtherCars ? other : none;
}

// ---- Invented rows ----------------------------------------------------------------------------------------------

/// The parts window's icon of an invented row: the power rows cycle through 1 to 4, the handling rows through 0 and
/// 5, the high rows through all six.
int InventedIcon(int row) {
    if (row < Info::kFirstHandlingRow) {
        return 1 + row % 4;
    }
    if (row < Info::kFirstHighRow) {
        return row % 2 == 0 ? 0 : 5;
    }
    return row % 6;
}

/// Step names, frames, pictures and header texts go by row + 2 (0 to 2 are the first steps); a row names its own
/// item lines and one part.
Row MakeRow(int kind, int row) {
    Row made;
    // Filled first, so each word that the branches below leave alone reads as empty.
    made.fill(kNone);
    const bool special = kind == Info::kSpecialCars;
    switch (row) {
    case Info::kPowerAlertRow:
    case Info::kHandlingAlertRow:
        made[Info::kWordFrame] = row + 2;
        made[Info::kWordIcon] = 6;
        break;
    case Info::kFlaggedFirstStepRow:
        made[Info::kWordStepName] = 1;
        made[Info::kWordFrame] = 1;
        made[Info::kWordPicture] = 1;
        made[Info::kWordHeaderText] = 1;
        made[Info::kWordIcon] = 7;
        break;
    default:
        // Row 0 takes index 0 and row 1 already index 3, which keeps index 1 free for the flagged
        // first-step row above.
        made[Info::kWordStepName] = row == 0 ? 0 : row + 2;
        made[Info::kWordFrame] = row == 0 ? 0 : row + 2;
        made[Info::kWordPicture] = made[Info::kWordFrame];
        made[Info::kWordHeaderText] = made[Info::kWordFrame];
        made[Info::kWordIcon] = InventedIcon(row);
        break;
    }
    // The item lines.
    if (kind == Info::kOtherCars) {
        if (row < Info::kPowerAlertRow) {
            made[Info::kWordFirstItem] = 2 * row;
            made[Info::kWordFirstItem + 1] = 2 * row + 1;
        } else {
            // Numbering starts anew at the power alert row, which takes 93 and 94; the row after
            // it takes 95 and 96.
            made[Info::kWordFirstItem] = 93 + 2 * (row - Info::kPowerAlertRow);
            made[Info::kWordFirstItem + 1] = 94 + 2 * (row - Info::kPowerAlertRow);
        }
    } else if (row < Info::kPowerAlertRow) {
        // One line for each row here, and two from the power alert row on: 32 and 33, then 34 and
        // 35.
        made[Info::kWordFirstItem] = row;
    } else {
        made[Info::kWordFirstItem] = 32 + 2 * (row - Info::kPowerAlertRow);
        made[Info::kWordFirstItem + 1] = 33 + 2 * (row - Info::kPowerAlertRow);
    }
    // One part for each step.
    if (kind == Info::kOtherCars) {
        // Index 0 of the part list is passed over, so row 0 names part 1.
        made[Info::kWordFirstPart] = row < Info::kPowerAlertRow          ? row + 1
                                     : row == Info::kFlaggedFirstStepRow ? 62
                                                                         : kNone;
    } else if (kind == Info::kChangingCars) {
        made[Info::kWordFirstPart] = row < Info::kPowerAlertRow          ? row + 1
                                     : row >= Info::kFlaggedFirstStepRow ? row - 1
                                                                         : kNone;
    }
    // This has to follow the switch, whose values it replaces: the frame becomes the plain row, so
    // row 5 has frame 5 and not 7, and the icon is 6 throughout. The item lines set above stay.
    if (special) {
        // Item texts only (given).
        made[Info::kWordStepName] = kNone;
        made[Info::kWordPicture] = kNone;
        made[Info::kWordHeaderText] = kNone;
        made[Info::kWordFrame] = row;
        made[Info::kWordIcon] = 6;
    }
    return made;
}

// ---- Given rows ---------------------------------------------------------------------------------------------------

struct GivenRow {
    int row;
    Row words;
};

// The words stand in the order of the kWord indices. A list cut short would be filled up with 0,
// which is a valid index, so empty words have to be written out as -1.
constexpr GivenRow kGivenOtherRows[] = {
    {0, {0, 0, 1, -1, -1, -1, 0, -1, -1, 0, 0, 0, -1, 1}},
    {1, {3, 2, 3, -1, -1, -1, 1, 2, -1, 3, 3, 3, 41, 4}},
    {32, {-1, 93, 94, -1, -1, -1, -1, -1, -1, 34, -1, -1, -1, 6}},
    {35, {2, 99, 100, 101, -1, -1, 63, -1, -1, 2, 2, 2, -1, 7}},
};

/// Handling steps 2, 5, 8 and 10 of the changing cars (given).
constexpr int kChangeRows[] = {11, 14, 17, 19};
// Paired by position with kChangeRows: row 11 brings car 78 and row 19 car 81.
constexpr int kChangeCars[] = {78, 79, 80, 81};

using Table = std::array<Row, Info::kTuneRows>;

Table MakeTable(int kind) {
    Table table;
    for (int row = 0; row < Info::kTuneRows; ++row) {
        table[row] = MakeRow(kind, row);
    }
    // A given row replaces the invented one whole, while a car change further down sets one word
    // and keeps the rest of the invented row.
    if (kind == Info::kOtherCars) {
        for (const GivenRow& given : kGivenOtherRows) {
            table[given.row] = given.words;
        }
    }
    if (kind == Info::kChangingCars) {
        for (size_t change = 0; change < std::size(kChangeRows); ++change) {
            table[kChangeRows[change]][Info::kWordNewCar] = kChangeCars[change];
        }
    }
    return table;
}

// A row's word can be passed on unchecked: -1, like an index past the end, comes back as kNone.
int Lookup(const std::vector<int>& ids, int index) {
    return index >= 0 && static_cast<size_t>(index) < ids.size() ? ids[index] : kNone;
}

}  // namespace

const MenuStoryInfo::TuneRow& MenuStoryInfo::GetTableRow(int kind, int row) {
    // Built on the first call and then kept, so the returned references stay valid. The kind is
    // used as the index, so the order here goes with the numbers of the kind constants.
    static const std::array<Table, 3> tables = {MakeTable(kChangingCars), MakeTable(kSpecialCars),
                                                MakeTable(kOtherCars)};
    // Arguments out of range still give a row: kind 7 is read as 2, and a row outside the table as
    // row 0, not as an empty one.
    const Table& table = tables[std::clamp(kind, 0, 2)];
    return table[row >= 0 && row < kTuneRows ? row : 0];
}

int MenuStoryInfo::GetStepNameMessage(int index) {
    return Lookup(StepNames(), index);
}

int MenuStoryInfo::GetItemMessage(int kind, int index) {
    return Lookup(Items(kind), index);
}

int MenuStoryInfo::GetPartMessage(int kind, int index) {
    return Lookup(Parts(kind), index);
}
