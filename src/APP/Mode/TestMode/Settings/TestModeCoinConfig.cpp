/*
 * Builds its rows once, from a table chosen by locale, and from then on addresses them by text id
 * and not by position. OnEnter turns settings into choice indices, Update edits those, and
 * StoreSetting turns them back, clamped to each setting's range. The free-play row doubles as the
 * display of the event mode, so the event mode kept by OnEnter decides in Update which rows can be
 * edited.
 */
#include "APP/Mode/TestMode/Settings/TestModeCoinConfig.h"

#include <algorithm>

#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Settings/TestModeChoices.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

using Sys::Setting::kSettingRanges;

enum Text : int {
    kTextTitle = 2,
    kTextCoinChute = 59,
    kTextCardCost = 60,
    kTextGameCost = 61,
    kTextContinueCost = 62,
    kTextCourseCost = 63,
    kTextFreePlay = 64,
    kTextEventMode1 = 65,
    kTextEventMode2 = 66,
    kTextCredits = 49,
    kTextCreditsPerCoin = 50,
    kTextBoxTitle = 39,
};

constexpr int kJpLastPrice = 19;
/// Only OFF and ON can be chosen; an event mode shows its own text in the row instead.
constexpr int kFreePlayChoices[] = {kTextOff, kTextOn, kTextEventMode1, kTextEventMode2};
constexpr int kEditableFreePlayChoices = 2;

bool IsEventOn(int eventMode) {
    return eventMode == Sys::Setting::kEventOn1 || eventMode == Sys::Setting::kEventOn2;
}

/// The free-play row's choice that names the event mode.
int EventChoice(int eventMode) {
    // The event texts follow OFF and ON, so kEventOn1 gives index 2. The sum relies on kEventOn2
    // being the next value, which gives 3.
    return kEditableFreePlayChoices + eventMode - Sys::Setting::kEventOn1;
}
// These rows are locked and released as one group, and a decision on one of them can open the
// batch dialog.
constexpr int kPriceRows[] = {kTextCoinChute, kTextCardCost, kTextGameCost, kTextContinueCost, kTextCourseCost};

/// The JP edition offers prices up to 19 only.
template <int kLast>
constexpr auto MakeRows() {
    // Index 0 of the chute row means 1, while index 0 of a cost row means 0; OnEnter and
    // StoreSetting depend on that difference.
    return std::array{
        TestModeItem::Choice(kTextCoinChute, OneTo(kLast), TestModeStdMenu::TwoDigits(1), kTextCreditsPerCoin),
        TestModeItem::Choice(kTextCardCost, ZeroTo(kLast), TestModeStdMenu::TwoDigits(3), kTextCredits),
        TestModeItem::Blank(),
        TestModeItem::Choice(kTextGameCost, ZeroTo(kLast), TestModeStdMenu::TwoDigits(2), kTextCredits),
        TestModeItem::Choice(kTextContinueCost, ZeroTo(kLast), TestModeStdMenu::TwoDigits(2), kTextCredits),
        TestModeItem::Choice(kTextCourseCost, ZeroTo(kLast), TestModeStdMenu::TwoDigits(4), kTextCredits),
        TestModeItem::Blank(),
        TestModeItem::Choice(kTextFreePlay, kFreePlayChoices, kTextOff).Editing(kEditableFreePlayChoices),
        TestModeItem::Blank(),
        TestModeItem::Blank(),
        TestModeItem::Blank(),
        TestModeItem::Blank(),
        TestModeItem::Line(kTextExit),
    };
}
constexpr auto kJpRows = MakeRows<kJpLastPrice>();
// The maximum of the game cost bounds all five lists here; StoreSetting still clamps each value to
// the range of its own setting.
constexpr auto kRows = MakeRows<kSettingRanges.mGameCost.maximum>();

uint8_t Price(int index, const Sys::Setting::SettingRange& range) {
    return static_cast<uint8_t>(range.Clamp(index));
}

}  // namespace

TestModeCoinConfig::TestModeCoinConfig() {
    const bool isJp = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    SetItems(isJp ? std::span<const TestModeItem>(kJpRows) : kRows);
    SetBatchPage(kTextTitle);
    // On a drive cabinet these states last, because Update changes row states on the terminal
    // only.
    if (!IsTerminal()) {
        for (const int row : kPriceRows) {
            SetItemState(row, false, false);
        }
        SetItemState(kTextFreePlay, false, false);
    }
}

void TestModeCoinConfig::OnEnter(Sys::Setting::SettingData& settings) {
    SetValue(kTextCoinChute, settings.mCoinChute - 1);
    SetValue(kTextCardCost, settings.mBuyCardCost);
    SetValue(kTextGameCost, settings.mGameCost);
    SetValue(kTextContinueCost, settings.mContinueCost);
    SetValue(kTextCourseCost, settings.mFullCourseCost);
    m_niEventMode = settings.mEventMode;
    SetValue(kTextFreePlay, IsEventOn(m_niEventMode) ? EventChoice(m_niEventMode) : settings.mFreePlay);
}

void TestModeCoinConfig::StoreSetting(Sys::Setting::SettingData& settings) {
    settings.mCoinChute = Price(GetValue(kTextCoinChute) + 1, kSettingRanges.mCoinChute);
    settings.mBuyCardCost = Price(GetValue(kTextCardCost), kSettingRanges.mBuyCardCost);
    settings.mGameCost = Price(GetValue(kTextGameCost), kSettingRanges.mGameCost);
    settings.mContinueCost = Price(GetValue(kTextContinueCost), kSettingRanges.mContinueCost);
    settings.mFullCourseCost = Price(GetValue(kTextCourseCost), kSettingRanges.mFullCourseCost);
    // With an event on, the row holds an event index such as 2, which the test against 0 would
    // store as free play. The stored choice is left alone instead.
    if (settings.mEventMode == Sys::Setting::kEventOff) {
        settings.mFreePlay = GetValue(kTextFreePlay) != 0;
    }
}

void TestModeCoinConfig::Update() {
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    if (!IsTerminal()) {
        TestModeStdMenu::Update();
    } else {
        const bool isEvent = IsEventOn(m_niEventMode);
        // The event needs its own test: the row then holds 2 or more, and the second condition
        // alone would lock the prices. The states are set before the menu runs, so a change of
        // free play reaches the price rows on the next call.
        const bool pricesShown = isEvent || GetValue(kTextFreePlay) == 0;
        for (const int row : kPriceRows) {
            SetItemState(row, pricesShown, false);
        }
        SetItemState(kTextFreePlay, !isEvent, false);
        if (!UpdateBatchDialog()) {
            TestModeStdMenu::Update();
        }
        // Checked after the menu has run, so a row decided in this very call can open the dialog.
        const bool batchRowDecided =
            std::any_of(std::begin(kPriceRows), std::end(kPriceRows), [this](int row) { return IsDecided(row); }) ||
            IsDecided(kTextFreePlay);
        if (status != nullptr && !status->IsBatchDone() && batchRowDecided) {
            status->StartBatch();
        }
    }
    // A continue never costs more than a game. Both lists begin at 0, so indices compare as
    // prices: lowering the game cost from 3 to 2 pulls a continue cost of 3 down to 2, and raising
    // it again does not restore the 3.
    if (GetValue(kTextContinueCost) > GetValue(kTextGameCost)) {
        SetValue(kTextContinueCost, GetValue(kTextGameCost));
    }
}

void TestModeCoinConfig::Draw() {
    TestModeStdMenu::Draw();
    SetTextColour(TestModeColour::White);
    if (IsTerminal()) {
        DrawBoxTitle(180, kTextBoxTitle);
        DrawLinkCount(520, 132);
    } else {
        PrintCentred(132, kTextSetAtTerminal);
    }
    DrawBatchDialog();
}

}  // namespace Mode
