/*
 * Edits the cabinet's device switches and its number, and lets the service button toggle the
 * offline mode. Update runs the menu, then the offline switch, then compares the device rows with
 * their last seen values to keep the test flags and notices current. OnEnter and StoreSetting
 * carry the rows from and to the settings; the offline mode travels with them in a member, as it
 * has no row. A new cabinet number goes to the network at once, without waiting for StoreSetting.
 */
#include "APP/Mode/TestMode/Settings/TestModeGameConfig.h"

#include <utility>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Settings/TestModeChoices.h"
#include "APP/Network/Core/Network.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Sound/Manager/SoundManager.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;

enum Text : int {
    kTextTitle = 3,
    kTextCabinetNumber = 67,
    kTextIcCard = 68,
    kTextVender = 69,
    kTextMgCard = 70,
    kTextForceFeedback = 71,
    kTextWinsAndRemains = 72,
    kTextDuplicateNumber = 74,
    kTextOfflineOn = 75,
    kTextOfflineOff = 76,
    kTextRebootNotice = 77,
    kTextTerminalNote = 78,
    kTextSwitchedOnNotice = 79,
    kTextBoxTitle = 40,
};

constexpr int kSoundBank = 2;
constexpr int kSwitchTone = 88;

// The setting holds the index and not the number shown, so cabinet 1 is stored as 0 and cabinet 4
// as 3.
constexpr int kCabinetNumbers[] = {TestModeStdMenu::OneDigit(1), TestModeStdMenu::OneDigit(2),
                                   TestModeStdMenu::OneDigit(3), TestModeStdMenu::OneDigit(4)};

// The blank row below the cabinet number is where Draw prints the duplicate warning.
constexpr TestModeItem kDriveRows[] = {
    TestModeItem::Choice(kTextCabinetNumber, kCabinetNumbers, kCabinetNumbers[0]),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextIcCard, kOffOn, kTextOn),
    TestModeItem::Choice(kTextVender, kOffOn, kTextOn),
    TestModeItem::Choice(kTextForceFeedback, kOffOn, kTextOn),
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextWinsAndRemains, kOffOn, kTextOn),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};
// The first row stays blank for the terminal note, which Draw prints at the top of the list.
constexpr TestModeItem kTerminalRows[] = {
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextIcCard, kOffOn, kTextOn),
    TestModeItem::Choice(kTextVender, kOffOn, kTextOn),
    TestModeItem::Choice(kTextMgCard, kOffOn, kTextOn),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextWinsAndRemains, kOffOn, kTextOn),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};
// The rows handed to the offline switch, one list per kind of cabinet. The drive list leaves out
// kTextWinsAndRemains, which the constructor locks there.
constexpr int kDriveSequenceRows[] = {kTextCabinetNumber, kTextIcCard, kTextVender, kTextForceFeedback, kTextExit};
constexpr int kTerminalSequenceRows[] = {kTextIcCard, kTextVender, kTextMgCard, kTextWinsAndRemains, kTextExit};

bool IsTerminalCabinet() {
    return GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Terminal;
}

}  // namespace

TestModeGameConfig::TestModeGameConfig()
    : m_offlineSwitch(IsTerminalCabinet(), IsTerminalCabinet() ? std::span<const int>(kTerminalSequenceRows)
                                                               : std::span<const int>(kDriveSequenceRows)) {
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalRows) : kDriveRows);
    SetPage(kTextTitle);
    m_bNotice = true;
    if (!IsTerminal()) {
        SetItemState(kTextWinsAndRemains, false, false);
    }
    Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    if (IsTerminal()) {
        // Each entry holds the row, its last seen value and whether it was switched on here.
        // Starting from the stored settings means that FollowDevices reacts to changes made on
        // this screen and not to the first comparison.
        m_devices = {{{kTextIcCard, settings.mIcCardRw != 0, false},
                      {kTextVender, settings.mIcCardVender != 0, false},
                      {kTextMgCard, settings.mMgCardRw != 0, false}}};
    } else {
        m_devices = {{{kTextIcCard, settings.mIcCardRw != 0, false},
                      {kTextVender, settings.mIcCardVender != 0, false},
                      {kTextForceFeedback, settings.mForceFeedback != 0, false}}};
    }
    if (GameInfo::GetInstance().IsSuccessionClosed()) {
        // The previous title's cards can no longer be taken over: the magnetic reader has no more use.
        SetItemState(kTextMgCard, false, false);
        // The settings are a local copy here, so the change takes effect only through
        // SetSettingData.
        settings.mMgCardRw = 0;
        GameInfo::GetInstance().SetSettingData(settings);
        if (TestModeNetwork* status = TestModeNetwork::GetInstance()) {
            status->GetFlags().mgCardUnusable = false;
        }
    }
}

void TestModeGameConfig::OnEnter(Sys::Setting::SettingData& settings) {
    // The magnetic reader has a row on the terminal only, the cabinet number and force feedback on
    // a drive cabinet only. StoreSetting splits them the same way.
    if (IsTerminal()) {
        SetValue(kTextMgCard, settings.mMgCardRw);
    } else {
        SetValue(kTextCabinetNumber, settings.mPcbId);
        SetValue(kTextForceFeedback, settings.mForceFeedback);
    }
    SetValue(kTextIcCard, settings.mIcCardRw);
    SetValue(kTextVender, settings.mIcCardVender);
    SetValue(kTextWinsAndRemains, settings.mWinsAndRemains);
    m_offlineSwitch.Reset();
    m_ucOffline = settings.mOfflineMode;
    // An earlier message becomes Hidden and not None. Draw then stops showing it, but
    // WorkOfflineSwitch still finds a message and refuses a second switch for as long as this
    // object lives.
    if (m_eMessage != Message::None) {
        m_eMessage = Message::Hidden;
    }
}

void TestModeGameConfig::StoreSetting(Sys::Setting::SettingData& settings) {
    if (IsTerminal()) {
        settings.mMgCardRw = GetValue(kTextMgCard) != 0;
    } else {
        // Clamped before the cast, so an index out of range cannot wrap around in the narrower
        // type.
        settings.mPcbId = static_cast<uint8_t>(Sys::Setting::kSettingRanges.mPcbId.Clamp(GetValue(kTextCabinetNumber)));
        settings.mForceFeedback = GetValue(kTextForceFeedback) != 0;
    }
    settings.mIcCardRw = GetValue(kTextIcCard) != 0;
    settings.mIcCardVender = GetValue(kTextVender) != 0;
    settings.mWinsAndRemains = GetValue(kTextWinsAndRemains) != 0;
    settings.mOfflineMode = m_ucOffline;
    // Reading the request also clears it, so one switch zeroes the clock offset in one store, and
    // an offset set later survives the next store.
    if (std::exchange(m_bClearClockOffset, false)) {
        settings.mClockOffset = 0;
    }
}

void TestModeGameConfig::Update() {
    // OnEnter may bring back a stored 1, so the row is forced to 0 on every call and StoreSetting
    // cannot write the reader as on.
    if (GameInfo::GetInstance().IsSuccessionClosed() && GetValue(kTextMgCard) != 0) {
        SetValue(kTextMgCard, 0);
    }
    ++m_niFrames;
    // Kept from before the menu runs, so that the comparison at the end notices a change made in
    // this call.
    const int cabinetNumber = GetValue(kTextCabinetNumber);
    // An open batch dialog on the terminal holds up the menu, the offline switch and the device
    // check together.
    if (!IsTerminal() || !UpdateBatchDialog()) {
        TestModeStdMenu::Update();
        WorkOfflineSwitch();
        // Values count only when no row is being edited. Passing through OFF and returning to ON
        // before the decision ends marks nothing.
        if (!IsDecided(-1)) {
            FollowDevices();
        }
    }
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    if (IsTerminal()) {
        if (status != nullptr && !status->IsBatchDone() && IsDecided(kTextWinsAndRemains)) {
            status->StartBatch();
        }
    } else if (GetValue(kTextCabinetNumber) != cabinetNumber) {
        // Sent when the number changes and not on every frame; the network gets the index, 0 to 3.
        Sys::Network::SetSelfPcbId(GetValue(kTextCabinetNumber));
    }
}

void TestModeGameConfig::WorkOfflineSwitch() {
    // One switch is allowed: after it the message is no longer None, and further presses are
    // ignored.
    if (m_eMessage != Message::None) {
        return;
    }
    const auto input = GameInfo::GetInstance().GetGameInput();
    if (!input || (input->GetPanelTrigger() & GameInput::kPanelService) == 0) {
        return;
    }
    // A cursor beyond the list counts as an empty row, so the item table is not read out of
    // bounds.
    const int row = GetCursor() < std::ssize(GetItems()) ? GetItems()[GetCursor()].textId : kTextEmpty;
    // Nothing changes until Press accepts the sequence; it is given the current mode along with
    // the row.
    if (!m_offlineSwitch.Press(row, m_ucOffline != 0)) {
        return;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->playSe(kSoundBank, kSwitchTone);
    }
    // Only leaving the offline mode asks for the clock offset to be cleared. The new mode waits in
    // the member until StoreSetting writes it.
    if (m_ucOffline != 0) {
        m_ucOffline = 0;
        m_bClearClockOffset = true;
        m_eMessage = Message::SwitchedOff;
    } else {
        m_ucOffline = 1;
        m_eMessage = Message::SwitchedOn;
    }
}

/// A device switched off cannot be tested at once; one switched on only after the next start.
void TestModeGameConfig::FollowDevices() {
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    for (Device& device : m_devices) {
        const bool value = GetValue(device.row) != 0;
        if (value == device.value) {
            continue;
        }
        // Without a status object the flags cannot be set, but the new value is still recorded
        // below, so the same change is not seen again. A device turned OFF and then ON gets both
        // marks: the flag from the first change and the notice from the second.
        if (device.value && status != nullptr) {
            TestModeNetwork::Flags& flags = status->GetFlags();
            switch (device.row) {
            case kTextIcCard:
                flags.icCardUnusable = true;
                break;
            case kTextVender:
                flags.venderUnusable = true;
                break;
            case kTextMgCard:
                flags.mgCardUnusable = true;
                break;
            // Among the rows in m_devices, force feedback is the one left over here. A further
            // device needs a case of its own.
            default:
                flags.forceFeedbackUnusable = true;
                break;
            }
        } else if (!device.value) {
            device.switchedOn = true;
        }
        device.value = value;
    }
}

void TestModeGameConfig::Draw() {
    TestModeStdMenu::Draw();
    const int valueX = m_niListX + m_niValueColumn;
    if (IsTerminal()) {
        SetTextColour(TestModeColour::White);
        Print(m_niListX - 20, m_niListY, kTextTerminalNote);
        DrawBoxTitle(324, kTextBoxTitle);
        DrawLinkCount(520, 132);
    } else {
        const SystemInfoRequestData network = NetService::GetInstance()->GetNetworkStatus();
        const int chosen = GetValue(kTextCabinetNumber);
        // The slot list is read only once it reaches past the terminal's slot; an empty or shorter
        // list gives no warning. The check follows the number on display, even before it is
        // stored.
        if (std::ssize(network.slots) > SystemInfoRequestData::kTerminalSlot &&
            network.slots[chosen].state == SystemInfoRequestData::SlotState::Duplicate) {
            SetTextColour(TestModeColour::Red);
            Print(valueX, m_niListY + kRowHeight, kTextDuplicateNumber);
        }
        SetTextColour(TestModeColour::White);
        Print(valueX, m_niListY + 192, kTextSetAtTerminal);
        DrawLinkCount(520, 132);
    }
    SetTextColour(TestModeColour::Red);
    for (const Device& device : m_devices) {
        if (device.switchedOn) {
            Print(valueX + 120, GetRowY(FindItem(device.row)), kTextSwitchedOnNotice);
        }
    }
    const bool isSwitched = m_eMessage == Message::SwitchedOn || m_eMessage == Message::SwitchedOff;
    // Bit 5 of the frame counter makes the message blink: shown for counts 0 to 31, hidden for 32
    // to 63, and so on.
    if (isSwitched && (m_niFrames & 0x20) == 0) {
        SetTextColour(TestModeColour::Red);
        PrintCentred(m_niListY + 336, m_eMessage == Message::SwitchedOn ? kTextOfflineOn : kTextOfflineOff);
        PrintCentred(m_niListY + 360, kTextRebootNotice);
    }
    // Drawn last, so the dialog lies over the rows and notices.
    DrawBatchDialog();
}

}  // namespace Mode
