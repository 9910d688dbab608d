/*
 * Runs the cabinet's side of the shop link once a frame and answers the game's questions about it.
 * Update reads the shop's messages, steps the own state, writes that state into the own message
 * and posts it. All of this works on one shared LinkState: the versus match and the attract show
 * step it, the setters change it between two Updates, and the getters read what was left there. A
 * vertical-sync callback advances the frame counter by which the menu time is measured.
 */
#include "APP/Game/Link/NetManager.h"

#include <atomic>
#include <optional>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/Protocol/AttractSync.h"
#include "APP/Game/Link/Protocol/EventMode.h"
#include "APP/Game/Link/Protocol/OwnReports.h"
#include "APP/Game/Link/Protocol/VersusMatch.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Log/Log.h"
#include "common/SharedInstance.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
using Link::IsWithin;

// Divides the vertical-sync count, so menu times are true seconds only at 60 syncs a second.
constexpr std::uint32_t kFramesPerSecond = 60;

// Seconds of silence after which a cabinet counts as gone. Loading may stall it; a race cannot wait that long.
constexpr int kSessionTimeout = 10;
constexpr int kRaceSessionTimeout = 2;

constexpr int kModeLinkTest = 63;

// The range test depends on the numeric order of the mode ids: a new mode numbered between these
// two counts as play without any change here.
bool IsPlayMode(int mode) {
    return IsWithin(mode, kModeStoryRace, kModeDriveMenu) || mode == kModeEndingMovie;
}

// Applied to the modes that cabinets report in their messages, so it decides who is counted by
// GetVersusCount.
bool CanRace(int mode) {
    return IsPlayMode(mode) || mode == kModeAttract || mode == kModeAttractMovie || mode == kModeLinkTest;
}

/// The self-check rests while somebody plays.
void CheckNetwork(GameInfo& info) {
    const ModeId mode = info.GetModeIds().current;
    // Returning here leaves the statuses of the last check in place; they are not reset.
    if (mode == kModeNone || mode == kModeTerminal || IsPlayMode(mode)) {
        return;
    }
    Sys::Network::StatusWords words{};
    Sys::Network::CheckNetwork(words);
    for (unsigned stage = 0; stage < NetworkStatus::kStageCount; ++stage) {
        const int word = static_cast<int>(words[stage]);
        // The words are raw numbers, so the range is tested before the cast; a word outside it is
        // stored as ESystemState_None.
        const bool isState = IsWithin(word, ESystemState_None, ESystemState_OK);
        info.GetNetworkStatus().SetStatus(stage, isState ? static_cast<ESystemState>(word) : ESystemState_None);
    }
}

// In the versus race mode the timeout is set in every frame, short in Vs_Race and long in any
// other state. In other modes it is set only in the frame where the mode changes, which is what
// restores the long one after leaving a race.
void SetSessionTimeout(const ModeIds& modes, int state) {
    if (modes.current == kModeVersusRace && state == pb::ModeState_Vs_Race) {
        Sys::Network::SetSessionTimeout(kRaceSessionTimeout);
    } else if (modes.current == kModeVersusRace || modes.current != modes.previous) {
        Sys::Network::SetSessionTimeout(kSessionTimeout);
    }
}

}  // namespace

// Members are initialised in the order of declaration, and match is built from link and
// lastReport, so both must stay above it.
struct NetManager::Impl {
    void Receive();
    void Step();
    void PublishState();
    void Send();

    Link::LinkState link;
    std::time_t lastReport = GameInfo::GetInstance().GetTime();
    Link::VersusMatch match{link, static_cast<std::uint32_t>(lastReport)};
    std::atomic<std::uint32_t> frameCounter = 0;  ///< Counted up by the vertical-sync thread.
    std::uint32_t stateStart = 0;                 ///< When the menu time count was set.
    pb::Message overrides;                        ///< For the next message only.
    bool hasRead = false;                         ///< Whether the link gave this frame's messages.
    std::shared_ptr<NetService> service = NetService::GetInstance();
};

void NetManager::Impl::Receive() {
    hasRead = Sys::Network::GetLanMessages(link.shop.messages);
    // Done before anything else looks at the messages, so the match, the attract show and the
    // callers of GetMessages all work on the same cleaned values.
    std::ranges::for_each(link.shop.messages, Link::RemoveBadValues);
}

void NetManager::Impl::Step() {
    // Scans in attract states as well, before the branch below, whereas match.Step runs only
    // outside them.
    match.Scan();
    const bool isTerminal = GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Terminal;
    // The same state at both ends counts that one state. The call below repeats in every frame for
    // as long as some cabinet stays in Vs_Continue.
    if (isTerminal && link.shop.CountInStates(pb::ModeState_Vs_Continue, pb::ModeState_Vs_Continue) > 0) {
        Link::CountEvent();
    }
    if (Link::IsAttractState(link.modeState)) {
        // The unsigned subtraction stays right when the counter wraps. Set at 1000 and read at
        // 1150, it gives 150 / 60 = 2 whole seconds, so a limit of 3 is reached at 1180. The
        // result is signed so that kNoMenuTime compares as -1 and is over at once.
        const std::int64_t seconds = (frameCounter - stateStart) / kFramesPerSecond;
        Link::StepAttract(link, seconds >= link.menuTimeCount);
    } else {
        match.Step();
    }
}

void NetManager::Impl::PublishState() {
    // Told by value, as a name would be a new text in every frame.
    const auto sentState = [this]() -> std::optional<pb::ModeState> {
        return link.own.has_information() && link.own.information().has_mode_state()
                   ? std::optional(link.own.information().mode_state())
                   : std::nullopt;
    };
    // Must be read before the setters below overwrite it. An empty optional means that no state
    // was written yet, which differs from a written ModeState_None.
    const std::optional<pb::ModeState> before = sentState();

    // The wire has no room for a state that is none of the protocol's.
    const bool isKnown = pb::ModeState_IsValid(link.modeState);
    pb::Information& information = *link.own.mutable_information();
    information.set_mode(GameInfo::GetInstance().GetModeIds().current);
    information.set_mode_state(isKnown ? static_cast<pb::ModeState>(link.modeState) : pb::ModeState_None);
    information.set_menu_time_count(link.menuTimeCount);
    information.set_is_waiting(link.waiting);
    // Keeps the raw state, not the one put on the wire. Otherwise a state unknown to the protocol
    // would look new to Update in every frame and raise the waiting flag each time.
    link.sentModeState = link.modeState;

    if (const std::optional<pb::ModeState> after = sentState(); after != before) {
        const auto name = [](std::optional<pb::ModeState> state) {
            return state ? pb::ModeState_Name(*state).c_str() : "";
        };
        Sys::Printf(Sys::kLogInfo, " %s: change state: %s => %s\n", Link::kLogName, name(before), name(after));
    }
}

void NetManager::Impl::Send() {
    const std::time_t now = GameInfo::GetInstance().GetTime();
    Link::ReportPlay(link.own, frameCounter);
    // The last argument is true at most once per clock second, in the first frame that sees a new
    // time; the frames after it in that second pass false.
    Link::ReportCabinet(link.own, now, now != lastReport);
    lastReport = now;
    // Merged after the reports and PublishState have written, so that the overriding fields win.
    // Clearing them afterwards keeps them from being merged again in the next frame.
    link.own.MergeFrom(overrides);
    overrides.Clear();
    Sys::Network::PostMessage(link.own);
}

std::shared_ptr<NetManager> NetManager::GetInstance() {
    return common::SharedInstance<NetManager>();
}

void NetManager::Connect(PlayLinks& links) {
    // The callbacks fetch the instance at each call instead of capturing it, so the links do not
    // keep it alive.
    links.getVersusCount = [] { return GetInstance()->GetVersusCount(); };
    links.sendVersusState = [](bool allow) {
        GetInstance()->SetModeState(allow ? pb::ModeState_Vs_Allow : pb::ModeState_Vs_Deny);
    };
}

NetManager::NetManager() : m_pImpl(std::make_unique<Impl>()) {
    // The callback gets a raw pointer to the Impl, which keeps its address for as long as the
    // manager owns it.
    qoDrawSetVSyncCallback([](void* impl) { ++static_cast<Impl*>(impl)->frameCounter; }, m_pImpl.get());
}

NetManager::~NetManager() {
    // The destructor's body runs before m_pImpl is destroyed, so the callback is taken off while
    // its counter still exists.
    qoDrawSetVSyncCallback(nullptr, nullptr);
}

void NetManager::Update() {
    GameInfo& info = GameInfo::GetInstance();
    Link::LinkState& link = m_pImpl->link;
    // Catches states set since the last Update. A state that Step itself enters is recorded by
    // PublishState in the same frame and does not raise the flag here.
    if (link.modeState != link.sentModeState) {
        link.waiting = true;
    }
    m_pImpl->Receive();
    CheckNetwork(info);
    link.pcbId = info.GetPlaceInfo().pcbId;
    // With an id outside 0 to 4 the match and the attract show stand still, yet the cabinet goes
    // on receiving and sending.
    if (IsWithin(link.pcbId, 0, kTerminalPcbId)) {
        m_pImpl->Step();
    }
    // After Step, so that the timeout follows a state entered in this very frame.
    SetSessionTimeout(info.GetModeIds(), link.modeState);
    m_pImpl->PublishState();
    m_pImpl->Send();
    m_pImpl->service->Update();
}

// ---- The own state --------------------------------------------------------------------------------------------------

int NetManager::GetModeState() const {
    return m_pImpl->link.modeState;
}

// Any state is taken unchecked. Setting the current state again restarts the menu time but, once
// that state is published, does not raise the waiting flag.
void NetManager::SetModeState(int state, int seconds) {
    m_pImpl->link.modeState = state;
    SetMenuTimeCount(seconds);
}

void NetManager::SetMenuTimeCount(int seconds) {
    m_pImpl->link.menuTimeCount = seconds;
    m_pImpl->stateStart = m_pImpl->frameCounter;
}

// Between SetModeState and the next Update this still answers for the state before.
bool NetManager::GetSyncFlag() const {
    return m_pImpl->link.waiting;
}

bool NetManager::IsSyncState() const {
    static constexpr int kSyncStates[] = {
        pb::ModeState_Vs_SyncEntry,  pb::ModeState_Vs_DecideRunArea, pb::ModeState_Vs_DecideTimezone,
        pb::ModeState_Vs_SettingEnd, pb::ModeState_Vs_LoadingEnd,    pb::ModeState_Vs_IntroductionEnd,
        pb::ModeState_Vs_RaceEnd,    pb::ModeState_Vs_ContinueYes,
    };
    return std::ranges::count(kSyncStates, GetModeState()) > 0;
}

// ---- The drive cabinets ---------------------------------------------------------------------------------------------

int NetManager::CountCabinetsInState(int state) const {
    return m_pImpl->link.shop.CountInStates(state, state);
}

// Counts by the numeric order of ModeState, so any state numbered between the two ends is
// included.
int NetManager::CountCabinetsInVersusFlow() const {
    return m_pImpl->link.shop.CountInStates(pb::ModeState_Vs_Allow, pb::ModeState_Vs_RaceEnd);
}

int NetManager::CountCabinetsDenyOrContinue() const {
    return CountCabinetsInState(pb::ModeState_Vs_Deny) +
           m_pImpl->link.shop.CountInStates(pb::ModeState_Vs_Continue, pb::ModeState_Vs_ContinueYes);
}

int NetManager::GetVersusCount() const {
    const Link::Shop& shop = m_pImpl->link.shop;
    return shop.CountDriveCabinets([&](int pcbId) { return CanRace(shop[pcbId].information().mode()); });
}

// ---- The versus match -----------------------------------------------------------------------------------------------

bool NetManager::IsJoined() const {
    return !GetSelectSet().empty();
}

int NetManager::GetJoinCount() const {
    return static_cast<int>(GetJoinedSet().size());
}

// A reference into the match, not a copy: copy the set to compare it across Updates.
const std::set<int>& NetManager::GetJoinedSet() const {
    return m_pImpl->match.GetJoinedSet();
}

const std::set<int>& NetManager::GetAllowSet() const {
    return m_pImpl->match.GetAllowSet();
}

const std::set<int>& NetManager::GetSelectSet() const {
    return m_pImpl->match.GetSelectSet();
}

int NetManager::GetRankIndex() const {
    return m_pImpl->match.GetRankIndex();
}

bool NetManager::IsMemberLost() const {
    return m_pImpl->match.IsMemberLost();
}

bool NetManager::SetRunArea(int runArea) {
    const bool isOpen = GetModeState() == pb::ModeState_Vs_SelectRunArea;
    if (isOpen) {
        // Goes straight into the own message, so the others can read it only after the next Update
        // posts it.
        m_pImpl->link.own.mutable_course()->set_run_area_id(runArea);
    }
    return isOpen;
}

bool NetManager::SetAutoSelect(bool automatic) {
    const bool isOpen = GetModeState() == pb::ModeState_Vs_SelectRunArea;
    if (isOpen) {
        m_pImpl->link.own.mutable_course()->set_auto_select(automatic);
    }
    return isOpen;
}

bool NetManager::SetTimezone(int timezone) {
    const bool isOpen = GetModeState() == pb::ModeState_Vs_SelectTimezone;
    if (isOpen) {
        m_pImpl->link.own.mutable_course()->set_timezone(timezone);
    }
    return isOpen;
}

bool NetManager::SetAssist(bool assist) {
    const bool isOpen = GetModeState() == pb::ModeState_Vs_SelectTimezone;
    if (isOpen) {
        m_pImpl->link.own.mutable_course()->set_assist(assist);
    }
    return isOpen;
}

bool NetManager::SetBgm(int bgm) {
    const bool isOpen = GetModeState() == pb::ModeState_Vs_SelectTimezone && m_pImpl->match.ChoosesMusic();
    if (isOpen) {
        m_pImpl->link.own.mutable_information()->set_bgm(bgm);
    }
    return isOpen;
}

void NetManager::ResetCourse() {
    m_pImpl->match.ResetCourse();
}

// ---- The event mode -------------------------------------------------------------------------------------------------

int NetManager::GetCabinetEventState(int pcbId) const {
    return m_pImpl->link.shop.GetEventState(pcbId);
}

void NetManager::UpdateEventSetting() {
    // A copy is changed and then stored back whole, so nothing else may set the place info in
    // between.
    PlaceInfo place = GameInfo::GetInstance().GetPlaceInfo();
    Link::DecideEventMode(m_pImpl->link, place);
    GameInfo::GetInstance().SetPlaceInfo(place);
}

EventConnection NetManager::CheckEventConnection() const {
    return Link::CheckEventModes(m_pImpl->link.shop);
}

// ---- The messages ---------------------------------------------------------------------------------------------------

const std::vector<pb::Message>& NetManager::GetMessages() const {
    return m_pImpl->link.shop.messages;
}

bool NetManager::HasReadMessages() const {
    return m_pImpl->hasRead;
}

const pb::Message& NetManager::GetOwnMessage() const {
    return m_pImpl->link.own;
}

pb::Car& NetManager::MutableCar() {
    return *m_pImpl->link.own.mutable_car();
}

void NetManager::SetGuestCar() {
    Link::MakeGuestCar(MutableCar());
}

void NetManager::MergeIntoNextMessage(const pb::Message& message) {
    // Several calls before one Update add up: a later single value replaces an earlier one, while
    // repeated fields are appended.
    m_pImpl->overrides.MergeFrom(message);
}

}  // namespace Mode
