/*
 * Keeps one manager with what the server has said about the ghost competition, and works out from
 * its timetable which phase is running. Create must come first; the Connect functions then hook
 * the setters to the server exchange and the play state, and each answer overwrites its own group
 * of stored values. The phase is not stored: every question compares the timetable with the play
 * state's clock afresh, so answers change as time passes without any update call. ResetUserData
 * clears the player's standing between plays and leaves the timetable alone.
 */
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"

#include <algorithm>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace {

namespace pb = k529::protobuf;

// Seconds.
constexpr int kClosingMargin = 300;
// Serves two notices: the end of the qualifying, and in GetRemainTimeText the next rest of the
// final.
constexpr int kClosingNotice = 600;
constexpr int kHour = 3600;
constexpr int kDay = 86400;

constexpr int kMessageStartsAt = 80461;
constexpr int kMessageLastHour = 80707;
constexpr int kMessageHoursLeft = 80594;
constexpr int kMessageDaysLeft = 80595;
constexpr int kMessageIntervalSoon = 26001;

// Tells an answer without a braking point from one whose value is 0.
constexpr int kNoBrakingPoint = -1;
// One bit per plate in the 32-bit m_EarnedNamePlateBits, so it cannot grow without a wider field.
constexpr int kMaxNamePlate = 32;

// Owns the manager. The resource pointer below is only borrowed: the resource is freed through
// DestroyGhostCompetitionTargetResource, never by deleting it here.
std::unique_ptr<GhostCompetitionTargetMgr> g_pInstance;
GhostCompetitionTargetResourceInterface* g_pResource = nullptr;

/// Compared as a signed 32-bit time, and widened so that no difference overflows.
std::int64_t Now() {
    return static_cast<std::int32_t>(Mode::GameInfo::GetInstance().GetTime());
}

const char* GetText(int messageId) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(messageId);
}

/// Fills the rest with zeros, and answers how many were kept.
template <typename Value, size_t kCapacity>
size_t Keep(std::array<Value, kCapacity>& kept, const google::protobuf::RepeatedField<Value>& received) {
    // The lower of the two numbers bounds the copy. If 200 results arrive for an array of 150, the
    // first 150 are kept and the rest dropped; the count returned is what the span getters later
    // use as their length.
    const size_t count = std::min<size_t>(received.size(), kCapacity);
    kept = {};
    std::copy_n(received.begin(), count, kept.begin());
    return count;
}

template <typename Message>
std::function<void(const Message&)> HandTo(void (GhostCompetitionTargetMgr::*set)(const Message&)) {
    // Captures only the setter and looks the manager up at each call. An answer that arrives after
    // Destroy is dropped, and after a new Create it reaches the new manager, without connecting
    // again.
    return [set](const Message& message) {
        if (g_pInstance) {
            (*g_pInstance.*set)(message);
        }
    };
}

CompetitionSchedule ReadSchedule(const pb::GhostCompetitionSchedule& schedule) {
    // Puts the timetable on the same signed 32-bit footing as Now(). A received 4294967295 becomes
    // -1, which GetCompetitionStates takes as no competition.
    const auto toSigned = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    return {
        .competition_id = toSigned(schedule.competition_id()),
        .qualifying_period_start_at = toSigned(schedule.qualifying_period_start_at()),
        .qualifying_period_close_at = toSigned(schedule.qualifying_period_close_at()),
        .competition_start_at = toSigned(schedule.competition_start_at()),
        .competition_close_at = toSigned(schedule.competition_close_at()),
        .competition_end_at = toSigned(schedule.competition_end_at()),
        .length_of_period = toSigned(schedule.length_of_period()),
        .length_of_interval = toSigned(schedule.length_of_interval()),
        .area = toSigned(schedule.area()),
        .minigame_pattern_id = toSigned(schedule.minigame_pattern_id()),
    };
}

std::string DescribeStart(std::time_t start) {
    std::tm local{};
    Sys::Utility::LocalTime(&start, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: 124 and 0 stand for January
    // 2024. Minutes are not passed on, so a start at half past shows the full hour before it.
    return common::FormatMessageText(GetText(kMessageStartsAt),
                                     {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour});
}

/// A begun unit counts as a whole one, and so does the one that begins in this second.
std::string DescribeTimeLeft(std::int64_t seconds) {
    // With 3599 seconds left the last-hour text appears; 3600 gives 3600 / 3600 + 1 = 2 hours,
    // 86399 gives 24 hours and 86400 gives 2 days. A negative rest would also land in this first
    // branch.
    if (seconds < kHour) {
        return GetText(kMessageLastHour);
    }
    if (seconds < kDay) {
        return common::FormatMessageText(GetText(kMessageHoursLeft), {seconds / kHour + 1});
    }
    return common::FormatMessageText(GetText(kMessageDaysLeft), {seconds / kDay + 1});
}

}  // namespace

// A second call changes nothing, so the stored values and the resource survive it. The manager
// exists before the resource is fetched and initialized.
bool GhostCompetitionTargetMgr::Create() {
    if (g_pInstance) {
        return false;
    }
    g_pInstance = std::make_unique<GhostCompetitionTargetMgr>();
    g_pResource = GetGhostCompetitionTargetResource();
    GetGhostCompetitionTargetResourceAdmin()->Initialize();
    return true;
}

// Takes things down in the reverse order of Create: the resource is finalized and freed while the
// manager still exists. Calling it again, or without Create, finds both pointers null and does
// nothing.
void GhostCompetitionTargetMgr::Destroy() {
    if (g_pResource != nullptr) {
        g_pResource->Finalize();
        g_pResource = nullptr;
        DestroyGhostCompetitionTargetResource();
    }
    g_pInstance.reset();
}

GhostCompetitionTargetMgr* GhostCompetitionTargetMgr::GetInstance() {
    return g_pInstance.get();
}

GhostCompetitionTargetResourceInterface* GhostCompetitionTargetMgr::GetResource() {
    return g_pResource;
}

// Covers only the four answers that need nothing but the message. SetLoadUserResponse, which needs
// the index of the chosen car, and SetLoadCarResponse are not hooked up here and have to be called
// directly. Each assignment replaces any handler that the link held before.
void GhostCompetitionTargetMgr::Connect(Mode::ExchangeLinks& links) {
    links.onSystemInfo = HandTo(&GhostCompetitionTargetMgr::SetRegisterSystemInfoResponse);
    links.onPlayerLoaded = HandTo(&GhostCompetitionTargetMgr::SetLoadUserResponseUserState);
    links.onCompetitionInfo = HandTo(&GhostCompetitionTargetMgr::SetLoadGhostCompetitionInfoResponse);
    links.onCompetitionTarget = HandTo(&GhostCompetitionTargetMgr::SetGhostCompetitionTarget);
}

void GhostCompetitionTargetMgr::Connect(Mode::PlayLinks& links) {
    links.onNewPlay = [] {
        if (g_pInstance) {
            g_pInstance->ResetUserData();
        }
    };
}

// The ghost car exists from the start, so GetGCT_GhostCar can return a reference even before a
// target has arrived. The header only forward-declares its type, so the destructor must be defined
// here, where the type is complete, for the unique_ptr to delete it.
GhostCompetitionTargetMgr::GhostCompetitionTargetMgr() : m_GCT_GhostCar(std::make_unique<pb::GhostCar>()) {}
GhostCompetitionTargetMgr::~GhostCompetitionTargetMgr() = default;

// ---- What the server and the menus report ---------------------------------------------------------------------------

void GhostCompetitionTargetMgr::SetRegisterSystemInfoResponse(const pb::RegisterSystemInfoResponse& response) {
    m_LatestCompetitionId = response.latest_competition_id();
    m_HasCompetitionSchedule = response.has_competition_schedule();
    // Without a timetable every time is 0, which makes GetCompetitionStates answer
    // kCompetitionNone; only the competition id is set to 1. An earlier timetable is dropped
    // whole, not merged.
    m_CompetitionSchedule = m_HasCompetitionSchedule ? ReadSchedule(response.competition_schedule())
                                                     : CompetitionSchedule{.competition_id = 1};
    Sys::Printf(Sys::kLogInfo, " naw_time      %d \n", static_cast<int>(Now()));
    // Works without a timetable too: protobuf then returns an empty default message.
    Sys::Printf(Sys::kLogInfo, " latest_competition_id: %u %s\n", m_LatestCompetitionId,
                response.competition_schedule().ShortDebugString().c_str());
}

void GhostCompetitionTargetMgr::SetLoadUserResponseUserState(const pb::LoadUserResponse& response) {
    m_CompetitionUserState =
        response.has_competition_user_state() ? int{response.competition_user_state()} : kNotParticipated;
}

void GhostCompetitionTargetMgr::SetLoadUserResponse(const pb::LoadUserResponse& response, int carIndex) {
    // An index outside the list keeps the car and state that were stored before.
    if (carIndex < 0 || carIndex >= response.cars_size()) {
        return;
    }
    // The states run parallel to the cars by index, but the list may be shorter. A car without an
    // entry, or whose entry has no competition state, counts as not participating.
    const bool hasState =
        carIndex < response.car_states_size() && response.car_states(carIndex).has_competition_state();
    m_CompetitionCarId = static_cast<int>(response.cars(carIndex).car_id());
    m_CompetitionCarStates = hasState ? int{response.car_states(carIndex).competition_state()} : kNotParticipated;
}

void GhostCompetitionTargetMgr::SetLoadCarResponse(const pb::LoadCarResponse& response) {
    // Replaces all the bits, including those that AddEarnedNamePlate has set, so a plate added
    // before the load lasts only if the server reports it as well.
    m_EarnedNamePlateBits = response.owned_nameplates();
    // These are the same fields that SetLoadGhostCompetitionInfoResponse fills, so the later of
    // the two messages holds. A response without parameters leaves them alone.
    if (response.has_competition_parameter()) {
        m_LGCIR_Parameters1Num = Keep(m_LGCIR_Parameters1, response.competition_parameter().parameters1());
        m_LGCIR_Parameters2 = response.competition_parameter().parameters2();
    }
}

void GhostCompetitionTargetMgr::SetLoadGhostCompetitionInfoResponse(
    const pb::LoadGhostCompetitionInfoResponse& response) {
    if (response.error() != pb::ERR_SUCCESS) {
        return;
    }
    m_LGCIR_Error = response.error();
    m_LGCIR_Closed = response.closed();
    m_LGCIR_PeriodId = static_cast<int>(response.period_id());
    // -1 stands for an absent value here, whereas ResetUserData goes back to 0.
    m_LGCIR_BrakingPoint = response.has_braking_point() ? static_cast<int>(response.braking_point()) : kNoBrakingPoint;
    m_LGCIR_Qualified = response.qualified();
    m_LGCIR_TopResultNum = Keep(m_LGCIR_TopResult, response.top_results());
    m_LGCIR_Parameters1Num = Keep(m_LGCIR_Parameters1, response.parameters1());
    m_LGCIR_Parameters2 = response.parameters2();
    m_LGCIR_Result = response.result();
    m_LGCIR_Rank = static_cast<int>(response.rank());
    LogCompetitionInfo();
}

void GhostCompetitionTargetMgr::LogCompetitionInfo() const {
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ TopResult @-@-@-@-@-@-@-@-@-@-@\n");
    int place = 0;
    // Walks the whole array, not just the kept part, so it always logs kMaxTopResults lines, with
    // zeros after the last result received. Places are counted from 1.
    for (const std::int32_t result : m_LGCIR_TopResult) {
        Sys::Printf(Sys::kLogInfo, "[%s](%d:%d)\n", "SetLoadGhostCompetitionInfoResponse", ++place, result);
    }
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ TopResult End @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, " Call GhostCompetitionTargetMgr::SetLoadGhostCompetitionInfoResponse \n");
    Sys::Printf(Sys::kLogInfo, " error:%d closed:%d period_id:%d braking_point:%d qualified:%d\n", m_LGCIR_Error,
                m_LGCIR_Closed, m_LGCIR_PeriodId, m_LGCIR_BrakingPoint, m_LGCIR_Qualified);
}

// The car is assigned into the existing object. A reference obtained from GetGCT_GhostCar
// therefore stays valid but shows the new car from then on.
void GhostCompetitionTargetMgr::SetGhostCompetitionTarget(const pb::GhostCompetitionTarget& target) {
    m_GCT_CompetitionId = static_cast<int>(target.competition_id());
    *m_GCT_GhostCar = target.ghost_car();
    m_GCT_TrailId = target.trail_id();
    m_GCT_UpdatedAt = target.updated_at();
    if (target.has_special_ghost_id()) {
        m_GCT_Special_ghostId = static_cast<int>(target.special_ghost_id());
    }
}

void GhostCompetitionTargetMgr::AddEarnedNamePlate(int plate) {
    // The range check also keeps the shift between 0 and 31, outside which it would be undefined.
    // Plate 1 sets bit 0 and plate 32 sets bit 31, for which the literal has to be unsigned.
    if (plate >= 1 && plate <= kMaxNamePlate) {
        m_EarnedNamePlateBits |= 1u << (plate - 1);
    }
}

void GhostCompetitionTargetMgr::ResetUserData() {
    m_CompetitionUserState = kNotParticipated;
    m_CompetitionCarStates = kNotParticipated;
    m_CompetitionCarId = 0;
    m_EarnedNamePlateBits = 0;

    m_LGCIR_Error = 0;
    m_LGCIR_Closed = false;
    m_LGCIR_PeriodId = 0;
    m_LGCIR_BrakingPoint = 0;
    m_LGCIR_Qualified = false;
    // The count goes to 0 together with the array, so GetLGCIR_TopResult returns an empty span and
    // not a list of zeros.
    m_LGCIR_TopResultNum = 0;
    m_LGCIR_TopResult = {};

    m_GCT_CompetitionId = 1;
    m_GCT_Special_ghostId = 0;
    m_GCT_TrailId = 0;
    m_GCT_UpdatedAt = 0;
}

// ---- The clock ------------------------------------------------------------------------------------------------------

GhostCompetitionPhase GhostCompetitionTargetMgr::GetCompetitionStates() const {
    const CompetitionSchedule& schedule = m_CompetitionSchedule;
    if (schedule.qualifying_period_start_at == 0 || schedule.qualifying_period_start_at == -1) {
        return kCompetitionNone;
    }
    // Where a timetable contradicts itself, the later phase holds.
    const std::int64_t now = Now();
    // Runs from the latest phase back to the earliest, and each moment belongs to the phase that
    // it opens. With qualifying from 1000 to 2000, the final from 3000 to 4000 and the end at
    // 5000, the time 2000 is before the final, 3000 is in it, 4500 is closed and 5000 has ended.
    if (now >= schedule.competition_end_at) {
        return kCompetitionEnded;
    }
    if (now >= schedule.competition_close_at) {
        return kCompetitionClosed;
    }
    if (now >= schedule.competition_start_at) {
        return kCompetitionFinal;
    }
    if (now >= schedule.qualifying_period_close_at) {
        return kCompetitionBeforeFinal;
    }
    return now >= schedule.qualifying_period_start_at ? kCompetitionQualifying : kCompetitionBeforeQualifying;
}

GhostCompetitionPhase GhostCompetitionTargetMgr::GetCompetitionStatesWithMargin() const {
    const GhostCompetitionPhase phase = GetCompetitionStates();
    const std::int64_t soon = Now() + kClosingMargin;
    // With the close at 2000, the time 1700 gives `soon` = 2000 and already counts as over, while
    // 1699 still counts as qualifying. Only closings are brought forward; a stage never opens
    // early.
    if (phase == kCompetitionQualifying && m_CompetitionSchedule.qualifying_period_close_at <= soon) {
        return kCompetitionBeforeFinal;
    }
    if (phase == kCompetitionFinal && m_CompetitionSchedule.competition_close_at <= soon) {
        return kCompetitionClosed;
    }
    return phase;
}

bool GhostCompetitionTargetMgr::GetCompetitionStatesTestInterval() const {
    // The phase check comes first, so the difference is above 0 whenever it is compared: once the
    // close is reached, the phase is no longer qualifying. Exactly 600 seconds left does not count
    // yet.
    const bool closesSoon = GetCompetitionStates() == kCompetitionQualifying &&
                            m_CompetitionSchedule.qualifying_period_close_at - Now() < kClosingNotice;
    if (closesSoon) {
        Sys::Printf(Sys::kLogInfo, "GetCompetitionStatesTestInterval ture \n");
    }
    return closesSoon;
}

bool GhostCompetitionTargetMgr::IsIntervalTime(bool ignoreClosed) const {
    // The server's word is the one from its last successful answer and holds until the next one or
    // ResetUserData; the timetable is judged by the clock each time.
    return (!ignoreClosed && m_LGCIR_Closed) || IsIntervalTimeAfter(0);
}

bool GhostCompetitionTargetMgr::IsIntervalTimeAfter(int seconds) const {
    const CompetitionSchedule& schedule = m_CompetitionSchedule;
    const std::int64_t elapsed = Now() - schedule.competition_start_at;
    const std::int64_t cycle = std::int64_t{schedule.length_of_period} + schedule.length_of_interval;
    // The final must be at least one second old, and a timetable with both lengths 0 must stop
    // here, since the remainder below would divide by zero.
    if (schedule.qualifying_period_start_at == 0 || elapsed <= 0 || cycle == 0) {
        return false;
    }
    // Each cycle is play first, then rest. With 3000 seconds of play and 600 of rest, 3100 elapsed
    // is in the rest, and 3600 starts the next cycle with a remainder of 0. For `seconds` = 300
    // the answer turns true at 2700 and stays so through the rest. The phase is not consulted, so
    // the cycle goes on counting after the final has closed.
    return elapsed % cycle + seconds >= schedule.length_of_period;
}

bool GhostCompetitionTargetMgr::IsIntervalTimeSoon() const {
    return IsIntervalTimeAfter(kClosingMargin);
}

const char* GhostCompetitionTargetMgr::GetRemainTimeText() {
    const CompetitionSchedule& schedule = m_CompetitionSchedule;
    switch (GetCompetitionStates()) {
    case kCompetitionBeforeQualifying:
        m_RemainTimeText = DescribeStart(schedule.qualifying_period_start_at);
        break;
    case kCompetitionQualifying:
        m_RemainTimeText = DescribeTimeLeft(schedule.qualifying_period_close_at - Now());
        break;
    case kCompetitionFinal:
        // IsIntervalTimeAfter is also true during the rest itself, so the first condition limits
        // the notice to the last ten minutes of play. While the final rests, or the server has
        // called it closed, the text tells how long the final still lasts.
        m_RemainTimeText = !IsIntervalTime(false) && IsIntervalTimeAfter(kClosingNotice)
                               ? GetText(kMessageIntervalSoon)
                               : DescribeTimeLeft(schedule.competition_close_at - Now());
        break;
    default:
        // Reached with no competition, between the two stages, and after the final. The text is
        // empty unless the start is 0, so a start of -1 shows nothing.
        m_RemainTimeText = schedule.qualifying_period_start_at == 0 ? "Dummy" : "";
        break;
    }
    return m_RemainTimeText.c_str();
}
