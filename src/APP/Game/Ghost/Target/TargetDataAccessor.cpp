// The accessor's life, its requests and the common path of every answer.
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Network/Core/PendingCall.h"
#include "APP/Network/Core/ServerCall.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Data/Random.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace pb = k529::protobuf;

namespace {

constexpr unsigned kLogInfo = 1;
constexpr unsigned kLogError = 3;
// Stands in for region 0 in searches sent from a non-Japanese locale; SendRegion makes the swap.
constexpr int kAllRegionsAbroad = 99;
constexpr int kSeedRange = 65535;
constexpr char kRule[] = "=======================================================================\n";
constexpr char kShortRule[] = "===================================================\n";

/// A closing line between two pairs of rules.
void LogFramed(const char* line) {
    // The rules end in a newline and the format adds none, so `line` has to bring its own. It is
    // passed as an argument, not as the format, so a percent sign in it prints as it stands.
    Sys::Printf(kLogInfo, "%s%s%s%s%s", kRule, kRule, line, kRule, kRule);
}

// A function-local static is built at its first use, so a source can be set at any time, even
// during static initialisation. An empty function means that the clock supplies the seeds.
TargetDataAccessor::SeedSource& GetSeedSource() {
    static TargetDataAccessor::SeedSource source;
    return source;
}

/// The nanoseconds since start-up, apart for every call even within one tick.
std::uint32_t SeedFromClock() {
    // Fixed by the first call, so that call measures an elapsed time close to zero.
    static const auto start = std::chrono::steady_clock::now();
    static std::atomic<std::uint32_t> calls = 0;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    constexpr std::uint32_t kSpread = 0x9E3779B9;  // Keeps consecutive seeds far apart.
    // The cast keeps the low 32 bits, which wrap about every 4.29 seconds. The counter term
    // separates calls that read the same tick: the first adds 0, the second 0x9E3779B9. As the
    // factor is odd, its multiples modulo 2^32 do not repeat before 2^32 calls.
    return static_cast<std::uint32_t>(elapsed.count()) + calls.fetch_add(1) * kSpread;
}

bool IsJapanese() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

bool IsNotFound(const boost::system::error_code& error) {
    return error == Sys::Error::DebugError::NotFound;
}

}  // namespace

/// One request: the call that the network thread finishes, and what works its answer in on the game thread.
struct TargetDataAccessor::Exchange final : Sys::Net::CallState {
    // Owned here under the base type, so the message lives as long as the exchange does. Each
    // handler casts it back to the type that Send created for its kind, so the handler and the
    // method passed to Send must agree on that type.
    std::unique_ptr<google::protobuf::Message> response;
    // Poll calls this without a null check, so Send sets it before the exchange goes into its
    // slot.
    Finish finish = nullptr;
};

namespace {

TargetDataAccessor* g_pInstance = nullptr;
// Set while Poll runs the handlers. A handler that uses a getter or IsRequesting reaches Poll
// again, and that inner call must return at once instead of working the same answer in twice.
bool g_bPolling = false;

/// A kind's requests, one after another: a new accessor supersedes those of the one before.
std::array<Sys::Net::CallLine, static_cast<size_t>(TargetDataAccessor::Kind::Count)> g_lines;

}  // namespace

// Static, so a request stays on record after Destroy: IsRequesting goes on reporting it, and Poll
// then drops its answer without a handler, because there is no instance to run one on.
std::array<std::shared_ptr<TargetDataAccessor::Exchange>, TargetDataAccessor::kKindCount>
    TargetDataAccessor::s_inFlight;

// ---- Draws ----------------------------------------------------------------------------------------------------------

void TargetDataAccessor::SetSeedSource(SeedSource source) {
    GetSeedSource() = std::move(source);
}

int TargetDataAccessor::DrawUnseeded(int lower, int upper) {
    const SeedSource& source = GetSeedSource();
    // Every call takes a new seed, so two draws with the same bounds are independent of each other
    // unless the seed source repeats itself.
    return DrawSeeded(lower, upper, source ? source() : SeedFromClock());
}

int TargetDataAccessor::DrawSeeded(int lower, int upper, std::uint32_t seed) {
    // The generator is built anew and gives only its first number, so a draw depends on nothing
    // but its three arguments and leaves no state behind for the next one.
    return Sys::Utility::Random::CreateSeeded(lower, upper, seed).Next();
}

// ---- Life cycle -----------------------------------------------------------------------------------------------------

int TargetDataAccessor::Create() {
    // An existing instance is kept with all its records and seeds; the caller learns from the 0
    // that nothing was reset.
    if (g_pInstance) {
        return 0;
    }
    new TargetDataAccessor();  // It is the instance from its constructor on.
    return 1;
}

TargetDataAccessor* TargetDataAccessor::GetInstance() {
    return g_pInstance;
}

void TargetDataAccessor::Destroy() {
    // Deleting null does nothing, so a call without an instance has no effect. Requests still out
    // are not cancelled here; they stay in their slots until Poll or the next accessor's
    // constructor removes them.
    delete g_pInstance;
    g_pInstance = nullptr;
}

bool TargetDataAccessor::IsRequesting() {
    // Polling comes first, so a request whose answer has already arrived is worked in now and no
    // longer counts as out below.
    Poll();
    for (const auto& exchange : s_inFlight) {
        if (exchange) {
            return true;
        }
    }
    return false;
}

TargetDataAccessor::TargetDataAccessor() {
    // An earlier accessor's request that is still out is forgotten: its answer comes to nobody.
    for (auto& slot : s_inFlight) {
        slot.reset();
    }
    // Two measures cut off old answers: the emptied slot hides the exchange from Poll, and the
    // superseded line makes IsLatest refuse it.
    for (Sys::Net::CallLine& line : g_lines) {
        line.Supersede();
    }
    // Published before the rest of the set-up, so whatever is called from here on already finds
    // this object through GetInstance.
    g_pInstance = this;
    m_bDefaultGhostReady = false;
    m_Timer.Start(kMenuCountdown);
    for (int i = 0; i < kSeedCount; ++i) {
        // Drawn once per accessor, each from 0 to 65535. A list entry that is tied to a seed index
        // therefore gets the same ramp every time it is built.
        m_RandomSeed[i] = DrawUnseeded(0, kSeedRange);
        Sys::Printf(kLogInfo, "===m_RandomSeed[%d]  %d  \n", i, m_RandomSeed[i]);
    }
    SetTargetCarSummaryCount();
    SetCrownCarInfo();
    m_bCrownBattle = false;
    SetAppointment(0, 0, -1);
}

TargetDataAccessor::~TargetDataAccessor() {
    m_CrownList.Clear();
    // The destructor is public, so the object can also be deleted without Destroy; clearing the
    // pointer here keeps GetInstance from returning a dead object in that case.
    if (g_pInstance == this) {
        g_pInstance = nullptr;
    }
}

void TargetDataAccessor::SetAppointment(std::uint32_t trailIdLow, std::uint32_t trailIdHigh, int competitionId) {
    m_AppointmentTrailLow = trailIdLow;
    m_AppointmentTrailHigh = trailIdHigh;
    m_AppointmentCompetitionId = competitionId;
}

void TargetDataAccessor::ResetChallenge() {
    m_bDefaultChallenge = false;
    m_ChallengePrefecture = -1;
}

// ---- Sending --------------------------------------------------------------------------------------------------------

bool TargetDataAccessor::IsRunning(Kind kind) const {
    // A slot stays filled until Poll has finished with the answer, not just until it arrives.
    // Inside a handler its own kind therefore still counts as running, and a request of that kind
    // made there is dropped.
    return s_inFlight[static_cast<size_t>(kind)] != nullptr;
}

// Callers check IsRunning first, because the slot is overwritten without a look at what it holds.
// The result state is shared by all kinds, so sending any request wipes an earlier failure.
template <typename Service, typename Request, typename Response>
void TargetDataAccessor::Send(Kind kind, Finish finish,
                              void (Service::*method)(google::protobuf::RpcController*, const Request*, Response*,
                                                      google::protobuf::Closure*),
                              const Request& request) {
    m_ResultState = kResultOk;
    auto exchange = std::make_shared<Exchange>();
    auto response = std::make_unique<Response>();
    // Taken before the move: afterwards `response` is null, and the exchange knows the message
    // only by its base type, while the server method needs the concrete one.
    Response* answer = response.get();
    exchange->response = std::move(response);
    exchange->finish = finish;
    // Makes this exchange the latest of its kind, which Poll demands before it runs the handler.
    g_lines[static_cast<size_t>(kind)].Adopt(*exchange);
    s_inFlight[static_cast<size_t>(kind)] = exchange;
    // Arms one hand-over of the default opponent in ApplyPendingGhost. A trail request leaves the
    // flag alone, so fetching a trail does not by itself cause another hand-over.
    if (kind != Kind::GhostTrail) {
        m_niRefresh = 1;
    }
    // Comes last because the network thread may finish the call from here on; the exchange must be
    // complete by then.
    Sys::Net::SendToServer(*exchange, *answer, method, request);
}

int TargetDataAccessor::SendRegion(int region) const {
    // Abroad, region 0 goes out as 99 and region 5 as 5; in Japan both go out unchanged.
    return region == 0 && !IsJapanese() ? kAllRegionsAbroad : region;
}

void TargetDataAccessor::SendCarSummary(CarSearchKind kind, const google::protobuf::Message& query) {
    m_niCarSummaryDummy = 0;
    // Remembers which list the answer fills, for CarSummaryDone. One pointer is enough because all
    // the searches share Kind::CarSummary, so only one of them can be out at a time.
    m_pCurrentCarSummary = &m_CarSummaries[static_cast<size_t>(kind)];
    // The header takes the query as a plain Message because it does not declare the query type.
    // The cast is unchecked: callers must pass a CarSummaryQuery.
    Send(Kind::CarSummary, &TargetDataAccessor::CarSummaryDone, &pb::Resource::car_summary,
         static_cast<const pb::CarSummaryQuery&>(query));
}

namespace {

// An unset field is left out of the query, which differs from sending 0: an optional holding 0 is
// still sent. The strings are borrowed from the caller. Designated initialisers must follow the
// order of declaration, so moving a member here breaks the searches that name it.
struct SearchFields {
    const std::string* name = nullptr;
    std::optional<int> region;
    std::optional<int> level;
    std::optional<int> maker;
    std::optional<int> model;
    const std::string* code = nullptr;
};

// Copies the borrowed strings into the query, so they need not outlive this call. The numbers are
// cast to unsigned, so -1 would go out as 4294967295; "no filter" has to be expressed by leaving
// the field unset.
pb::CarSummaryQuery MakeSearch(const SearchFields& fields) {
    pb::CarSummaryQuery query;
    if (fields.name) {
        query.set_name(*fields.name);
    }
    if (fields.region) {
        query.set_region_id(static_cast<std::uint32_t>(*fields.region));
    }
    if (fields.level) {
        query.set_ghost_level(static_cast<std::uint32_t>(*fields.level));
    }
    if (fields.maker) {
        query.set_manufacturer(static_cast<std::uint32_t>(*fields.maker));
    }
    if (fields.model) {
        query.set_model(static_cast<std::uint32_t>(*fields.model));
    }
    if (fields.code) {
        query.set_search_code(*fields.code);
    }
    return query;
}

}  // namespace

// A macro because its `return` must leave the calling method. A search made while another one is
// out is dropped, not queued, and the caller is not told. The variadic part carries the commas of
// the initialisers into the braces, and those arguments are evaluated only once the check has
// passed.
#define TARGET_SEARCH(kind, ...)       \
    if (IsRunning(Kind::CarSummary)) { \
        return;                        \
    }                                  \
    SendCarSummary(CarSearchKind::kind, MakeSearch({__VA_ARGS__}))

void TargetDataAccessor::SendCarSummaryByName(const std::string& name) {
    TARGET_SEARCH(Name, .name = &name);
}
void TargetDataAccessor::SendCarSummaryByNameRegion(const std::string& name, int region) {
    TARGET_SEARCH(NameRegion, .name = &name, .region = SendRegion(region));
}
void TargetDataAccessor::SendCarSummaryByNameRegionMaker(const std::string& name, int region, int maker) {
    TARGET_SEARCH(NameRegionMaker, .name = &name, .region = SendRegion(region), .maker = maker);
}
void TargetDataAccessor::SendCarSummaryByNameRegionMakerModel(const std::string& name, int region, int maker,
                                                              int model) {
    TARGET_SEARCH(NameRegionMakerModel, .name = &name, .region = SendRegion(region), .maker = maker, .model = model);
}
void TargetDataAccessor::SendCarSummaryByRegion(int region) {
    TARGET_SEARCH(Region, .region = SendRegion(region));
}
void TargetDataAccessor::SendCarSummaryByRegionLevel(int region, int level) {
    TARGET_SEARCH(RegionLevel, .region = SendRegion(region), .level = level);
}
void TargetDataAccessor::SendCarSummaryByRegionLevelMaker(int region, int level, int maker) {
    TARGET_SEARCH(RegionLevelMaker, .region = SendRegion(region), .level = level, .maker = maker);
}
void TargetDataAccessor::SendCarSummaryByRegionLevelMakerModel(int region, int level, int maker, int model) {
    TARGET_SEARCH(RegionLevelMakerModel, .region = SendRegion(region), .level = level, .maker = maker, .model = model);
}
// Code has the value 8, so the answer lands in m_CarSummaries[8], the record that
// GetCarSummaryByCode reads. The other searches pair up with their getters in the same way.
void TargetDataAccessor::SendCarSummaryByCode(const std::string& code) {
    TARGET_SEARCH(Code, .code = &code);
}
#undef TARGET_SEARCH

void TargetDataAccessor::SendCarSummaryCount() {
    if (IsRunning(Kind::CarSummaryCount)) {
        return;
    }
    const pb::CarSummaryCountQuery query;
    Send(Kind::CarSummaryCount, &TargetDataAccessor::CarSummaryCountDone, &pb::Resource::car_summary_count, query);
}

void TargetDataAccessor::SendGhostSummary(int ghostLevel, int area) {
    if (IsRunning(Kind::GhostSummary)) {
        return;
    }
    pb::GhostSummaryQuery query;
    query.set_ghost_level(static_cast<std::uint32_t>(ghostLevel));
    query.set_area(static_cast<std::uint32_t>(area));
    Send(Kind::GhostSummary, &TargetDataAccessor::GhostSummaryDone, &pb::Resource::ghost_summary, query);
}

// Shares its kind and its record with SendGhostSummary, so either one blocks the other while it is
// out. Only the handler differs, and with it what the answer is used for.
void TargetDataAccessor::SendGhostSummaryForChallenge(int regionId, int prefecture) {
    if (IsRunning(Kind::GhostSummary)) {
        return;
    }
    // Stored only after the busy check, so a dropped call leaves the prefecture of the running
    // request in place.
    m_ChallengePrefecture = prefecture;
    pb::GhostSummaryQuery query;
    query.set_region_id(static_cast<std::uint32_t>(regionId));
    query.set_foreign(!IsJapanese());
    Send(Kind::GhostSummary, &TargetDataAccessor::GhostSummaryDoneForChallenge, &pb::Resource::ghost_summary, query);
}

void TargetDataAccessor::SendGhostTrail(std::uint32_t carId, int area, bool foreign) {
    if (IsRunning(Kind::GhostTrail)) {
        return;
    }
    pb::GhostTrailQuery query;
    query.set_car_id(carId);
    query.set_area(static_cast<std::uint32_t>(area));
    query.set_foreign(foreign);
    Send(Kind::GhostTrail, &TargetDataAccessor::GhostTrailDone, &pb::Resource::ghost_trail, query);
}

// Same kind and handler as SendGhostTrail, but it names one trail by its id instead of asking by
// area.
void TargetDataAccessor::SendGhostTrailById(std::uint32_t carId, std::uint32_t trailIdLow, std::uint32_t trailIdHigh) {
    if (IsRunning(Kind::GhostTrail)) {
        return;
    }
    pb::GhostTrailQuery query;
    query.set_car_id(carId);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    query.set_trail_id(static_cast<std::uint64_t>(trailIdHigh) << 32 | trailIdLow);
    Send(Kind::GhostTrail, &TargetDataAccessor::GhostTrailDone, &pb::Resource::ghost_trail, query);
}

void TargetDataAccessor::SendGhostBattleInfo(std::uint32_t carId, int mode) {
    if (IsRunning(Kind::BattleInfo)) {
        return;
    }
    // Kept for the time when the answer is worked in, as the request itself does not carry the
    // mode. A dropped call must not change it, hence its place after the check.
    m_niBattleInfoMode = mode;
    pb::LoadGhostBattleInfoRequest request;
    request.set_car_id(carId);
    Send(Kind::BattleInfo, &TargetDataAccessor::GhostBattleInfoDone, &pb::Rpc::load_ghost_battle_info, request);
}

void TargetDataAccessor::SendRevenges(std::uint32_t carId) {
    if (IsRunning(Kind::Revenges)) {
        return;
    }
    pb::LoadRevengesRequest request;
    request.set_car_id(carId);
    Send(Kind::Revenges, &TargetDataAccessor::GhostRevengesInfoDone, &pb::Rpc::load_revenges, request);
}

void TargetDataAccessor::SendBattleHistory(std::uint32_t carId) {
    if (IsRunning(Kind::BattleHistory)) {
        return;
    }
    pb::LoadGhostBattleHistoryRequest request;
    request.set_car_id(carId);
    Send(Kind::BattleHistory, &TargetDataAccessor::BattleHistoryInfoDone, &pb::Rpc::load_ghost_battle_history, request);
    LogFramed("========call SendBattleHistory ===================== \n");
}

void TargetDataAccessor::SendGhostList(std::uint32_t carId) {
    if (IsRunning(Kind::GhostList)) {
        return;
    }
    pb::GhostListQuery query;
    query.set_car_id(carId);
    Send(Kind::GhostList, &TargetDataAccessor::GhostListInfoDone, &pb::Resource::ghost_list, query);
}

// ---- Answers --------------------------------------------------------------------------------------------------------

void TargetDataAccessor::Poll() {
    if (g_bPolling) {
        return;
    }
    g_bPolling = true;
    // Answers waiting together are worked in by the order of the enum, not by their order of
    // arrival.
    for (size_t kind = 0; kind < kKindCount; ++kind) {
        // A copy, not a reference: a handler that leads to a new accessor empties the slots, and
        // the exchange has to survive until its handler returns.
        const std::shared_ptr<Exchange> exchange = s_inFlight[kind];
        if (!exchange || !exchange->IsDone()) {
            continue;
        }
        // The kind stays busy until its answer has been worked in.
        if (g_pInstance && g_lines[kind].IsLatest(*exchange)) {
            (g_pInstance->*exchange->finish)(*exchange);
        }
        // Also frees the slot of an answer that nobody wants any more. The comparison protects a
        // newer exchange that a handler may have caused to be put here.
        if (s_inFlight[kind] == exchange) {
            s_inFlight[kind].reset();
        }
    }
    g_bPolling = false;
}

template <typename Record>
Record* TargetDataAccessor::Ready(Kind kind, Record& record) {
    // With the poll first, an answer that has already arrived is delivered by this very call. A
    // non-null result only says that nothing of the kind is out: it is also returned after a
    // failure or before any request, so callers look at m_ResultState as well.
    Poll();
    if (IsRunning(kind)) {
        return nullptr;
    }
    // Runs for a getter of any kind, so the hand-over does not depend on which record the menu
    // happens to read.
    if (m_niRefresh != 0) {
        ApplyPendingGhost();
    }
    return &record;
}

TargetCarSummary* TargetDataAccessor::GetCarSummary(CarSearchKind kind) {
    const auto index = static_cast<size_t>(kind);
    // A negative kind turns into a huge index and Count is 9, so both fail the test. The null they
    // yield looks the same to the caller as a request still out.
    return index < m_CarSummaries.size() ? Ready(Kind::CarSummary, m_CarSummaries[index]) : nullptr;
}
TargetCarSummaryCount* TargetDataAccessor::GetCarSummaryCount() {
    return Ready(Kind::CarSummaryCount, m_CarSummaryCount);
}
TargetGhostSummary* TargetDataAccessor::GetGhostSummary() {
    return Ready(Kind::GhostSummary, m_GhostSummary);
}
TargetGhostTrail* TargetDataAccessor::GetTargetGhostTrail() {
    // Serves as a sign that the request has ended; ProcessGhostTrail puts the trail itself into
    // the play state, not into this record.
    return Ready(Kind::GhostTrail, m_GhostTrail);
}
GhostBattleInfo* TargetDataAccessor::GetGhostBattleInfo() {
    return Ready(Kind::BattleInfo, m_GhostBattleInfo);
}
GhostRevengesInfo* TargetDataAccessor::GetRevenges() {
    return Ready(Kind::Revenges, m_Revenges);
}
BattleHistoryInfo* TargetDataAccessor::GetBattleHistory() {
    return Ready(Kind::BattleHistory, m_BattleHistory);
}
TargetGhostList* TargetDataAccessor::GetGhostList() {
    return Ready(Kind::GhostList, m_GhostList);
}

void TargetDataAccessor::ApplyPendingGhost() {
    // Needs both halves: a request that armed the refresh and an answer that made the default
    // ghost ready. While the ghost is not ready the refresh stays armed, and later getters try
    // again.
    if (m_bDefaultGhostReady && m_niRefresh == 1) {
        // Disarmed before the call, so a getter reached from within it cannot hand the opponent
        // over a second time.
        m_niRefresh = 0;
        m_def_Car.SendGameInfoVsDataCarData();
    }
}

namespace {

// How a failed call is judged. IsError counts every failure, IsEmpty lets the not-found error pass
// as an empty answer, and IsEmptyOrUnknown also lets a failure without an error code pass.
enum class NotFound { IsError, IsEmpty, IsEmptyOrUnknown };

/// What an answer without its required fields logs; without a line it only leaves the record empty.
struct UninitializedLine {
    const char* line = nullptr;
    bool framed = true;  ///< Between two short rules at information level, else alone as an error.
};

/// The common part of every answer. True when the answer is to be worked in.
bool TakeOutcome(TargetDataAccessor& accessor, const Sys::Network::Controller& controller,
                 const google::protobuf::Message& response, const char* failureLine, UninitializedLine uninitialized,
                 NotFound notFound = NotFound::IsError, bool keepResult = false) {
    const boost::system::error_code error = Sys::Network::MakeErrorCode(controller);
    // Passed on for every answer, successful or not, before the outcome is looked at.
    Mode::GameInfo::GetInstance().SetNetworkError(error);
    if (controller.Failed()) {
        Sys::ErrorLog::Put(error);
        const bool isEmpty =
            (notFound != NotFound::IsError && IsNotFound(error)) || (notFound == NotFound::IsEmptyOrUnknown && !error);
        if (!isEmpty) {
            // Skipped for an empty answer, which leaves the state as it was, normally the
            // kResultOk that Send had set.
            accessor.m_ResultState = TargetDataAccessor::kResultFailed;
        }
        // `failureLine` is the format itself and must hold exactly one %s, for the error text.
        Sys::Printf(kLogInfo, failureLine, controller.ErrorText().c_str());
        return false;
    }
    // Revenges and battle history keep the state, so their success does not hide a failure that
    // another request has reported in the meantime.
    if (!keepResult) {
        accessor.m_ResultState = TargetDataAccessor::kResultOk;
    }
    if (!response.IsInitialized()) {
        // Callers that give no line treat an incomplete message as an empty answer, with the
        // result state untouched; those that give one turn it into a failure the menus can see.
        if (uninitialized.line) {
            accessor.m_ResultState = TargetDataAccessor::kResultFailed;
            if (uninitialized.framed) {
                Sys::Printf(kLogInfo, "%s%s%s", kShortRule, uninitialized.line, kShortRule);
            } else {
                Sys::Printf(kLogError, "%s", uninitialized.line);
            }
        }
        return false;
    }
    return true;
}

}  // namespace

void TargetDataAccessor::CarSummaryDone(Exchange& exchange) {
    // Emptied before the outcome is known, so a failed search shows no hits from the one before.
    if (m_pCurrentCarSummary) {
        m_pCurrentCarSummary->Clear();
    }
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::CarSummary&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============CarSummaryDone====== %s \n", {})) {
        ProcessCarSummary(response);
    }
    Sys::Printf(kLogInfo, "=============CarSummaryDone====== %s \n", exchange.GetController().ErrorText().c_str());
}

// Unlike its neighbours, this handler does not clear its record first, so a failed answer leaves
// the earlier counts standing.
void TargetDataAccessor::CarSummaryCountDone(Exchange& exchange) {
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::CarSummaryCount&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============GhostSummaryDone====== %s \n", {})) {
        ProcessCarSummaryCount(response);
    }
}

void TargetDataAccessor::GhostSummaryDone(Exchange& exchange) {
    m_GhostSummary.Clear();
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::GhostSummary&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============GhostSummaryDone====== %s \n",
                    {"======Err GhostSummary IsInitialized() ===== \n"})) {
        ProcessGhostSummary(response);
    }
    if (!exchange.GetController().Failed()) {
        LogFramed("========call TargetDataAccessor::GhostSummaryDone ===================== \n");
    }
}

// Fills the same record as GhostSummaryDone but hands the answer to ProcessChallenge, and logs an
// incomplete message as a single error line without rules.
void TargetDataAccessor::GhostSummaryDoneForChallenge(Exchange& exchange) {
    m_GhostSummary.Clear();
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::GhostSummary&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============GhostSummaryDoneForChallenge====== %s \n",
                    {"TargetDataAccessor::GhostSummaryDoneForChallenge : IsInitialized = false\n", false})) {
        ProcessChallenge(response);
    }
}

void TargetDataAccessor::GhostTrailDone(Exchange& exchange) {
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::GhostTrail&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============m_pGhostTrailCtrl====== %s \n",
                    {"======Err GhostTrail IsInitialized() ===== \n"}, NotFound::IsEmptyOrUnknown)) {
        ProcessGhostTrail(response);
    } else if (exchange.GetController().Failed() && m_ResultState == kResultOk) {
        // Reached when the call failed and TakeOutcome still left the state at kResultOk, which is
        // how a missing trail is told from a real failure.
        Sys::Printf(kLogInfo, "=============m_pGhostTrailCtrl　Error::NotFound====== \n");
    }
    if (!exchange.GetController().Failed()) {
        LogFramed("========call TargetDataAccessor::GhostTrailDone ===================== \n");
    }
}

void TargetDataAccessor::GhostBattleInfoDone(Exchange& exchange) {
    m_GhostBattleInfo.Clear();
    // Reset before the answer is judged, so after a failure no default opponent from an earlier
    // battle info still counts as found.
    m_def_Car_ok = 0;
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::LoadGhostBattleInfoResponse&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============LoadGhostBattleInfoRequest====== %s \n",
                    {"======Err GhostBattleInfo IsInitialized() ===== \n"})) {
        ProcessBattleInfo(response);
    }
    LogFramed("========call TargetDataAccessor::GhostBattleInfoDone ===================== \n");
}

void TargetDataAccessor::GhostRevengesInfoDone(Exchange& exchange) {
    m_Revenges.Clear();
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::LoadRevengesResponse&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============GhostRevengesInfoDone====== %s \n",
                    {"======Err GhostRevengesInfoDone IsInitialized() ===== \n"}, NotFound::IsError, true)) {
        // The revenge answer carries its ghosts in another message type. Copying them into a
        // GhostList lets ProcessGhostList build both lists with the same code.
        pb::GhostList ghosts;
        *ghosts.mutable_ghosts() = response.ghosts();
        ProcessGhostList(ghosts, m_Revenges);
        ApplyFriendInfo(m_CrownList);
        // Lets the getter that triggered this poll, or the next one, pass m_def_Car to the play
        // state through ApplyPendingGhost.
        m_bDefaultGhostReady = true;
    }
    if (!exchange.GetController().Failed()) {
        LogFramed("========call TargetDataAccessor::GGhostRevengesInfoDone ===================== \n");
    }
}

void TargetDataAccessor::BattleHistoryInfoDone(Exchange& exchange) {
    m_BattleHistory.Clear();
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::LoadGhostBattleHistoryResponse&>(*exchange.response);
    if (TakeOutcome(*this, exchange.GetController(), response, "=============BattleHistoryInfoDone====== %s \n",
                    {"======Err BattleHistoryInfoDone IsInitialized() ===== \n"}, NotFound::IsError, true)) {
        ProcessBattleHistory(response);
    }
    if (!exchange.GetController().Failed()) {
        LogFramed("========call TargetDataAccessor::BattleHistoryInfoDone ===================== \n");
    }
}

void TargetDataAccessor::GhostListInfoDone(Exchange& exchange) {
    m_GhostList.Clear();
    m_bDefaultGhostReady = false;
    const auto& response = static_cast<const pb::GhostList&>(*exchange.response);
    // Not-found passes as an empty list here, so a car without ghosts raises no network error; a
    // failure without an error code still does.
    if (TakeOutcome(*this, exchange.GetController(), response, "=============:GhostListInfoDone====== %s \n", {},
                    NotFound::IsEmpty)) {
        ProcessGhostList(response, m_GhostList);
    }
    if (!exchange.GetController().Failed()) {
        LogFramed("========call TargetDataAccessor::GhostListInfoDone ===================== \n");
    }
}

void TargetDataAccessor::ProcessGhostTrail(const pb::GhostTrail& response) {
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    // Set first, because ApplyRampCourse takes no argument and has only the play state to go by.
    game.SetRamp(static_cast<int>(response.ramp()));
    game.ApplyRampCourse();
    const std::string& trail = response.trail();
    // The bytes belong to the response, which Poll's own reference keeps alive while this runs.
    // The size is passed along because binary data may contain zero bytes.
    game.SetGhostBuffer({reinterpret_cast<const std::uint8_t*>(trail.data()), trail.size()});
    Sys::Printf(kLogInfo, "%s", kRule);
    Sys::Printf(kLogInfo, "========car       ===================== %d \n", static_cast<int>(response.car_id()));
    Sys::Printf(kLogInfo, "========area      ===================== %d \n", static_cast<int>(response.area()));
    Sys::Printf(kLogInfo, "========ramp      ===================== %d \n", static_cast<int>(response.ramp()));
    Sys::Printf(kLogInfo, "========played_at ===================== %d \n", static_cast<int>(response.played_at()));
}

// Turns null into an empty text. All callers share one buffer, so a second call changes what the
// first pointer shows; use or copy a text before asking for the next.
const char* TargetDataAccessor::Keep(const char* text) {
    m_text = text ? text : "";
    return m_text.c_str();
}
