// The debug tasks that make and unmake teams on the game server: for the player logged in at the terminal, or row by
// row for the users of a Lua test table under data/TEST/Team/, with a wait between two rows. A task with nobody
// logged in, or a table without rows, sends nothing; an error stops a run at its row until decide. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Mode/Debug/TerminalTasks/Task.h"
#include "APP/Mode/Debug/TerminalTasks/TestTable.h"

namespace tlayout {
class CRPCCtrlResSet;
}

namespace tlayout::debug {

/// What every team task has: its state and the terminal's holders.
class TeamTask : public Base {
public:
    int getState() const { return m_niState; }
    std::string describe() const override;
    /// Leave ends the task; any other frame steps its state.
    bool step(const PadWords& words) final;

protected:
    /// Every task's idle state; the others are its own.
    static constexpr int kIdleState = 0;

    explicit TeamTask(const char* name);

    /// One frame of the task's state.
    virtual void stepState(const PadWords& words) = 0;
    /// Decide in an error state only returns to idle.
    void stepError(const PadWords& words);
    /// Starts `run` over the rows that the table function `rowsFunction` of `file` counts, with the wait of its
    /// "GetWaitTime" between two rows. False, with nothing started, where a function fails or there are no rows.
    bool startRun(TestFile& file, TableRun& run, const char* rowsFunction) const;
    /// The state after the answer `code` of a row's request: `failed` for an error, else `wait` before the next row,
    /// or idle after the last.
    static int afterRow(int code, TableRun& run, int failed, int wait);
    /// In `waitState`, the wait between two rows, which leads to `rowState`; in any other, an error state's step.
    void stepWaitOrError(const PadWords& words, TableRun& run, int waitState, int rowState);

    const char* m_name;
    CRPCCtrlResSet& m_rHolders;
    int m_niState = 0;
};

/// Checks the name of data/TEST/Team/Team.lua and founds the team with it.
class CreateTeam final : public TeamTask {
public:
    enum State : int { kIdle, kCheck, kWaitCheck, kCheckFailed, kWaitCreate, kCreateFailed };
    CreateTeam() : TeamTask("DEBUG_CreateTeam") {}
    void stepState(const PadWords& words) override;

private:
    TestFile m_file{"data/TEST/Team/Team.lua"};
    std::string m_teamName;
};

/// Founds the teams of data/TEST/Team/TeamTable.lua, each by its creator.
class CreateTeamTable final : public TeamTask {
public:
    enum State : int { kIdle, kRow, kWaitCheck, kCheckFailed, kWaitCreate, kCreateFailed, kWait };
    CreateTeamTable() : TeamTask("DEBUG_CreateTeamTable") {}
    void stepState(const PadWords& words) override;
    const TableRun& getRun() const { return m_run; }

private:
    TestFile m_file{"data/TEST/Team/TeamTable.lua"};
    TableRun m_run;
    std::string m_teamName;
    int m_niUserId = 0;
};

/// Applies for the team of data/TEST/Team/TeamMember_Add.lua.
class AddTeamMember final : public TeamTask {
public:
    enum State : int { kIdle, kSend, kWait, kFailed };
    AddTeamMember() : TeamTask("DEBUG_AddTeamMember") {}
    void stepState(const PadWords& words) override;

private:
    TestFile m_file{"data/TEST/Team/TeamMember_Add.lua"};
    int m_niTeamId = 0;
};

/// Applies for one team with each user of data/TEST/Team/TeamMemberTable_Add.lua.
class AddTeamMemberTable final : public TeamTask {
public:
    enum State : int { kIdle, kRow, kWaitJoin, kFailed, kWait };
    AddTeamMemberTable() : TeamTask("DEBUG_AddTeamMemberTable") {}
    void stepState(const PadWords& words) override;

private:
    TestFile m_file{"data/TEST/Team/TeamMemberTable_Add.lua"};
    TableRun m_run;
    int m_niTeamId = 0;
};

/// Dissolves the logged-in player's team, or takes him out of it: the one request of each, for him.
class PlayerTeamRequest : public TeamTask {
public:
    enum State : int { kIdle, kSend, kWait, kFailed };
    void stepState(const PadWords& words) override;

protected:
    using TeamTask::TeamTask;
    /// False when it was not sent.
    virtual bool send(std::uint32_t userId) = 0;
    virtual int poll() const = 0;
};

class TeamDel final : public PlayerTeamRequest {
public:
    TeamDel() : PlayerTeamRequest("DEBUG_TeamDel") {}

private:
    bool send(std::uint32_t userId) override;
    int poll() const override;
};

class TeamMemberDel final : public PlayerTeamRequest {
public:
    TeamMemberDel() : PlayerTeamRequest("DEBUG_TeamMemberDel") {}

private:
    bool send(std::uint32_t userId) override;
    int poll() const override;
};

/// Dissolves the teams of the leaders of data/TEST/Team/TeamDeleteTable.lua.
class TeamDelTable final : public TeamTask {
public:
    enum State : int { kIdle, kRow, kWaitDissolve, kFailed, kWait };
    TeamDelTable() : TeamTask("DEBUG_TeamDelTable") {}
    int init() override;
    void stepState(const PadWords& words) override;
    const TableRun& getRun() const { return m_run; }

private:
    TestFile m_file{"data/TEST/Team/TeamDeleteTable.lua"};
    TableRun m_run;
};

}  // namespace tlayout::debug
