/*
 * Runs each reset as an exchange between two menus: the main list, and a NO and YES question laid
 * over the chosen row. Update opens the question when a row is decided, mirrors the answer into
 * it, and calls Reset if the decision ends on YES. Settings are reset in a working copy that
 * OnEnter takes and StoreSetting hands back, while records, credits and rankings are cleared at
 * once.
 */
#include "APP/Mode/TestMode/Settings/TestModeConfigInit.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Setting/SettingDefault.h"

namespace Mode {
namespace {

enum Text : int {
    kTextDriveTitle = 284,
    kTextTerminalTitle = 285,
    kTextClearRecords = 287,
    kTextResetDrive = 288,
    kTextTerminalNote = 289,
    kTextClearRankings = 290,
    kTextResetTerminal = 291,
    kTextResetShop = 292,
    kTextClearRecordsNote = 293,
    kTextResetSettingsNote = 294,
    kTextClearRankingsNote = 295,
    kTextTerminalClearRecordsNote = 296,
    kTextShopBoxTitle = 297,
};

// The two blank choices give a row a value of 0 or 1 without printing anything. That value is the
// answer being edited, and Update copies it to the question's cursor.
constexpr int kEmptyPair[] = {kTextEmpty, kTextEmpty};
constexpr int kNo[] = {kTextNo};
constexpr int kYes[] = {kTextYes};

constexpr TestModeItem Action(int textId) {
    return TestModeItem::Choice(textId, kEmptyPair, kTextEmpty);
}

// The blank rows leave room for the notes, which Draw prints at fixed offsets from the top of the
// list. Moving an action row means moving its note there too.
constexpr TestModeItem kDriveRows[] = {
    TestModeItem::Blank(),   TestModeItem::Blank(), Action(kTextClearRecords),     TestModeItem::Blank(),
    TestModeItem::Blank(),   TestModeItem::Blank(), TestModeItem::Blank(),         TestModeItem::Blank(),
    Action(kTextResetDrive), TestModeItem::Blank(), TestModeItem::Blank(),         TestModeItem::Blank(),
    TestModeItem::Blank(),   TestModeItem::Blank(), TestModeItem::Line(kTextExit),
};
constexpr TestModeItem kTerminalRows[] = {
    TestModeItem::Blank(), Action(kTextClearRankings),    TestModeItem::Blank(), TestModeItem::Blank(),
    TestModeItem::Blank(), Action(kTextClearRecords),     TestModeItem::Blank(), TestModeItem::Blank(),
    TestModeItem::Blank(), Action(kTextResetTerminal),    TestModeItem::Blank(), TestModeItem::Blank(),
    TestModeItem::Blank(), TestModeItem::Blank(),         TestModeItem::Blank(), Action(kTextResetShop),
    TestModeItem::Blank(), TestModeItem::Line(kTextExit),
};

// Each row has a single choice, so the answer is the cursor's row: 0 for NO, 1 for YES.
constexpr TestModeItem kQuestionRows[] = {
    TestModeItem::Choice(kTextEmpty, kNo, kTextNo),
    TestModeItem::Choice(kTextEmpty, kYes, kTextNo),
};

void ClearCredits() {
    GameInfo& info = GameInfo::GetInstance();
    // This is a local copy, so the cleared record has to be set back for the change to count.
    CreditRecord credits = info.GetEventSetting();
    credits.ClearCredits();
    info.SetEventSetting(credits);
}

}  // namespace

TestModeYesNo::TestModeYesNo() {
    SetItems(kQuestionRows);
    m_niListX = 152;
    m_niListY = 180;
    m_niValueColumn = 520;
    SetItemStateAt(0, true, true);
    SetItemStateAt(1, true, true);
}

void TestModeYesNo::SetPosition(int x, int y) {
    m_niListX = x;
    m_niListY = y;
}

// The working copy starts from the current settings, so StoreSetting has a full record to hand
// back even if OnEnter has not run.
TestModeConfigInit::TestModeConfigInit() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalRows) : kDriveRows);
    m_niListX = 152;
    m_niListY = 180;
    m_niValueColumn = 520;
    m_niFooter = kTextSelectFooter;
    m_niTitle = IsTerminal() ? kTextTerminalTitle : kTextDriveTitle;
    // With the cursor on the exit row, a decision made straight away opens no question.
    MoveCursorTo(kTextExit);
}

// StoreSetting overwrites the whole record and not just the fields that were reset. The copy must
// therefore be renewed on each entry, or changes made elsewhere since the last one would be
// undone.
void TestModeConfigInit::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    m_bQuestionOpen = false;
    m_niCompletedRow = -1;
}

void TestModeConfigInit::StoreSetting(Sys::Setting::SettingData& settings) {
    settings = m_settings;
}

void TestModeConfigInit::Update() {
    const bool isDialogOpen = IsTerminal() && UpdateBatchDialog();
    if (!isDialogOpen) {
        TestModeStdMenu::Update();
        m_question.Update();
    }
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    // The shop reset needs the batch first: deciding it starts the batch and returns before the
    // question can open. Once the batch is done, a decision on this row falls through to the
    // question like the others.
    if (IsTerminal() && status != nullptr && !status->IsBatchDone() && IsDecided(kTextResetShop)) {
        status->StartBatch();
        return;
    }
    if (isDialogOpen) {
        return;
    }
    // Draw prints the completion mark at the cursor's height, so the mark must go as soon as the
    // cursor leaves the row.
    if (GetCursor() != m_niCompletedRow) {
        m_niCompletedRow = -1;
    }
    // The exit row has no answer to edit. Without this return, the test below, which is not tied
    // to one row, would open a question on it.
    if (IsDecided(kTextExit)) {
        return;
    }
    const int row = GetCursor();
    // As long as the row stays decided, its value follows the input and is mirrored on every call.
    // The first call forces 0, so the question opens on NO whatever the row held before.
    if (IsDecided(-1)) {
        m_niCompletedRow = -1;
        int answer = GetValueAt(row);
        if (!m_bQuestionOpen) {
            m_bQuestionOpen = true;
            answer = 0;
        }
        SetValueAt(row, answer);
        m_question.MoveCursorToRow(answer);
        m_question.SetDecided(true);
        return;
    }
    // The decision has ended with the question still open, so its cursor now holds the answer: 1
    // resets and marks the row, 0 merely closes. Both ways the row's value returns to 0 for the
    // next question.
    if (m_bQuestionOpen) {
        if (m_question.GetCursor() == 1) {
            m_niCompletedRow = row;
            Reset(row);
        }
        SetValueAt(row, 0);
        m_bQuestionOpen = false;
    }
}

void TestModeConfigInit::Reset(int row) {
    using Sys::Setting::SettingData;
    const SettingData factory = Sys::Setting::GetDefaultSetting();
    // Copies just the named fields from the factory record: take(&SettingData::mPcbId,
    // &SettingData::mGameVol) changes those two and leaves the rest of the working copy. A new
    // setting must be added to the list of its group, or no reset reaches it.
    const auto take = [&](auto... fields) { ((m_settings.*fields = factory.*fields), ...); };
    switch (GetItems()[row].textId) {
    case kTextClearRecords:
        // A manager that does not exist is passed over, and the other one is still cleared.
        if (const auto bookkeeping = Sys::BookKeep::Manager::GetInstance()) {
            bookkeeping->ClearAll(Sys::BookKeep::kSinceClear, true);
        }
        if (const auto log = Sys::ErrorLog::Manager::GetInstance()) {
            log->Clear(Sys::ErrorLog::kDisp);
        }
        break;
    // Prices, event mode and closing times are left out here, as they belong to the shop reset on
    // the terminal. The user data goes back to its defaults at once, without waiting for
    // StoreSetting.
    case kTextResetDrive: {
        take(&SettingData::mPcbId, &SettingData::mIcCardRw, &SettingData::mIcCardVender, &SettingData::mForceFeedback,
             &SettingData::mCalibHandleCenter, &SettingData::mCalibAccelCenter, &SettingData::mCalibBrakeCenter,
             &SettingData::mCalibMotorCenter, &SettingData::mGameVol, &SettingData::mAttractVol);
        ClearCredits();
        UserData user = GameInfo::GetInstance().GetUserData();
        user.SetDefault();
        GameInfo::GetInstance().SetUserData(user);
        break;
    }
    case kTextClearRankings:
        Sys::Network::ClearProxyStorage();
        break;
    // Unlike the drive reset, this one covers the magnetic card reader, the touch panel and the
    // clock offset, and leaves the user data alone.
    case kTextResetTerminal:
        ClearCredits();
        take(&SettingData::mPcbId, &SettingData::mIcCardRw, &SettingData::mIcCardVender, &SettingData::mMgCardRw,
             &SettingData::mTouchPanel, &SettingData::mCalibTouchLeft, &SettingData::mCalibTouchRight,
             &SettingData::mCalibTouchTop, &SettingData::mCalibTouchBottom, &SettingData::mGameVol,
             &SettingData::mAttractVol, &SettingData::mClockOffset);
        break;
    case kTextResetShop:
        take(&SettingData::mCoinChute, &SettingData::mBuyCardCost, &SettingData::mGameCost, &SettingData::mContinueCost,
             &SettingData::mFullCourseCost, &SettingData::mFreePlay, &SettingData::mWinsAndRemains,
             &SettingData::mEventMode, &SettingData::mEventModeDist, &SettingData::mEventModeCount,
             &SettingData::mCloseType, &SettingData::mCloseSun, &SettingData::mCloseMon, &SettingData::mCloseTue,
             &SettingData::mCloseWed, &SettingData::mCloseThu, &SettingData::mCloseFri, &SettingData::mCloseSat,
             &SettingData::mCloseDay);
        break;
    default:
        break;
    }
}

void TestModeConfigInit::Draw() {
    TestModeStdMenu::Draw();
    SetTextColour(TestModeColour::White);
    DrawNow(m_niListX + 260, 108, false);
    SetTextColour(TestModeColour::White);
    if (IsTerminal()) {
        Print(m_niListX - 40, m_niListY, kTextTerminalNote);
        Print(m_niListX + 60, m_niListY + 72, kTextClearRankingsNote);
        Print(m_niListX + 60, m_niListY + 168, kTextTerminalClearRecordsNote);
        Print(m_niListX + 60, m_niListY + 264, kTextResetSettingsNote);
        DrawBoxTitle(m_niListY + 288, kTextShopBoxTitle);
    } else {
        Print(m_niListX + 60, m_niListY + 96, kTextClearRecordsNote);
        Print(m_niListX + 60, m_niListY + 240, kTextResetSettingsNote);
    }
    const int row = GetCursor();
    const int y = GetRowY(row);
    if (m_bQuestionOpen) {
        SetTextColour(TestModeColour::Red);
        Print(m_niListX + TextWidthOf(GetItems()[row].textId), y, "？");
        // The position has to be set before each draw, so that NO lands on the row being asked
        // about, just right of which the question mark stands.
        m_question.SetPosition(m_niListX, y);
        m_question.Draw();
    }
    if (m_niCompletedRow >= 0) {
        SetTextColour(TestModeColour::Green);
        Print(m_niListX + m_niValueColumn, y, "ＣＯＭＰＬＥＴＥ");
    }
    DrawBatchDialog();
}

}  // namespace Mode
