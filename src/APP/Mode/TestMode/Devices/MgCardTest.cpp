/*
 * Drives the magnetic card reader from five sub-screens, each a state machine that its Update
 * advances frame by frame. A step sends a reader command, and later frames wait for IsReady before
 * they look at the error and the status. The tests that need a card share their steps through
 * TestModeMgCardScreen: wait for a card, finish a command, eject, await the removal. Update sets
 * m_niState and m_niDisplay, and Draw looks up the lines for that display index.
 * TestModeMgCardTest chooses the sub-screen, passes it the settings copy and keeps the last status
 * characters.
 */
#include "APP/Mode/TestMode/Devices/MgCardTest.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Setting/BookKeep/BookKeepItems.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;
using Sys::Device::MgCard;
using Colour = TestModeColour;

constexpr int kBlinkBit = 0x20;  ///< Of a frame counter: 32 frames on, 32 off.
constexpr int kTrackCode = MgCard::kAllTracks;

constexpr int kTextTitle = 11;
constexpr int kTextStatus = 330;
// The five texts 331 to 335 are consecutive and in the order of the sub-screens, because the
// menu's Update subtracts the first from a decided one to get the screen's index.
constexpr int kTextDataCheck = 331;
constexpr int kTextCleaning = 332;
constexpr int kTextInitialize = 333;
constexpr int kTextReadWrite = 334;
constexpr int kTextPrint = 335;
constexpr int kTextInitializeStart = 348;
constexpr int kTextReadWriteStart = 354;
constexpr int kTextPrintStart = 364;
constexpr int kFooterMenu = 51;
constexpr int kFooterCancel = 57;
constexpr int kFooterStartOrCancel = 58;

constexpr TestModeItem kMenu[] = {
    TestModeItem::Line(kTextDataCheck),  TestModeItem::Blank(),
    TestModeItem::Line(kTextCleaning),   TestModeItem::Blank(),
    TestModeItem::Line(kTextInitialize), TestModeItem::Blank(),
    TestModeItem::Line(kTextReadWrite),  TestModeItem::Blank(),
    TestModeItem::Line(kTextPrint),      TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};

// The start text is empty here: the data check and the cleaning begin their wait for a card on
// entry and have no start to choose.
constexpr auto kWaitItems = MakeStartAndExitRows<11>(kTextEmpty);
constexpr auto kInitializeItems = MakeStartAndExitRows<11>(kTextInitializeStart);
constexpr auto kReadWriteItems = MakeStartAndExitRows<11>(kTextReadWriteStart);
constexpr auto kPrintItems = MakeStartAndExitRows<11>(kTextPrintStart);

constexpr int kError = TestModeMgCardScreen::kErrorLine;
constexpr bool b = true;  ///< A line that blinks.
constexpr int kTextPleaseWait = 211;
constexpr int kTextExitHint = 221;
constexpr int kTextCancelHint = 209;

using Display = TestModeMgCardScreen::Lines;

// Indexed by TestModeMgCardDataCheck::Display, so the order must match: index 2 is kFailed with
// the error line, index 4 is kTakenOver with text 340. A display with fewer than four lines leaves
// the rest at kTextEmpty, which Draw skips.
constexpr Display kDataCheckLines[] = {
    {{{336}, {337, b}, {202}}},    {{{338, b}, {kTextPleaseWait, b}}}, {{{kError}, {kTextExitHint, b}}},
    {{{339}, {kTextExitHint, b}}}, {{{340}, {kTextExitHint, b}}},      {{{341}, {kTextExitHint, b}}},
};
// Indexed by the display enum inside the cleaning's Update: waiting, failed, running, done.
constexpr Display kCleaningLines[] = {
    {{{342}, {343, b}, {344}}},
    {{{kError}, {kTextExitHint, b}}},
    {{{345, b}, {kTextPleaseWait, b}}},
    {{{346}, {347, b}}},
};
constexpr Display kInitializeLines[] = {
    {{{349}, {350}}},
    {{{kError}, {351, b}}},
    {{{352, b}, {kTextPleaseWait, b}}},
    {{{353, b}}},
};
// Follows TestModeMgCardRWTest::Display, where the failure (2) stands before the work in progress
// (3).
constexpr Display kReadWriteLines[] = {
    {{{355}, {356, b}, {357, b}, {358}}}, {{{359}, {360, b}, {kTextCancelHint}}}, {{{kError}, {361, b}}},
    {{{362, b}, {kTextPleaseWait, b}}},   {{{363, b}, {kTextExitHint, b}}},
};
constexpr Display kPrintLines[] = {
    {{{365}, {366, b}, {357, b}, {367}}}, {{{359}, {368, b}, {kTextCancelHint}}},  {{{kError}, {369, b}}},
    {{{370, b}, {kTextPleaseWait, b}}},   {{{371, b}, {kTextExitHint, b}, {372}}},
};

// The cleaning and the data check show their error as display 1 and 2.
constexpr int kCleaningErrorDisplay = 1;
constexpr int kInitializeErrorDisplay = 1;
// Shared by the data check, the read/write test and the print test: each of their tables has its
// kError line at index 2, which is also the value of their kFailed.
constexpr int kTestErrorDisplay = 2;

/// The print test's text: "taken over" in the card's own encoding on a Japanese cabinet, "USED" elsewhere.
constexpr std::string_view kPrintJapanese = "            \x88\xF8\x8C\x70\x8D\xCF\r            00000\r";
constexpr std::string_view kPrintOther = "            USED\r            00000\r";
constexpr std::uint8_t kPrintPosition = 1;

bool IsJapan() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

// The wait is itself a read command that differs from ReadCard in its first flag, so its end is
// seen through IsReady like that of the other commands.
void WaitForCard() {
    MgCard::ReadData(false, false, kTrackCode);
}

void ReadCard() {
    MgCard::ReadData(true, false, kTrackCode);
}

/// Two upper-case full-width hexadecimal digits.
void DrawHexByte(int x, int y, std::uint8_t byte) {
    static constexpr const char* kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７",
                                              "８", "９", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ"};
    // The high half picks the first digit and the low half the second: 0x3A prints digit 3 and
    // then digit 10, "Ａ". An unsigned byte keeps both indices within 0 to 15.
    TestModeStdMenu::Print(x, y, kDigits[byte >> 4]);
    TestModeStdMenu::Print(x + TestModeStdMenu::kGlyphWidth, y, kDigits[byte & 0xF]);
}

}  // namespace

// ---- The menu -------------------------------------------------------------------------------------------------------

TestModeMgCardTest::TestModeMgCardTest() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    // The order of these calls has to agree with SubScreen and with the item texts, since Update
    // passes a plain index to Show.
    m_subScreens.Add(std::make_shared<TestModeMgCardDataCheck>());
    m_subScreens.Add(std::make_shared<TestModeMgCardCleaning>());
    m_subScreens.Add(std::make_shared<TestModeMgCardInitialize>());
    m_subScreens.Add(std::make_shared<TestModeMgCardRWTest>());
    m_subScreens.Add(std::make_shared<TestModeMgCardPrintTest>());
    SetItems(kMenu);
    SetPage(kTextTitle);
    // Asked once, when the menu is built, whereas OnEnter looks at the network flag on each entry.
    // Both loops clear the two state flags of the five test rows and leave the exit row alone.
    if (GameInfo::GetInstance().IsSuccessionClosed()) {
        for (int item = kTextDataCheck; item <= kTextPrint; ++item) {
            SetItemState(item, false, false);
        }
    }
}

// The menu works on its own copy of the settings, which it hands to the sub-screens; the caller
// gets it back through StoreSetting.
void TestModeMgCardTest::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    if (TestModeNetwork::GetInstance()->GetFlags().mgCardUnusable) {
        for (int item = kTextDataCheck; item <= kTextPrint; ++item) {
            SetItemState(item, false, false);
        }
    }
}

void TestModeMgCardTest::StoreSetting(Sys::Setting::SettingData& settings) {
    settings = m_settings;
}

// Decisions are read before the menu's own Update, so a row decided in one frame opens its screen
// at the start of the next. Without a decision the target stays the screen already shown.
// IsMenuShown is asked again after Show because the switch may have changed the answer.
void TestModeMgCardTest::Update() {
    int target = m_subScreens.GetShown();
    if (m_subScreens.IsMenuShown()) {
        for (int item = kTextDataCheck; item <= kTextPrint; ++item) {
            if (IsDecided(item)) {
                // With text 333 decided the target is 333 - 331 = 2, which is kInitialize.
                target = item - kTextDataCheck;
            }
        }
    } else if (m_subScreens.IsLeaving()) {
        target = TestModeSubScreens::kMenu;
    }
    m_subScreens.Show(target, m_settings);
    // While the reader is busy or does not exist, m_status keeps its former characters and Draw
    // goes on showing those.
    if (MgCard::GetInstance() && MgCard::IsReady()) {
        m_status = MgCard::GetStatusChars();
    }
    if (m_subScreens.IsMenuShown()) {
        TestModeStdMenu::Update();
    } else {
        m_subScreens.Update(m_settings);
    }
}

void TestModeMgCardTest::Draw() {
    const int x = m_niListX + 280;
    const int y = 132;
    const int w = TextWidthOf(kTextStatus);
    SetTextColour(Colour::White);
    Print(x, y, kTextStatus);
    Print(x + w + 20, y, "：");
    const char characters[] = {m_status.first, m_status.second, m_status.third};
    for (int i = 0; i < 3; ++i) {
        // The three bytes start 60, 140 and 220 to the right of the label's end.
        DrawHexByte(x + w + 60 + 80 * i, y, static_cast<std::uint8_t>(characters[i]));
    }
    if (m_subScreens.IsMenuShown()) {
        TestModeStdMenu::Draw();
    } else {
        m_subScreens.Draw();
    }
}

// ---- What the sub-screens share -------------------------------------------------------------------------------------

TestModeMgCardScreen::TestModeMgCardScreen(std::span<const TestModeItem> items, int title, int footer,
                                           std::span<const Lines> displays, int errorDisplay)
    : m_displays(displays), m_niErrorDisplay(errorDisplay) {
    // m_displays is a span onto the caller's table and not a copy, so the table must outlive the
    // screen; the constexpr tables above do.
    SetItems(items);
    SetPage(title, footer);
}

// The code has to be copied before ClearError. The display index is the one given to the
// constructor, so it must point at a row with kErrorLine, or the code would not be seen.
void TestModeMgCardScreen::TakeError() {
    m_error = MgCard::GetErrorCode();
    m_niDisplay = m_niErrorDisplay;
    MgCard::ClearError();
}

// The decision is withdrawn so that the screen is not left while the reader still has to answer
// the cancel. FinishLeaving sets it again when that is done.
void TestModeMgCardScreen::CancelWait(int cancelling) {
    SetDecided(false);
    MgCard::Cancel();
    m_niState = cancelling;
}

bool TestModeMgCardScreen::AwaitCard(int again, int removing) {
    // An unready reader matches this empty branch, so neither error nor status is judged before
    // the command has ended. The error is asked first and wins over the status characters.
    if (!MgCard::IsReady()) {
    } else if (MgCard::IsError()) {
        FailAndEject(removing);
    } else if (MgCard::IsThirdStatus2()) {
        // For the cleaning this is kStart, from which RunCardWait sends the wait anew; for the
        // read/write and print tests it is their idle state.
        m_niState = again;
    } else if (MgCard::IsFirstStatus1To3()) {
        return true;
    } else {
        MgCard::RequestStatus();
    }
    return false;
}

void TestModeMgCardScreen::FinishCommand(int removing, const std::function<void()>& repeat,
                                         const std::function<void()>& finish) {
    // The state does not change while the reader is busy, so the caller comes back here in the
    // next frame.
    if (!MgCard::IsReady()) {
        return;
    }
    if (MgCard::IsError()) {
        TakeError();
    } else if (MgCard::IsThirdStatus2()) {
        // The early return leaves the state as it is and skips the eject: the card has to stay in
        // for the repeated command, which is then judged here again.
        repeat();
        return;
    } else {
        // Runs before the eject is sent, so that Judge copies the read data before another command
        // begins. It also has to set the display, as nothing here does so on success.
        finish();
    }
    MgCard::Eject();
    m_niState = removing;
}

void TestModeMgCardScreen::FailAndEject(int removing) {
    TakeError();
    MgCard::Eject();
    m_niState = removing;
}

// Any state other than `waiting` begins a new wait, so callers come here from their start state or
// from `waiting` itself. The first frame sends the command and answers false; judging the reader
// begins with the next frame.
bool TestModeMgCardScreen::RunCardWait(int waiting, int waitingDisplay, int cancelling) {
    if (m_niState != waiting) {
        WaitForCard();
        m_niState = waiting;
        m_niDisplay = waitingDisplay;
        return false;
    }
    TestModeStdMenu::Update();
    if (IsDecided(-1)) {
        CancelWait(cancelling);
        return false;
    }
    return true;
}

void TestModeMgCardScreen::FinishLeaving(int start, int waiting, int removing) {
    if (!MgCard::IsReady()) {
    } else if (MgCard::IsError()) {
        FailAndEject(removing);
    } else if (MgCard::IsThirdStatus2()) {
        // Back to the start state, where RunCardWait sends the wait for a card again.
        m_niState = start;
    } else if (MgCard::IsFirstStatus1To3()) {
        // No new wait is sent: the card is already in, and RunCardWait finds the state equal to
        // `waiting` and lets the caller judge the reader at once.
        m_niState = waiting;
    } else {
        // Gives back the decision that CancelWait withdrew. The state stays as it is, since the
        // screen is about to be left.
        SetDecided(true);
    }
}

void TestModeMgCardScreen::FinishCancel(int idle, int waiting, int removing) {
    if (!MgCard::IsReady()) {
    } else if (MgCard::IsError()) {
        FailAndEject(removing);
    } else if (MgCard::IsThirdStatus2()) {
        // Unlike in FinishLeaving the wait is sent here, because the waiting state of the
        // read/write and print tests does not send one itself.
        WaitForCard();
        m_niState = waiting;
    } else {
        // A card that slipped in before the cancel took effect is not ignored: the test returns to
        // `waiting`, where AwaitCard accepts it. With no card the test is idle again.
        m_niState = MgCard::IsFirstStatus1To3() ? waiting : idle;
    }
}

void TestModeMgCardScreen::AwaitRemoval(bool clearDisplay) {
    bool taken = false;
    if (!MgCard::IsReady()) {
    } else if (MgCard::IsError()) {
        // Changes the display but not the state, so the screen goes on waiting until the card has
        // been taken.
        TakeError();
    } else if (MgCard::IsThirdStatus2()) {
        // The eject was not carried out, so it is sent again.
        MgCard::Eject();
    } else if (MgCard::IsFirstStatus0()) {
        taken = true;
    } else {
        // Neither a refusal nor an empty reader: the status is requested anew, and a later frame
        // judges the answer.
        MgCard::RequestStatus();
    }
    TestModeStdMenu::Update();
    if (taken) {
        // State 0 is the first enumerator of each test that waits for a removal, kStart or
        // kIdleState. It is set after the menu's Update, so the test restarts in the next frame.
        m_niState = 0;
        m_niDisplay = clearDisplay ? 0 : m_niDisplay;
    }
}

void TestModeMgCardScreen::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_niState = 0;
    m_niDisplay = m_bKeepsDisplay ? m_niDisplay : 0;
    // Drops a decision left from the last visit, such as the one FinishLeaving sets when the
    // screen is left.
    SetDecided(false);
}

void TestModeMgCardScreen::Draw() {
    TestModeStdMenu::Draw();
    // Frames 0 to 31 show the blinking lines and 32 to 63 hide them: 40 & 0x20 is 0x20, so they
    // are off.
    const bool blinkOn = (m_niFrame & kBlinkBit) == 0;
    SetTextColour(Colour::White);
    for (std::size_t row = 0; row < m_displays[m_niDisplay].size(); ++row) {
        const Line& line = m_displays[m_niDisplay][row];
        const int x = m_niListX + 40;
        const int y = m_niListY + 48 + kRowHeight * static_cast<int>(row);
        // A skipped line keeps its place, because y comes from the row index. The lines below do
        // not move while one blinks.
        if (line.text == kTextEmpty || (line.blinks && !blinkOn)) {
            continue;
        }
        if (line.text == kErrorLine) {
            DrawErrorCode(x, y, m_error);
            // White is set again for the lines that follow the error code.
            SetTextColour(Colour::White);
        } else {
            Print(x, y, line.text);
        }
    }
}

// ---- The data check -------------------------------------------------------------------------------------------------

TestModeMgCardDataCheck::TestModeMgCardDataCheck()
    : TestModeMgCardScreen(kWaitItems, kTextDataCheck, kFooterCancel, kDataCheckLines, kTestErrorDisplay) {
    m_bKeepsDisplay = true;
}

void TestModeMgCardDataCheck::Judge() {
    // The reader's image is handed to the card record as it is, so the two sizes must agree; a
    // change to either stops the build here.
    static_assert(MgCard::GetDataSize() == clK527CardData::kImageSize);
    MgCard::Image data;
    MgCard::CopyData(data);
    const clK527CardData card(data);
    // The order decides the verdict. An invalid record is rejected before its contents are asked
    // about, and a card already taken over is reported as such even if one of the later conditions
    // would also hold. One special id of the two is enough to make a card unusable.
    if (!card.isValid()) {
        m_niDisplay = kNotUsable;
    } else if (card.isDtor()) {
        m_niDisplay = kTakenOver;
    } else if (card.isK504PresentCard() || card.isDevel() || card.niId1 == clK527CardData::kSpecialId ||
               card.niId2 == clK527CardData::kSpecialId) {
        m_niDisplay = kNotUsable;
    } else {
        m_niDisplay = kCanBeTakenOver;
    }
}

void TestModeMgCardDataCheck::Update() {
    ++m_niFrame;
    enum { kStart, kWaitingForCard, kReadingCard, kRemoving, kCancelling };
    switch (m_niState) {
    case kStart:
    case kWaitingForCard:
        // The wait ends with a card in the reader, so it is read at once.
        if (!RunCardWait(kWaitingForCard, kWaiting, kCancelling) || !MgCard::IsReady()) {
        } else if (MgCard::IsError()) {
            FailAndEject(kRemoving);
        } else if (MgCard::IsThirdStatus2()) {
            m_niState = kStart;
        } else {
            ReadCard();
            m_niState = kReadingCard;
            m_niDisplay = kReading;
        }
        break;
    case kReadingCard:
        // ReadCard is sent again if the reader did not carry it out, and Judge runs once a read
        // has succeeded.
        FinishCommand(kRemoving, ReadCard, [this] { Judge(); });
        break;
    case kRemoving:
        AwaitRemoval(false);
        break;
    case kCancelling:
        FinishLeaving(kStart, kWaitingForCard, kRemoving);
        break;
    }
}

// ---- The cleaning ---------------------------------------------------------------------------------------------------

TestModeMgCardCleaning::TestModeMgCardCleaning()
    : TestModeMgCardScreen(kWaitItems, kTextCleaning, kFooterCancel, kCleaningLines, kCleaningErrorDisplay) {
    m_bKeepsDisplay = true;
}

void TestModeMgCardCleaning::Update() {
    ++m_niFrame;
    enum { kStart, kWaitingForCard, kCleaningHead, kRemoving, kCancelling };
    enum { kWaiting, kFailed, kRunning, kDone };
    switch (m_niState) {
    case kStart:
    case kWaitingForCard:
        // AwaitCard is asked only if RunCardWait answers true, so a frame that begins or cancels
        // the wait cannot start the cleaning.
        if (RunCardWait(kWaitingForCard, kWaiting, kCancelling) && AwaitCard(kStart, kRemoving)) {
            MgCard::StartCleaning();
            m_niState = kCleaningHead;
            m_niDisplay = kRunning;
        }
        break;
    case kCleaningHead:
        FinishCommand(
            kRemoving, [] { MgCard::StartCleaning(); },
            [this] {
                // Reached on success alone: a failed cleaning leaves the count of prints since the
                // last clear untouched. Save follows Clear so that the cleared count is what gets
                // stored.
                m_niDisplay = kDone;
                const auto books = Sys::BookKeep::Manager::GetInstance();
                books->Clear(Sys::BookKeep::kSystem, Sys::BookKeep::System::kPrints, Sys::BookKeep::kSinceClear);
                books->Save(Sys::BookKeep::kSystem);
            });
        break;
    case kRemoving:
        AwaitRemoval(true);
        break;
    case kCancelling:
        FinishLeaving(kStart, kWaitingForCard, kRemoving);
        break;
    }
}

// ---- The initialisation ---------------------------------------------------------------------------------------------

TestModeMgCardInitialize::TestModeMgCardInitialize()
    : TestModeMgCardScreen(kInitializeItems, kTextInitialize, kFooterMenu, kInitializeLines, kInitializeErrorDisplay) {}

// Needs no card, so it has neither a wait, a cancel nor an eject. After a result the first
// decision on start returns to the idle lines, and a further one runs the initialisation again.
void TestModeMgCardInitialize::Update() {
    ++m_niFrame;
    enum { kIdle, kRunning, kShown };
    enum { kIdleLines, kFailed, kRunningLines, kDone };
    switch (m_niState) {
    case kIdle:
        TestModeStdMenu::Update();
        if (IsDecided(kTextInitializeStart)) {
            m_niState = kRunning;
            m_niDisplay = kRunningLines;
            MgCard::Initialize();
        }
        break;
    case kRunning:
        // The menu is not updated in this state, so no row can be chosen until the reader has
        // answered.
        if (MgCard::IsReady()) {
            if (MgCard::IsError()) {
                TakeError();
            } else {
                m_niDisplay = kDone;
            }
            m_niState = kShown;
        }
        break;
    case kShown:
        TestModeStdMenu::Update();
        if (IsDecided(kTextInitializeStart)) {
            m_niState = kIdle;
            m_niDisplay = kIdleLines;
        }
        break;
    }
}

// ---- The read/write test --------------------------------------------------------------------------------------------

TestModeMgCardRWTest::TestModeMgCardRWTest()
    : TestModeMgCardScreen(kReadWriteItems, kTextReadWrite, kFooterStartOrCancel, kReadWriteLines, kTestErrorDisplay) {
    // The record is set up once and reused for each card; its encoding is made when a card has
    // come.
    m_card.setDefault();
    m_card.setName(u"★１２３★");
    m_card.carCode = 4;
    m_card.setDtor(true);
}

void TestModeMgCardRWTest::Update() {
    ++m_niFrame;
    enum { kIdleState, kWaitingForCard, kWriting, kReading, kRemoving, kCancelling };
    switch (m_niState) {
    case kIdleState:
        TestModeStdMenu::Update();
        if (IsDecided(kTextReadWriteStart)) {
            WaitForCard();
            m_niState = kWaitingForCard;
            m_niDisplay = kWaiting;
        }
        break;
    case kWaitingForCard:
        // The menu does not run during this wait, so the button is read directly. It is tested
        // before the card: a card that arrives in the same frame as the cancel is not written.
        if (IsPanelPressed(GameInput::kPanelEnter)) {
            CancelWait(kCancelling);
        } else if (AwaitCard(kIdleState, kRemoving)) {
            m_card.carCode = 4;
            // Kept in a member because the comparison comes frames later, after the write and the
            // read have ended.
            m_written = m_card.encode();
            MgCard::WriteData(m_written, kTrackCode, false);
            m_niState = kWriting;
            m_niDisplay = kWorking;
        }
        break;
    case kWriting:
    case kReading:
        if (!MgCard::IsReady()) {
        } else if (MgCard::IsError()) {
            FailAndEject(kRemoving);
        } else if (m_niState == kWriting) {
            // The read follows only a write that ended without an error, so a match speaks for
            // both directions.
            ReadCard();
            m_niState = kReading;
        } else {
            MgCard::Image read;
            MgCard::CopyData(read);
            if (read == m_written) {
                m_niDisplay = kPassed;
            } else {
                // The reader reported no error when the images differ, so the test makes a code of
                // its own for the error line.
                m_error = make_error_code(Sys::Error::MgCardError::Read);
                m_niDisplay = kFailed;
            }
            m_niState = kRemoving;
            MgCard::Eject();
        }
        break;
    case kRemoving:
        AwaitRemoval(true);
        break;
    case kCancelling:
        FinishCancel(kIdleState, kWaitingForCard, kRemoving);
        break;
    }
}

// ---- The print test -------------------------------------------------------------------------------------------------

TestModeMgCardPrintTest::TestModeMgCardPrintTest()
    : TestModeMgCardScreen(kPrintItems, kTextPrint, kFooterStartOrCancel, kPrintLines, kTestErrorDisplay) {}

// Answers true when the test has failed, with the error kept and the eject sent; the caller then
// has to go to kRemoving. A command that was not carried out is not repeated here but ends the
// test.
bool TestModeMgCardPrintTest::TakeFailure() {
    if (MgCard::IsError()) {
        TakeError();
    } else if (MgCard::IsThirdStatus2()) {
        m_error = make_error_code(Sys::Error::MgCardError::Printer);
        m_niDisplay = kFailed;
    } else {
        return false;
    }
    MgCard::Eject();
    return true;
}

void TestModeMgCardPrintTest::Update() {
    ++m_niFrame;
    enum { kIdleState, kWaitingForCard, kTransporting, kPrintingText, kRemoving, kCancelling };
    switch (m_niState) {
    case kIdleState:
        TestModeStdMenu::Update();
        if (IsDecided(kTextPrintStart)) {
            WaitForCard();
            m_niState = kWaitingForCard;
            m_niDisplay = kWaiting;
        }
        break;
    case kWaitingForCard:
        if (IsPanelPressed(GameInput::kPanelEnter)) {
            CancelWait(kCancelling);
        } else if (AwaitCard(kIdleState, kRemoving)) {
            // The print is sent in a later frame, once this command has ended without a failure.
            MgCard::Transport('2', '1', '0', '0');
            m_niState = kTransporting;
            m_niDisplay = kPrinting;
        }
        break;
    case kTransporting:
        if (!MgCard::IsReady()) {
        } else if (TakeFailure()) {
            m_niState = kRemoving;
        } else {
            m_niState = kPrintingText;
            // The locale is asked when the text is sent, after the transport.
            MgCard::PrintText(IsJapan() ? kPrintJapanese : kPrintOther, kPrintPosition, true, true);
        }
        break;
    case kPrintingText:
        if (!MgCard::IsReady()) {
        } else if (TakeFailure()) {
            m_niState = kRemoving;
        } else {
            m_niState = kRemoving;
            m_niDisplay = kPrinted;
            MgCard::Eject();
        }
        break;
    case kRemoving:
        // Returns the display to index 0, the idle lines, when the card has been taken.
        AwaitRemoval(true);
        break;
    case kCancelling:
        FinishCancel(kIdleState, kWaitingForCard, kRemoving);
        break;
    }
}

}  // namespace Mode
