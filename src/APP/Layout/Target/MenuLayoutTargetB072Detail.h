// What the parts of the rival search share: the cover's titles and key sets, the frame counts, the key codes of the
// text inputs and the flags that its scratch tables keep beyond their rows. Only the rival search includes it.
#pragma once

#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/MenuLayoutTargetB072.h"
#include "APP/Layout/Target/TargetMenuState.h"

namespace rival_search {

using B072 = MenuLayoutTargetB072;
using layout::SetSubState;
using layout::SubStateAs;
using target_screen::ChoiceStep;

// Titles of the cover.
inline constexpr int kTitleCourse = 3;
inline constexpr int kTitleMaker = 15;
inline constexpr int kTitleModel = 16;
inline constexpr int kTitleName = 19;
inline constexpr int kTitleList = 26;
inline constexpr int kTitlePrefecture = 28;
inline constexpr int kTitleLevel = 29;
inline constexpr int kTitleTop = 34;
inline constexpr int kTitleCode = 35;
inline constexpr int kTitleCountry = 75;

inline constexpr int kHeaderScreens = 2;
inline constexpr int kHeaderInput = 0;
inline constexpr int kFooterChoice = 3;
inline constexpr int kFooterInput = 17;

inline constexpr int kFont = 3;
inline constexpr int kMenuManagerWarmUps = 4;
inline constexpr int kNoDataFrames = 180;
inline constexpr int kSkipDelay = 300;
inline constexpr int kWays = 3;
inline constexpr int kLevels = 10;
inline constexpr int kLevelWindowRows = 11;  ///< The level window reads one row past the levels.
inline constexpr int kMakerShown = 7;
inline constexpr int kModelRows = 20;
inline constexpr int kListRows = 11;
inline constexpr int kFullLevelList =
    10;  ///< Entries, the leading row with them, that make a level list worth narrowing.
inline constexpr int kAllRegionsAbroad = 99;
inline constexpr int kMakerWithoutPosition = 5;
inline constexpr int kHighlightFrames = 10;
inline constexpr int kConfirmStart = 2;  ///< The search code's confirm counter, set by its end key.
inline constexpr int kConfirmFrames = 5;
inline constexpr int kJumpFrames = 5;
inline constexpr int kEndKey = 105;
inline constexpr int kLastCodeKey = 35;
inline constexpr int kCodeLength = 6;
inline constexpr int kPositionNone = 0;

// Tones of the text inputs.
inline constexpr int kToneKeyMove = 32;
inline constexpr int kToneKeyTyped = 33;

// Flags of the region table beyond its rows.
inline constexpr int kNoneBefore = 96;
inline constexpr int kNoneAfter = 97;
inline constexpr int kSkipDirection = 98;
inline constexpr int kSkipRunning = 99;

// The steps of the top menu, the conditions, the result lists and the course follow a choice (ChoiceStep): ScreenIn
// brings the movie in and goes on to WaitIn, and SelectEnd takes it out and goes on to Leave.

/// The steps of the name input, whose end key has the name checked before it leaves.
enum class NameStep : int { Prepare = 0, WaitIn = 1, Type = 2, Check = 3, Leave = 4 };
static_assert(static_cast<int>(NameStep::WaitIn) == static_cast<int>(ChoiceStep::WaitIn), "ScreenIn goes on to it");
/// The steps of the notice that a search found nothing.
enum class NoticeStep : int { Show = 0, Read = 1, WaitOut = 2 };
/// The steps of a request under the network wait.
enum class FetchStep : int {
    ShowWait = 0,
    Send = 1,      ///< Once the wait is in.
    Answer = 2,    ///< Until the answer is in.
    Settle = 3,    ///< The result cars, or the ghost list's areas.
    HideWait = 4,  ///< Then the next step.
    Failure = 5,   ///< The error notice, then the end.
};

/// The mark beside a row of the level and model lists, as their movies read it.
enum RowMark : int { kMarkNoCount = 0, kMarkFound = 1, kMarkEmpty = 2 };
/// The mark beside a maker, as the maker movie reads it.
enum MakerMark : int { kMakerNoCount = 0, kMakerEmpty = 1, kMakerFound = 2 };
/// A row of the region table that has no ghost; the model table of a search by name marks its empty rows so too.
inline constexpr int kRegionEmpty = 1;
/// A count that the server has not given.
inline constexpr int kNoCount = -1;

inline constexpr int kMessageNameGuide = 28051;
inline constexpr int kMessageCodeGuide = 28053;

inline LayoutTimerObject& Timer() {
    return TargetMenuState::GetTimer();
}

inline TargetDataAccessor* Accessor() {
    return TargetDataAccessor::GetInstance();
}

/// Lists whose first row leads to a narrower search.
inline bool HasLeadingRow(int kind) {
    return kind == B072::kRequestName || kind == B072::kRequestNameRegion || kind == B072::kRequestNameRegionMaker ||
           kind == B072::kRequestLevel;
}

}  // namespace rival_search
