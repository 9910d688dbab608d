#include "APP/Mode/Debug/TerminalTasks/TaskHost.h"

#include "APP/Mode/Debug/TerminalTasks/TeamTasks.h"
#include "APP/Mode/Debug/TerminalTasks/TerminalTasks.h"
#include "engine/Draw/Draw.h"

namespace tlayout::debug {

const std::array<const TaskLauncherInterface*, 12>& taskLaunchers() {
    // Made here rather than by registrations spread over the tasks' files, which a static library would drop.
    static const TaskLauncher<CreateCar> createCar("DEBUG_CreateCar");
    static const TaskLauncher<CreateTeam> createTeam("DEBUG_CreateTeam");
    static const TaskLauncher<CreateTeamTable> createTeamTable("DEBUG_CreateTeamTable");
    static const TaskLauncher<AddTeamMember> addTeamMember("DEBUG_AddTeamMember");
    static const TaskLauncher<AddTeamMemberTable> addTeamMemberTable("DEBUG_AddTeamMemberTable");
    static const TaskLauncher<TeamDel> teamDel("DEBUG_TeamDel");
    static const TaskLauncher<TeamDelTable> teamDelTable("DEBUG_TeamDelTable");
    static const TaskLauncher<TeamMemberDel> teamMemberDel("DEBUG_TeamMemberDel");
    static const TaskLauncher<IcCardTable> icCardTable("DEBUG_IcCardTable");
    static const TaskLauncher<BookKeep> bookKeep("DEBUG_BookKeep");
    static const TaskLauncher<CompetitionRanking> ranking("DEBUG_Ranking");
    static const TaskLauncher<HeaderTime> headerTime("DEBUG_HeaderTime");
    static const std::array<const TaskLauncherInterface*, 12> kLaunchers = {
        &createCar,     &createTeam,  &createTeamTable, &addTeamMember, &addTeamMemberTable, &teamDel, &teamDelTable,
        &teamMemberDel, &icCardTable, &bookKeep,        &ranking,       &headerTime,
    };
    return kLaunchers;
}

TaskHost::TaskHost() {
    for (const TaskLauncherInterface* launcher : taskLaunchers()) {
        m_list.addItem(launcher->getName());
    }
}

TaskHost::~TaskHost() {
    if (m_pTask) {
        endTask();
    }
}

void TaskHost::endTask() {
    m_pTask->term();
    m_pTask.reset();
}

void TaskHost::term() {
    m_list.clear();
    if (m_pTask) {
        endTask();
    }
}

bool TaskHost::step(const PadWords& words) {
    if (m_niActive == 0) {
        return false;
    }
    if (m_pTask) {
        if (m_pTask->step(words)) {
            endTask();
        }
        return false;
    }
    m_list.updateCursor(words);
    if ((words.pressed & kKeyDecide) != 0 && m_list.getCursor() < m_list.getCount()) {
        m_pTask = taskLaunchers()[static_cast<std::size_t>(m_list.getCursor())]->create();
        m_pTask->init();
    }
    return (words.pressed & kKeyLeaveHost) != 0 && (words.held & kKeyModifier) != 0;
}

void TaskHost::draw() {
    if (m_niActive == 0) {
        return;
    }
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
    if (m_pTask) {
        m_pTask->draw();
    } else {
        m_list.draw();
    }
}

}  // namespace tlayout::debug
