/*
 * Turns a screen's steps into mode states for the shared NetManager, and reads the own and the
 * opponents' messages back for it. A step goes through set_state, which may refuse it; the screen
 * then polls IsSyncVSInnerMode, which also carries a finished continue on to the next state. The
 * mode state lives in the manager, while the busy flag, the inner mode and the once flag are kept
 * by the single object. The getters look values up by path at the moment of the call, so an answer
 * may differ from one call to the next.
 */
#include "APP/Game/Link/VSNetCommon.h"

#include <algorithm>

#include "APP/Game/Link/LinkPaths.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr int kNone = -1;
// Kept apart from ModeState_None, which kVSInnerNone asks for on purpose.
constexpr int kUnknownInnerMode = -2;
constexpr int kNoPosition = 0;

struct InnerModeRow {
    VSInnerMode innerMode;
    pb::ModeState state;
};

// Two inner modes may share a state: 4 and 101 both give Vs_DecideTimezone. A mode without a row
// sends nothing.
constexpr InnerModeRow kInnerModes[] = {
    {kVSInnerSelectRunArea, pb::ModeState_Vs_SelectRunArea},
    {kVSInnerDecideRunArea, pb::ModeState_Vs_DecideRunArea},
    {kVSInnerDecideRamp, pb::ModeState_Vs_DecideRamp},
    {kVSInnerSelectTimezone, pb::ModeState_Vs_SelectTimezone},
    {kVSInnerDecideTimezone, pb::ModeState_Vs_DecideTimezone},
    {kVSInnerSetting, pb::ModeState_Vs_Setting},
    {kVSInnerSettingEnd, pb::ModeState_Vs_SettingEnd},
    {kVSInnerSelectBattle, pb::ModeState_Vs_SelectBattle},
    {kVSInnerContinue, pb::ModeState_Vs_Continue},
    {kVSInnerSelectRamp, pb::ModeState_Vs_SelectRamp},
    {kVSInnerAwaitTimezone, pb::ModeState_Vs_DecideTimezone},
    {kVSInnerSyncEntry, pb::ModeState_Vs_SyncEntry},
    {kVSInnerNone, pb::ModeState_None},
};

int FindState(int innerMode) {
    const auto row = std::ranges::find(kInnerModes, innerMode, &InnerModeRow::innerMode);
    return row != std::end(kInnerModes) ? row->state : kUnknownInnerMode;
}

/// Indexed by position: no choice first, then the run areas on offer.
std::vector<int> ListRunAreas() {
    std::vector<int> areas = GameInfo::GetOfferedAreas();
    // With areas 7 and 3 on offer the list is -1, 7, 3, so area 3 has position 2 and no choice has
    // position 0.
    areas.insert(areas.begin(), kNone);
    return areas;
}

/// A run area that is not on offer is answered as it is.
int ToPosition(int runArea) {
    const std::vector<int> areas = ListRunAreas();
    const auto place = std::ranges::find(areas, runArea);
    return place != areas.end() ? static_cast<int>(place - areas.begin()) : runArea;
}

}  // namespace

// ---- Steps ----------------------------------------------------------------------------------------------------------

bool VSNetCommon::set_state(int state) {
    const int own = m_pManager->GetModeState();
    const bool showsChallenger = own == pb::ModeState_Vs_NewChallenger || own == pb::ModeState_Vs_NewChallengerEnd;
    // A step refused here is dropped, not put off, and the result does not tell the caller. A
    // Vs_Loading asked for while the challenger is shown, for example, has to be asked for again.
    if (showsChallenger && state != pb::ModeState_Vs_NewChallengerEnd && state != pb::ModeState_Vs_SyncEntry) {
        Sys::Printf(Sys::kLogInfo, "netmanager:VSNetCommon :: set_state( %d ): not set. my state[%d]\n", state, own);
    } else {
        m_pManager->SetModeState(state);
    }
    return true;
}

void VSNetCommon::TakeStep(const char* name, int state) {
    set_state(state);
    Sys::Printf(Sys::kLogInfo, "netmanager:VSNetCommon :: %s: %d  \n", name, state);
}

void VSNetCommon::SetVSStart(bool start) {
    if (start) {
        TakeStep("SetVSStart", pb::ModeState_Vs_SyncEntry);
    }
}

void VSNetCommon::SetBusy(bool loading) {
    // Without the flag, an object that never loaded would push the cabinet to Vs_LoadingEnd. The
    // calls true, false, false ask for Vs_Loading, then Vs_LoadingEnd, then nothing.
    if (loading || m_bBusy) {
        TakeStep("SetBusy", loading ? pb::ModeState_Vs_Loading : pb::ModeState_Vs_LoadingEnd);
    }
    m_bBusy = loading;
}

void VSNetCommon::SetIntroduction(bool running) {
    TakeStep("SetIntroduction", running ? pb::ModeState_Vs_Introduction : pb::ModeState_Vs_IntroductionEnd);
}

void VSNetCommon::SetRace(bool running) {
    TakeStep("SetRace", running ? pb::ModeState_Vs_Race : pb::ModeState_Vs_RaceEnd);
}

void VSNetCommon::setStartContinue() {
    TakeStep("setStartContinue", pb::ModeState_Vs_Continue);
}

void VSNetCommon::setContinueFlag(bool continues) {
    // A no leaves the match at once, since VersusMatch drops a cabinet at ModeState_None.
    TakeStep("setContinueFlag", continues ? pb::ModeState_Vs_ContinueYes : pb::ModeState_None);
}

void VSNetCommon::NextState() {
    // Other states are left alone, so IsSyncVSInnerMode can call this after whatever step has
    // finished. This cabinet is in the count: with 2 a rival is left, with 1 there is none.
    if (m_pManager->GetModeState() == pb::ModeState_Vs_ContinueYes) {
        TakeStep("NextState", GetJoinCount() > 1 ? pb::ModeState_Vs_SyncEntry : pb::ModeState_Vs_Allow);
    }
}

void VSNetCommon::setSelInnerMode(int innerMode) {
    m_niInnerMode = innerMode;
    if (innerMode == kVSInnerSelectRunArea) {
        constexpr char kBanner[] = "netmanager:------------------------------------------------------------------ \n";
        m_vsstart_once_flag = 0;
        Sys::Printf(Sys::kLogInfo, "%snetmanager:m_vsstart_once_flag  = false;----------------------------------- \n%s",
                    kBanner, kBanner);
    }
    const int state = FindState(innerMode);
    if (state != kUnknownInnerMode) {
        set_state(state);
    }
    Sys::Printf(Sys::kLogInfo, "netmanager:VSNetCommon :: setSelInnerMode: mvsim:%d  nm:%d \n", innerMode, state);
}

bool VSNetCommon::IsSyncVSInnerMode() {
    // In a state that needs no sync the flag is not looked at, and the step counts as done.
    if (m_pManager->IsSyncState() && m_pManager->GetSyncFlag()) {
        Sys::Printf(Sys::kLogInfo, "netmanager:VSNetCommon :: IsSyncVSInnerMode: %d  \n", m_pManager->GetModeState());
        return false;
    }
    NextState();
    return true;
}

// ---- Where things stand ---------------------------------------------------------------------------------------------

bool VSNetCommon::IsWaitingSync() const {
    // Not the opposite of IsSyncVSInnerMode: in a state without sync both are true. In a state
    // with sync, a set flag gives true here and false there.
    return !m_pManager->IsSyncState() || m_pManager->GetSyncFlag();
}

bool VSNetCommon::IsNewChallenger() const {
    return m_pManager->GetModeState() == pb::ModeState_Vs_NewChallenger;
}

bool VSNetCommon::IsSelectBattle() const {
    return m_pManager->GetModeState() == pb::ModeState_Vs_SelectBattle;
}

bool VSNetCommon::IsLoadingState() const {
    const int state = m_pManager->GetModeState();
    return state == pb::ModeState_Vs_Loading || state == pb::ModeState_Vs_LoadingEnd;
}

bool VSNetCommon::HasPartners() const {
    return m_pManager->GetModeState() != pb::ModeState_None && GetJoinCount() > 1;
}

bool VSNetCommon::IsVersusAccepted() const {
    const GameInfo& info = GameInfo::GetInstance();
    // One joined cabinet is enough here, where HasPartners asks for two: a challenger joins while
    // this cabinet is still at Vs_Allow and not among the joined.
    return GetJoinCount() > 0 && info.IsVersusContinue() && info.IsVersusReady();
}

bool VSNetCommon::IsVersusInProgress() const {
    // A single cabinet at Vs_RaceEnd makes this false, even while others still race.
    return CountCabinetsInVersusFlow() > 0 && m_pManager->CountCabinetsInState(pb::ModeState_Vs_RaceEnd) == 0;
}

// ---- The own course -------------------------------------------------------------------------------------------------

void VSNetCommon::SelectRunAreaByPosition(int position) {
    const std::vector<int> areas = ListRunAreas();
    // Does the reverse of ToPosition. With two areas on offer, 0 takes the choice back, 1 and 2
    // pick an area, and 5 is passed on as 5.
    m_pManager->SetRunArea(position >= kNoPosition && position < std::ssize(areas) ? areas[position] : position);
}

int VSNetCommon::GetRunAreaPosition() const {
    return ToPosition(GetRunAreaId());
}

int VSNetCommon::GetRunAreaId() const {
    return NetMgr::Impl::GetIntData(m_pManager->GetOwnMessage(), LinkPath::kRunAreaId);
}

int VSNetCommon::GetStartRampId() const {
    return NetMgr::Impl::GetIntData(m_pManager->GetOwnMessage(), LinkPath::kStartRampId);
}

int VSNetCommon::GetTimezone() const {
    return NetMgr::Impl::GetIntData(m_pManager->GetOwnMessage(), LinkPath::kTimezone);
}

int VSNetCommon::GetRandomSeed() const {
    return NetMgr::Impl::GetIntData(m_pManager->GetOwnMessage(), LinkPath::kRandomSeed);
}

int VSNetCommon::GetBgm() const {
    return NetMgr::Impl::GetIntData(m_pManager->GetOwnMessage(), LinkPath::kBgm);
}

bool VSNetCommon::IsAssist() const {
    return NetMgr::Impl::GetIntData(m_pManager->GetOwnMessage(), LinkPath::kAssist) != 0;
}

float VSNetCommon::GetDistBase() const {
    return NetMgr::Impl::GetFloatData(m_pManager->GetOwnMessage(), LinkPath::kDistBase);
}

float VSNetCommon::GetDistNum() const {
    return NetMgr::Impl::GetFloatData(m_pManager->GetOwnMessage(), LinkPath::kDistNum);
}

float VSNetCommon::GetDistRnd() const {
    return NetMgr::Impl::GetFloatData(m_pManager->GetOwnMessage(), LinkPath::kDistRnd);
}

// ---- The opponents --------------------------------------------------------------------------------------------------

int VSNetCommon::GetOpponentPcbId(int index) const {
    // A copy, since ids are added and the own one is taken out. With 0, 2 and 3 joined and the own
    // id 2, index 0 gives 0, index 1 gives 3 and index 2 gives -1. An index may mean another
    // cabinet as soon as somebody joins or leaves, so it should not be kept.
    std::set<int> opponents = m_pManager->GetJoinedSet();
    if (IsSelectBattle()) {
        opponents.insert(m_pManager->GetAllowSet().begin(), m_pManager->GetAllowSet().end());
    }
    opponents.erase(NetMgr::GetInstance().GetPcbId());
    return index >= 0 && index < std::ssize(opponents) ? *std::next(opponents.begin(), index) : kNone;
}

const pb::Message* VSNetCommon::FindOpponent(int index) const {
    const std::vector<pb::Message>& messages = m_pManager->GetMessages();
    const int pcbId = GetOpponentPcbId(index);
    // The messages are stored by pcb id. The check also catches the -1 of a missing opponent.
    return pcbId >= 0 && pcbId < std::ssize(messages) ? &messages[pcbId] : nullptr;
}

int VSNetCommon::GetOpponentIntData(int index, std::string_view path) const {
    const pb::Message* opponent = FindOpponent(index);
    if (opponent == nullptr) {
        return kNone;
    }
    const int value = NetMgr::Impl::GetIntData(*opponent, path);
    // Other paths come back as they are stored. An opponent whose run area is -1 gives position 0,
    // while no opponent at all gives -1.
    return path == LinkPath::kRunAreaId ? ToPosition(value) : value;
}

float VSNetCommon::GetOpponentFloatData(int index, std::string_view path) const {
    const pb::Message* opponent = FindOpponent(index);
    // A stored 0 and a missing opponent look the same here; GetOpponentPcbId tells them apart.
    return opponent != nullptr ? NetMgr::Impl::GetFloatData(*opponent, path) : 0.0f;
}

std::string VSNetCommon::GetOpponentStrData(int index, std::string_view path) const {
    const pb::Message* opponent = FindOpponent(index);
    return opponent != nullptr ? NetMgr::Impl::GetStrData(*opponent, path) : std::string();
}

}  // namespace Mode
