/*
 * Looks up what a page hands over when it ends with a given event. The compiled numbering is
 * stored as runs that are searched, the table numbering as one row per event, built at compile
 * time and indexed directly. Both lookups check the range first, and log and return an empty
 * hand-over outside it.
 */
#include "APP/Terminal/Framework/Events.h"

#include <array>

#include "APP/System/Log/Log.h"

namespace tlayout {
namespace {

struct CompiledRow {
    int first;  ///< The first event of a run that hands over alike.
    HandOver handOver;
};

// In event order; a run lasts until the next row's first event.
constexpr CompiledRow kCompiledRows[] = {
    {0, {15, 53}},   {1, {15, 532}},  {2, {0, 53}},    {3, {13, 54}},   {4, {13, 56}},
    {5, {13, 58}},   {6, {15, 71}},   {7, {15, 141}},  {8, {15, 171}},  {9, {15, 172}},
    {10, {15, 173}}, {11, {15, 174}}, {12, {15, 181}}, {13, {13, 181}}, {14, {5, 181}},
    {15, {13, 182}}, {16, {15, 183}}, {17, {15, 184}}, {18, {15, 185}}, {19, {5, 51}},
    {20, {12, 51}},  {21, {5, 52}},   {22, {0, 0}},    {23, {5, 0}},    {25, {13, 0}},
    {27, {5, 0}},    {28, {15, 0}},   {31, {0x46, 0}}, {33, {0x42, 0}}, {38, {0x40, 0}},
    {39, {0, 0}},    {41, {15, 0}},   {42, {0, 0}},    {51, {0x10, 0}}, {55, {0x30, kErrorRequest}},
    {56, {0, 0}},
};

// Rows that no run or request fills, such as 0, 1 and 12 to 26, keep flags 0 and request 0.
constexpr std::array<HandOver, kTableEventCount> MakeTableRows() {
    std::array<HandOver, kTableEventCount> rows{};
    auto run = [&rows](int first, int last, HandOver handOver) {
        for (int event = first; event <= last; ++event) {
            rows[static_cast<std::size_t>(event)] = handOver;
        }
    };
    run(2, 2, {0x30, kErrorRequest});
    run(3, 7, {15, 0});
    run(8, 9, {0x42, 0});
    run(10, 11, {5, 0});
    run(27, 33, {0x10, 0});
    constexpr std::array<HandOver, 24> requests = {
        {{15, 120}, {15, 121},  {15, 122},  {15, 123}, {0x10, 124}, {2, 125},  {2, 126},  {15, 128},
         {15, 129}, {15, 130},  {15, 131},  {15, 171}, {15, 172},   {15, 173}, {15, 174}, {13, 110},
         {15, 110}, {13, 1102}, {15, 1102}, {13, 111}, {15, 111},   {15, 112}, {15, 562}, {15, 51}}};
    // Entry 0 lands on event 39 and entry 23 on event 62, the last row, so the position in the
    // list decides the event: inserting an entry would shift all those after it.
    for (std::size_t index = 0; index < requests.size(); ++index) {
        rows[39 + index] = requests[index];
    }
    return rows;
}

constexpr std::array<HandOver, kTableEventCount> kTableRows = MakeTableRows();

}  // namespace

// The last row whose first event isn't above the index wins: event 26 passes row 25, stops at row
// 27 and gets {13, 0}. This needs the rows in ascending order, and the row for event 0 makes sure
// that each valid index finds one.
HandOver HandOverOf(CompiledEvent event) {
    const int index = ToInt(event);
    if (index < 0 || index >= kCompiledEventCount) {
        Sys::Printf(Sys::kLogInfoT, "a_niIdx %d\n", index);
        return {};
    }
    HandOver handOver;
    for (const CompiledRow& row : kCompiledRows) {
        if (row.first > index) {
            break;
        }
        handOver = row.handOver;
    }
    return handOver;
}

HandOver HandOverOf(TableEvent event) {
    const int index = ToInt(event);
    if (index < 0 || index >= kTableEventCount) {
        Sys::Printf(Sys::kLogErrorT, "setTransEventIdx_no_boost() event %d has no row\n", index);
        return {};
    }
    return kTableRows[static_cast<std::size_t>(index)];
}

}  // namespace tlayout
