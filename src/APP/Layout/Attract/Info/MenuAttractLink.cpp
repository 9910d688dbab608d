// The attract information's start, its players, and what it reads of the cabinet link.
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

/// The mode ids that a linked cabinet reports in its information block.
constexpr int kLinkModeTest = 2;
constexpr int kLinkModeDriveMenu = 9;
constexpr int kLinkModeAttract = 11;

int g_niEventStartup = 0;  ///< For the process: a play start was triggered from the attract.

// Init uses this on the previous mode, so moving between the still attract and its movie, on
// either cabinet kind, counts as staying in the attract and keeps the play-start flag.
bool IsAttractMode(ModeId mode) {
    return mode == kModeAttract || mode == kModeTerminalAttract || mode == kModeAttractMovie ||
           mode == kModeTerminalAttractMovie;
}

// A cabinet in one of these states is listed for the coin boast only if HasCoins also holds;
// UpdatePlayerInfo and GetPlayerInfo both apply the pair.
bool IsContinueState(int state) {
    return state == pb::ModeState_Vs_Deny || state == pb::ModeState_Vs_Continue ||
           state == pb::ModeState_Vs_ContinueYes;
}

// A range test: it relies on the protobuf enum keeping every versus state numbered between
// Vs_Allow and Vs_RaceEnd. A state added outside that range would not count as versus here.
bool IsVersusState(int state) {
    return state >= pb::ModeState_Vs_Allow && state <= pb::ModeState_Vs_RaceEnd;
}

// An absent coin field and a coin count of zero are treated alike.
bool HasCoins(const pb::Information& information) {
    return information.has_zolt_coin() && information.zolt_coin() != 0;
}

std::shared_ptr<NetManager> Link() {
    return NetManager::GetInstance();
}

/// A fresh copy of the link's messages, by pcb id; false when there is none.
bool CopyMessages(std::vector<pb::Message>& messages) {
    return Sys::Network::GetLanMessages(messages);
}

// The index into the messages is the pcb id itself. The result points into the given vector, so it
// is valid only while that vector lives and is not resized; an id outside it gives null.
const pb::Message* MessageOf(const std::vector<pb::Message>& messages, int pcbId) {
    return pcbId >= 0 && pcbId < static_cast<int>(messages.size()) ? &messages[pcbId] : nullptr;
}

int EventModeCount() {
    return Sys::Setting::GameSetting::GetInstance().Get().mEventModeCount;
}

bool IsPlaceEventMode() {
    return GameInfo::GetInstance().GetPlaceInfo().eventMode > 0;
}

}  // namespace

int MenuAttractInfo::OwnCabinet() {
    return GameInfo::GetInstance().GetPlaceInfo().pcbId;
}

// Run on entry to an attract mode. It resets what the per-frame checks build up: the hang-up
// latch, the last cabinet count and the credit state that UpdateEventStartup compares against.
void MenuAttractInfo::Init(int kind) {
    MenuAttractInfo& info = GetInstance();
    GameInfo& game = GameInfo::GetInstance();
    // The start flag outlives a single attract screen. It is dropped only when the previous mode
    // was not an attract one, so a start triggered just before a switch to the movie is not lost.
    if (!IsAttractMode(game.GetModeIds().previous)) {
        g_niEventStartup = 0;
    }
    info.m_niCabinetKind = kind;
    if (game.GetDeviceSettings().mIcCardVender && !Sys::Device::CardVender::IsBusy()) {
        Sys::Device::CardVender::GetStatus();
    }
    // Records whether a play was already affordable on entry. UpdateEventStartup then asks for a
    // key press; if this is 0, a credit that arrives later starts the play by itself.
    info.m_niCreditReady = IsFreePlay() == 1 || HasGameCredit() == 1 ? 1 : 0;
    // A play whose flow cannot be read would end at once, with the coins gone: none starts.
    const char* const flow = IsPlaceEventMode() ? LayoutScript::kEventPlayFlowScript : LayoutScript::kPlayFlowScript;
    const bool flowReadable = LayoutScript::CanLoad(flow);
    // m_bPlayCanStart still holds the result of the previous Init here, so the error is logged
    // when the script turns from readable to unreadable and not on each later entry. The
    // assignment has to stay below this test.
    if (!flowReadable && info.m_bPlayCanStart) {
        Sys::Printf(Sys::kLogError, "MenuAttractInfo: the play's flow script %s cannot be read: no play starts\n",
                    LayoutScript::ScriptPath(flow).c_str());
    }
    info.m_bPlayCanStart = flowReadable;
    info.m_niHangUp = 0;
    info.m_OldConnectMax = 0;
    // The function static makes this happen once per process. Clearing on each entry would throw
    // away the lists that UpdateTeamListInfo falls back on when offline.
    static bool previousListsCleared = false;
    if (!previousListsCleared) {
        ClearPreviousTeamLists();
        previousListsCleared = true;
    }
}

// ---- Players
// ---------------------------------------------------------------------------------------------------------

int MenuAttractInfo::UpdatePlayerInfo() {
    MenuAttractInfo& info = GetInstance();
    if (GetCabinetEventFlag(OwnCabinet()) != kNoEvent) {
        return kNoPlayers;
    }
    // Cleared before the link is asked, so a cabinet that has dropped out or sends no block leaves
    // empty data and not that of the last refresh.
    for (PlayerInfo& player : info.m_players) {
        player.car.Clear();
        player.information.Clear();
    }
    const std::shared_ptr<NetManager> link = Link();
    if (link->GetVersusCount() < 2) {
        return kNoPlayers;
    }
    const int versus = link->CountCabinetsInVersusFlow();
    int continuing = link->CountCabinetsDenyOrContinue();
    const std::vector<pb::Message>& messages = link->GetMessages();
    if (messages.size() <= static_cast<size_t>(kPlayerCount)) {
        Sys::Printf(Sys::kLogWarningD, "MenuAttractInfo::UpdatePlayerInfo(). messageArray.size() = %d\n",
                    static_cast<int>(messages.size()));
    } else {
        for (int i = 0; i < kPlayerCount; ++i) {
            PlayerInfo& player = info.m_players[i];
            if (messages[i].has_car()) {
                player.car = messages[i].car();
            } else {
                Sys::Printf(Sys::kLogWarningD, "MenuAttractInfo::UpdatePlayerInfo(). pcbID[ %d ] has not car...\n", i);
            }
            if (messages[i].has_information()) {
                player.information = messages[i].information();
            } else {
                Sys::Printf(Sys::kLogWarningD,
                            "MenuAttractInfo::UpdatePlayerInfo(). pcbID[ %d ] has not information...\n", i);
            }
            // The link's count includes continuing cabinets without coins, and these are taken off
            // here. With two continuing and one of them out of coins, 2 becomes 1 and the result
            // is kCoinBoast with one player.
            if (IsContinueState(player.information.mode_state()) && !HasCoins(player.information)) {
                --continuing;
            }
        }
    }
    if (versus >= 1) {
        info.m_niPlayerCount = versus;
        return kWelcome;
    }
    if (continuing >= 1) {
        info.m_niPlayerCount = continuing;
        return kCoinBoast;
    }
    return kNoPlayers;
}

// Filters the copies made by UpdatePlayerInfo by the state that call returned. Null means the id
// is out of range, the cabinet does not belong to that panel or the state is neither of the two;
// callers must expect gaps between the ids.
const MenuAttractInfo::PlayerInfo* MenuAttractInfo::GetPlayerInfo(int pcbID, int iWelcomState) {
    if (pcbID < 0 || pcbID >= kPlayerCount) {
        return nullptr;
    }
    const PlayerInfo& player = GetInstance().m_players[pcbID];
    const int state = player.information.mode_state();
    switch (iWelcomState) {
    case kWelcome:
        return IsVersusState(state) ? &player : nullptr;
    case kCoinBoast:
        return IsContinueState(state) && HasCoins(player.information) ? &player : nullptr;
    default:
        Sys::Printf(Sys::kLogWarning, "MenuAttractInfo::GetPlayerInfo(). iWelcomState[ %d ] is unknown state...\n",
                    iWelcomState);
        return nullptr;
    }
}

// Belongs to the last UpdatePlayerInfo that returned kWelcome or kCoinBoast; a kNoPlayers result
// leaves the older number standing.
int MenuAttractInfo::GetPlayerCount() {
    return GetInstance().m_niPlayerCount;
}

// ---- Linked cabinets and the event mode
// ------------------------------------------------------------------------------

int MenuAttractInfo::GetCabinetEventFlag(int pcbID) {
    const std::shared_ptr<NetManager> link = Link();
    const int value = link->GetCabinetEventState(pcbID);
    if (value > 0) {
        return kInEvent;
    }
    if (value == 0) {
        return link->CheckEventConnection() != kEventConnectionOff ? kOutsideEvent : kNoEvent;
    }
    return kNoEvent;
}

int MenuAttractInfo::IsEventStartup() {
    return g_niEventStartup;
}

// Decides whether a play starts and latches g_niEventStartup. Once it is 1 nothing more happens
// here until Init clears it, so a credit is taken at most once per start.
void MenuAttractInfo::UpdateEventStartup() {
    GameInfo& game = GameInfo::GetInstance();
    if (g_niEventStartup == 1 || IsErrorMessageDisp() || game.IsTestModeRequested() || !GetInstance().m_bPlayCanStart) {
        return;
    }
    const std::shared_ptr<NetManager> link = Link();
    // Counts the cabinets in the event whose published state is Vs_Allow, meaning that they accept
    // others into a versus game.
    int allowing = 0;
    std::vector<pb::Message> messages;
    if (CopyMessages(messages)) {
        for (int pcb = 0; pcb < kDriveCabinetCount; ++pcb) {
            const pb::Message* message = MessageOf(messages, pcb);
            if (link->GetCabinetEventState(pcb) > 0 && message != nullptr && message->has_information() &&
                message->information().mode_state() == pb::ModeState_Vs_Allow) {
                ++allowing;
            }
        }
    }
    const std::shared_ptr<Sys::Device::GameInput> input = GetInstance().m_pGameInput;
    // A missing input object reads as no key pressed.
    const bool keyPressed = input && input->IsMenuKey(Sys::Device::GameInput::kCursorAccel);
    // In the event mode one allowing cabinet is enough to pull this one in, without a key press
    // and without looking at the credit. This test therefore stands before the free play and
    // credit branches.
    if (IsPlaceEventMode() && allowing != 0) {
        game.ClearGameStart();
        g_niEventStartup = 1;
        return;
    }
    if (IsFreePlay() == 1) {
        if (keyPressed) {
            game.ClearGameStart();
            g_niEventStartup = 1;
        }
        return;
    }
    // With a credit present since Init, the player has to press the key. Without one on entry this
    // line is passed, and the first credit inserted starts the play at once.
    if (GetInstance().m_niCreditReady == 1 && !keyPressed) {
        return;
    }
    if (HasGameCredit() == 1) {
        game.ClearGameStart();
        // In the event mode the start goes ahead without taking the credit here.
        if (!IsPlaceEventMode()) {
            game.UseGameCredit();
        }
        g_niEventStartup = 1;
    }
}

// True means keep waiting. Outside the event mode there is nothing to wait for; in it the terminal
// must be in the event first, then enough drive cabinets must report the attract or drive menu
// mode. With mEventModeCount 4 and three ready, 3 < 4 and the wait goes on.
bool MenuAttractInfo::IsEventStartupWaitting() {
    if (!IsPlaceEventMode()) {
        return false;
    }
    if (GetCabinetEventFlag(kTerminalPcbId) != kInEvent) {
        Sys::Printf(Sys::kLogErrorD, "MenuAttractInfo::IsEventStartupWaitting(). Terminal is not connect...\n");
        return true;
    }
    int ready = 0;
    std::vector<pb::Message> messages;
    if (CopyMessages(messages)) {
        for (int pcb = 0; pcb < kDriveCabinetCount; ++pcb) {
            const pb::Message* message = MessageOf(messages, pcb);
            if (GetCabinetEventFlag(pcb) != kInEvent || message == nullptr || !message->has_information()) {
                continue;
            }
            const int mode = message->information().mode();
            if (mode == kLinkModeAttract || mode == kLinkModeDriveMenu) {
                ++ready;
            }
        }
    }
    return ready < EventModeCount();
}

// Detects an event link that has broken up. m_niHangUp latches: this method only sets it and Init
// resets it, so the result stays true after the cabinets return. Each call also stores the count
// the next call compares with, so calling it is not a plain query.
bool MenuAttractInfo::IsEventErrorHangUp() {
    if (!IsPlaceEventMode()) {
        return false;
    }
    MenuAttractInfo& info = GetInstance();
    const std::shared_ptr<NetManager> link = Link();
    if (link->CheckEventConnection() == kEventConnectionInconsistent) {
        info.m_niHangUp = 1;
        return true;
    }
    std::vector<pb::Message> messages;
    const bool copied = CopyMessages(messages);
    int connectMax = 0;
    int playMax = 0;
    for (int pcb = 0; pcb < kDriveCabinetCount; ++pcb) {
        if (GetCabinetEventFlag(pcb) != kInEvent) {
            continue;
        }
        // Counts cabinets in the event even when they have no information block; it is used only
        // in the log. playMax, counted below, is the number that decides.
        ++connectMax;
        const pb::Message* message = copied ? MessageOf(messages, pcb) : nullptr;
        if (message == nullptr || !message->has_information()) {
            continue;
        }
        // One cabinet in test mode is enough to stop the event for all, whatever the counts say.
        if (message->information().mode() == kLinkModeTest) {
            info.m_niHangUp = 1;
            return true;
        }
        ++playMax;
    }
    const auto logCabinets = [&] {
        Sys::Printf(Sys::kLogInfo, "\t\t tConnectMax = %d, tNM.getEventMode( pcb_id ) -> [%2d,%2d,%2d,%2d:%2d]\n",
                    connectMax, link->GetCabinetEventState(0), link->GetCabinetEventState(1),
                    link->GetCabinetEventState(2), link->GetCabinetEventState(3), link->GetCabinetEventState(4));
    };
    // A drop since the previous call is an abort: 4 before and 3 now gives 3 < 4. Without a copy
    // of the messages playMax is 0 for lack of data, so neither comparison is made.
    if (copied && playMax < info.m_OldConnectMax) {
        info.m_niHangUp = 1;
        Sys::Printf(Sys::kLogInfo,
                    "@-@-@-@- MenuAttractInfo::IsEventErrorHangUp() Connect isAbort: (m_OldConnectMax > tPlayMax) = "
                    "[%d,%d] !!! -@-@-@-@\n",
                    info.m_OldConnectMax, playMax);
        logCabinets();
    }
    // Has to follow the comparison above, which needs the count of the previous call.
    info.m_OldConnectMax = playMax;
    if (copied && playMax < EventModeCount()) {
        info.m_niHangUp = 1;
        Sys::Printf(Sys::kLogInfo,
                    "@-@-@-@- MenuAttractInfo::IsEventErrorHangUp() BatchSetting Num > Connect Num: (mEventModeCount "
                    "> tPlayMax) = [%d,%d] !!! -@-@-@-@\n",
                    EventModeCount(), playMax);
        logCabinets();
    }
    return info.m_niHangUp != 0;
}

int MenuAttractInfo::IsBatchSettingAnnounced() {
    const std::shared_ptr<NetManager> link = Link();
    const std::vector<pb::Message>& messages = link->GetMessages();
    return messages.size() > static_cast<size_t>(kTerminalPcbId) && messages[kTerminalPcbId].batch_setting_state() == 1
               ? 1
               : 0;
}

// Translates a seat's batch setting state through kStatus: 0 gives 1, 1 gives 3, 2 gives 1, 3
// gives 0 and 4 gives 2. Other values give 3, while a bad seat, an absent field or a message list
// that does not reach the terminal gives 4.
int MenuAttractInfo::GetSeatStatus(int seat) {
    static constexpr std::array<int, 5> kStatus = {1, 3, 1, 0, 2};
    constexpr int kUnknown = 4;
    const std::shared_ptr<NetManager> link = Link();
    const std::vector<pb::Message>& messages = link->GetMessages();
    if (messages.size() <= static_cast<size_t>(kTerminalPcbId) || seat < 0 || seat >= kDriveCabinetCount ||
        !messages[seat].has_batch_setting_state()) {
        return kUnknown;
    }
    const int value = messages[seat].batch_setting_state();
    return value >= 0 && value < static_cast<int>(kStatus.size()) ? kStatus[value] : 3;
}

// With eventOnly it counts the drive cabinets in the event, which can be 0. Otherwise a cabinet
// outside a running event counts as alone, 1, whatever the link reports.
int MenuAttractInfo::GetLinkedCabinetCount(bool eventOnly) {
    if (eventOnly) {
        int count = 0;
        for (int pcb = 0; pcb < kDriveCabinetCount; ++pcb) {
            count += GetCabinetEventFlag(pcb) == kInEvent ? 1 : 0;
        }
        return count;
    }
    if (GetCabinetEventFlag(OwnCabinet()) == kOutsideEvent) {
        return 1;
    }
    return Link()->GetVersusCount();
}

// Three playable cabinets with two in a versus game read row 3 - 2 = 1, column 2, which is 5. More
// than four cabinets use the last row; one or none, or a versus count outside 0 to 3, gives the
// message for a lone cabinet.
int MenuAttractInfo::AttractMessageTypeFor(int playable, int inVersus) {
    // Rows: 2, 3 and 4 cabinets that could play; columns: 0 to 3 of them in a versus game.
    static constexpr int kTable[3][4] = {{3, 3, 4, 4}, {1, 1, 5, 4}, {0, 0, 2, 6}};
    constexpr int kAlone = 4;
    if (playable <= 1 || inVersus < 0 || inVersus > 3) {
        return kAlone;
    }
    return kTable[std::min(playable, 4) - 2][inVersus];
}

int MenuAttractInfo::GetAttractMessageType() {
    if (GetCabinetEventFlag(OwnCabinet()) == kOutsideEvent) {
        return 4;
    }
    // Cabinets that deny or are on the continue screen cannot be played against, so they are taken
    // off first: four linked with one continuing gives 3 playable.
    const std::shared_ptr<NetManager> link = Link();
    return AttractMessageTypeFor(link->GetVersusCount() - link->CountCabinetsDenyOrContinue(),
                                 link->CountCabinetsInVersusFlow());
}

// The terminal publishes no mode state, so callers need not test the cabinet kind themselves.
void MenuAttractInfo::SetModeState(int state, int timeCount) {
    if (GetInstance().m_niCabinetKind == kTerminal) {
        return;
    }
    Link()->SetModeState(state, timeCount);
}

bool MenuAttractInfo::GetSyncFlag() {
    return Link()->GetSyncFlag();
}

void MenuAttractInfo::AdvanceAttractMovie() {
    constexpr int kAttractMovies = 3;
    GameInfo& game = GameInfo::GetInstance();
    ModeState state = game.GetModeState();
    // Steps through the ids 0, 1, 2 and back to 0. The whole mode state is read and written back
    // so that its other fields are kept.
    const int next = state.attractMovieId + 1;
    state.attractMovieId = static_cast<std::uint8_t>(next < kAttractMovies ? next : 0);
    game.SetModeState(state);
}

}  // namespace Mode
