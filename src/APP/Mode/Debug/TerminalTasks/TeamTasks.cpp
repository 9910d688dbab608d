#include "APP/Mode/Debug/TerminalTasks/TeamTasks.h"

#include "APP/Mode/Debug/TerminalTasks/RequestCycle.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"

namespace tlayout::debug {
namespace {

bool sendCheckTeamName(CRPCCtrlResSet& holders, const std::string& name) {
    pb::CheckTeamNameRequest request;
    makeCheckTeamNameRequest(request, name);
    return sendRequest(holders.m_checkTeamName, &pb::Rpc::check_team_name, request);
}

bool sendCreateTeam(CRPCCtrlResSet& holders, std::uint32_t userId, const std::string& name) {
    pb::CreateTeamRequest request;
    makeCreateTeamRequest(request, userId, name);
    return sendRequest(holders.m_createTeam, &pb::Rpc::create_team, request);
}

bool sendJoinTeam(CRPCCtrlResSet& holders, std::uint32_t userId, int teamId) {
    pb::JoinTeamRequest request;
    makeJoinTeamRequest(request, userId, static_cast<std::uint32_t>(teamId));
    return sendRequest(holders.m_joinTeam, &pb::Rpc::join_team, request);
}

bool sendDissolveTeam(CRPCCtrlResSet& holders, std::uint32_t userId) {
    pb::DissolveTeamRequest request;
    makeDissolveTeamRequest(request, userId);
    return sendRequest(holders.m_dissolveTeam, &pb::Rpc::dissolve_team, request);
}

}  // namespace

TeamTask::TeamTask(const char* name) : m_name(name), m_rHolders(CLocalShared::Get().m_rHolders) {}

std::string TeamTask::describe() const {
    return std::string(m_name) + "\nstate " + std::to_string(m_niState) + "\n";
}

bool TeamTask::step(const PadWords& words) {
    if (isLeave(words)) {
        return true;
    }
    stepState(words);
    return false;
}

void TeamTask::stepError(const PadWords& words) {
    if (isDecide(words)) {
        m_niState = kIdleState;
    }
}

bool TeamTask::startRun(TestFile& file, TableRun& run, const char* rowsFunction) const {
    int rows = 0;
    int waitSeconds = 0;
    return file.callInt(rowsFunction, rows) && file.callInt("GetWaitTime", waitSeconds) &&
           run.start(m_name, rows, waitSeconds);
}

void TeamTask::stepWaitOrError(const PadWords& words, TableRun& run, int waitState, int rowState) {
    if (m_niState != waitState) {
        stepError(words);
    } else if (run.tick()) {
        m_niState = rowState;
    }
}

int TeamTask::afterRow(int code, TableRun& run, int failed, int wait) {
    if (code != 0) {
        return failed;
    }
    return run.next() ? wait : kIdleState;
}

void CreateTeam::stepState(const PadWords& words) {
    switch (m_niState) {
    case kIdle:
        if (isDecide(words) && requireLoggedIn(loggedInUser(m_rHolders), m_name) && m_file.open() &&
            m_file.callText("GetTeamName", m_teamName)) {
            Sys::Printf(Sys::kLogInfoD, "TeamName %s\n", m_teamName.c_str());
            m_niState = kCheck;
        }
        break;
    case kCheck:
        m_niState = sendCheckTeamName(m_rHolders, m_teamName) ? kWaitCheck : kCheckFailed;
        break;
    case kWaitCheck:
        if (const int code = pollServerCode(m_rHolders.m_checkTeamName); code != kNotDone) {
            const std::uint32_t userId = loggedInUser(m_rHolders);
            const bool sent =
                code == 0 && requireLoggedIn(userId, m_name) && sendCreateTeam(m_rHolders, userId, m_teamName);
            m_niState = code != 0 ? kCheckFailed : (sent ? kWaitCreate : kCreateFailed);
        }
        break;
    case kWaitCreate:
        if (const int code = pollServerCode(m_rHolders.m_createTeam); code != kNotDone) {
            m_niState = code == 0 ? kIdle : kCreateFailed;
        }
        break;
    default:
        stepError(words);
        break;
    }
}

void CreateTeamTable::stepState(const PadWords& words) {
    switch (m_niState) {
    case kIdle:
        if (isDecide(words) && m_file.open() && startRun(m_file, m_run, "GetTableMax")) {
            m_niState = kRow;
        }
        break;
    case kRow:
        // A row whose functions fail is tried again next frame.
        if (m_file.callText("GetTeamNameTable", m_teamName, m_run.getRow()) &&
            m_file.callInt("GetTeamIdTable", m_niUserId, m_run.getRow())) {
            Sys::Printf(Sys::kLogInfoD, "TeamName %s TeamId %d Max%d\n", m_teamName.c_str(), m_niUserId,
                        m_run.getRowCount());
            m_niState = sendCheckTeamName(m_rHolders, m_teamName) ? kWaitCheck : kCheckFailed;
        }
        break;
    case kWaitCheck:
        if (const int code = pollServerCode(m_rHolders.m_checkTeamName); code != kNotDone) {
            const bool sent =
                code == 0 && sendCreateTeam(m_rHolders, static_cast<std::uint32_t>(m_niUserId), m_teamName);
            m_niState = code != 0 ? kCheckFailed : (sent ? kWaitCreate : kCreateFailed);
        }
        break;
    case kWaitCreate:
        if (const int code = pollServerCode(m_rHolders.m_createTeam); code != kNotDone) {
            Sys::Printf(Sys::kLogInfoD, code != 0 ? "STATE_SERVER Success Error\n" : "STATE_SERVER Success\n");
            m_niState = afterRow(code, m_run, kCreateFailed, kWait);
        }
        break;
    default:
        stepWaitOrError(words, m_run, kWait, kRow);
        break;
    }
}

void AddTeamMember::stepState(const PadWords& words) {
    switch (m_niState) {
    case kIdle:
        if (isDecide(words) && requireLoggedIn(loggedInUser(m_rHolders), m_name) && m_file.open() &&
            m_file.callInt("GetTeamId", m_niTeamId)) {
            Sys::Printf(Sys::kLogInfoD, "TeamId %d\n", m_niTeamId);
            m_niState = kSend;
        }
        break;
    case kSend: {
        const std::uint32_t userId = loggedInUser(m_rHolders);
        m_niState = requireLoggedIn(userId, m_name) && sendJoinTeam(m_rHolders, userId, m_niTeamId) ? kWait : kFailed;
        break;
    }
    case kWait:
        if (const int code = pollServerCode(m_rHolders.m_joinTeam); code != kNotDone) {
            m_niState = code == 0 ? kIdle : kFailed;
        }
        break;
    default:
        stepError(words);
        break;
    }
}

void AddTeamMemberTable::stepState(const PadWords& words) {
    switch (m_niState) {
    case kIdle:
        if (isDecide(words) && m_file.open() && m_file.callInt("GetTeamId", m_niTeamId) &&
            startRun(m_file, m_run, "GetTableMax")) {
            m_niState = kRow;
        }
        break;
    case kRow:
        if (int userId = 0; m_file.callInt("GetTeamIdTable", userId, m_run.getRow())) {
            m_niState = sendJoinTeam(m_rHolders, static_cast<std::uint32_t>(userId), m_niTeamId) ? kWaitJoin : kFailed;
        }
        break;
    case kWaitJoin:
        if (const int code = pollServerCode(m_rHolders.m_joinTeam); code != kNotDone) {
            m_niState = afterRow(code, m_run, kFailed, kWait);
        }
        break;
    default:
        stepWaitOrError(words, m_run, kWait, kRow);
        break;
    }
}

void PlayerTeamRequest::stepState(const PadWords& words) {
    switch (m_niState) {
    case kIdle:
        if (isDecide(words) && requireLoggedIn(loggedInUser(m_rHolders), m_name)) {
            m_niState = kSend;
        }
        break;
    case kSend: {
        const std::uint32_t userId = loggedInUser(m_rHolders);
        m_niState = requireLoggedIn(userId, m_name) && send(userId) ? kWait : kFailed;
        break;
    }
    case kWait:
        if (const int code = poll(); code != kNotDone) {
            m_niState = code == 0 ? kIdle : kFailed;
        }
        break;
    default:
        stepError(words);
        break;
    }
}

bool TeamDel::send(std::uint32_t userId) {
    return sendDissolveTeam(m_rHolders, userId);
}

int TeamDel::poll() const {
    return pollServerCode(m_rHolders.m_dissolveTeam);
}

bool TeamMemberDel::send(std::uint32_t userId) {
    pb::LeaveTeamRequest request;
    makeLeaveTeamRequest(request, userId);
    return sendRequest(m_rHolders.m_leaveTeam, &pb::Rpc::leave_team, request);
}

int TeamMemberDel::poll() const {
    return pollServerCode(m_rHolders.m_leaveTeam);
}

int TeamDelTable::init() {
    m_niState = kIdle;
    return 1;
}

void TeamDelTable::stepState(const PadWords& words) {
    switch (m_niState) {
    case kIdle:
        if (isDecide(words) && m_file.open() && startRun(m_file, m_run, "GetDeleteTableMax")) {
            m_niState = kRow;
        }
        break;
    case kRow:
        if (int userId = 0; m_file.callInt("GetTeamDeleteIdTable", userId, m_run.getRow())) {
            Sys::Printf(Sys::kLogInfoD, "team delete userid[%d]\n", userId);
            m_niState = sendDissolveTeam(m_rHolders, static_cast<std::uint32_t>(userId)) ? kWaitDissolve : kFailed;
        }
        break;
    case kWaitDissolve:
        if (const int code = pollServerCode(m_rHolders.m_dissolveTeam); code != kNotDone) {
            m_niState = afterRow(code, m_run, kFailed, kWait);
        }
        break;
    default:
        stepWaitOrError(words, m_run, kWait, kRow);
        break;
    }
}

}  // namespace tlayout::debug
