/*
 * Drives the terminal's debug tasks frame by frame with made-up pad words and checks the state
 * that each step leaves behind. The selector tests stand alone, TaskTest adds the play state and
 * the error log, ServerTaskTest puts a networked cabinet under that, and TaskPictureTest draws the
 * host into pictures. In the server tests a task reads Lua functions from a file written by the
 * test, sends through a request holder of the shared CLocalShared, and the test reads back what
 * the server received. The holders belong to that shared object and not to a task, so a request
 * outlives the task that made it.
 */
#include <gmock/gmock.h>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/TerminalTasks/DebugTerminalTasks.h"
#include "APP/Mode/Debug/TerminalTasks/RequestCycle.h"
#include "APP/Mode/Debug/TerminalTasks/TaskHost.h"
#include "APP/Mode/Debug/TerminalTasks/TeamTasks.h"
#include "APP/Mode/Debug/TerminalTasks/TerminalTasks.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Font/FontTable.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Render/Render.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "engine/Draw/Draw.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/Network/Fixture/ServerCall.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace tlayout::debug {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Builds one frame's input in which the bits are new: they stand in held, pressed and repeat
// together. The second argument adds keys that were down before, so they appear in held alone.
PadWords Press(std::uint32_t bits, std::uint32_t held = 0) {
    return {.held = bits | held, .pressed = bits, .repeat = bits};
}

constexpr PadWords kDecide = {.held = kKeyDecide, .pressed = kKeyDecide};
// The modifier is held but not pressed, so decide is the only new key of the frame. The held
// modifier is what makes this decide end a task instead of starting or confirming something.
constexpr PadWords kLeaveTask = {.held = kKeyModifier | kKeyDecide, .pressed = kKeyDecide};
// The chord has a part that is only held and a part that must be newly pressed in this frame.
constexpr PadWords kExitChord = {.held = Mode::DeveloperInput::kPadChordHold | Mode::DeveloperInput::kPadChordPress,
                                 .pressed = Mode::DeveloperInput::kPadChordPress};
constexpr PadWords kLeaveHost = {.held = kKeyModifier | kKeyLeaveHost, .pressed = kKeyLeaveHost};

/// The play state and the error log that the holders' calls end in, on a scratch working directory.
class TaskTest : public test::SystemFixture {
protected:
    // The log loads over several frames, so these are run here and a test body starts with a
    // loaded log. The manager itself exists already, since the member initializers run before this
    // body.
    TaskTest() {
        Mode::GameInfo::Initialize();
        m_pErrorLog->Load();
        EXPECT_TRUE(RunFramesUntil([this] { return m_pErrorLog->IsLoaded(); }));
    }
    // The shared data goes first, because its holders' calls end in the error log and the play
    // state that are taken down after it. The login holder is prepared again so that the next test
    // starts with nobody logged in. The test's own pointer to the log manager is dropped before
    // the manager is finalized.
    ~TaskTest() override {
        CLocalShared::Get().reset();
        CLocalShared::Get().m_rHolders.m_loadUser.prepare();
        m_pErrorLog.reset();
        Sys::ErrorLog::Manager::Finalize();
        Mode::GameInfo::Finalize();
    }

    CLocalShared& shared = CLocalShared::Get();

private:
    std::shared_ptr<Sys::ErrorLog::Manager> m_pErrorLog = Sys::ErrorLog::Manager::Initialize();
};

// ---- The list, the host and the file list

TEST(SelectorTest, TheCursorWrapsByOneAndByTenAndTheFirstPressedKeyActs) {
    // One key press on a list of twelve: the row it starts from, the keys, and the cursor and page
    // expected afterwards.
    struct Row {
        int from;
        std::uint32_t keys;
        int cursor;
        int page;
    };
    // A step of ten that overruns stops at the far end and keeps no remainder: 5 + 10 = 15 gives
    // row 0, not 3, and 3 - 10 gives row 11, while 1 + 10 = 11 fits and stays. Rows 10 and 11 are
    // on page 1. In the last two cases two keys are pressed at once: up wins over down, and down
    // wins over ten up.
    constexpr Row kRows[] = {
        {0, kKeyUp, 11, 1},    {11, kKeyDown, 0, 0},         {5, kKeyTenDown, 0, 0},          {1, kKeyTenDown, 11, 1},
        {3, kKeyTenUp, 11, 1}, {4, kKeyUp | kKeyDown, 3, 0}, {4, kKeyDown | kKeyTenUp, 5, 0},
    };
    for (const Row& row : kRows) {
        Selector list;
        for (int item = 0; item < 12; ++item) {
            list.addItem(std::to_string(item).c_str());
        }
        // Each case has a new list whose cursor begins at 0, so it is walked down to the starting
        // row with single presses.
        while (list.getCursor() != row.from) {
            list.updateCursor(Press(kKeyDown));
        }
        list.updateCursor(Press(row.keys));
        EXPECT_EQ(list.getCursor(), row.cursor) << row.from << " " << row.keys;
        EXPECT_EQ(list.getPage(), row.page) << row.from << " " << row.keys;
    }
    // With no items a wrap upwards would give index -1, so the cursor has to stay at 0.
    Selector empty;
    empty.updateCursor(Press(kKeyUp));
    EXPECT_EQ(empty.getCursor(), 0);
}

TEST(SelectorTest, AFileListHoldsOnlyTheLastDirectoryAndNoPathPastItsEnd) {
    // The relative paths below are created inside this scratch directory.
    test::ScratchDirectory scratch;
    std::filesystem::create_directories("first");
    std::filesystem::create_directories("second");
    test::WriteFile("first/A.ZQD", "");
    test::WriteFile("first/B.txt", "");
    test::WriteFile("second/C_00.ZQD.bak", "");
    FileSelector files;
    // The extension works without its dot too, and B.txt is left out.
    EXPECT_EQ(files.setDirectory("first/", "ZQD"), 1);
    EXPECT_STREQ(files.getSelectedPath(), "sim:first/A.ZQD");
    // The base name starts at the separator, which it keeps, and ends before the extension.
    EXPECT_EQ(files.getSelectedBaseName("/"), "/A");
    // The extension is looked for anywhere in the name, so C_00.ZQD.bak counts as a match. The
    // entry of the first directory has gone from the list.
    EXPECT_EQ(files.setDirectory("second/", ".ZQD"), 1);
    EXPECT_THAT(files.getItems(), ElementsAre("C_00.ZQD.bak"));
    EXPECT_STREQ(files.getSelectedPath(), "sim:second/C_00.ZQD.bak");
    // The name is cut at its first dot: cutting at the last one would give "_00.ZQD".
    EXPECT_EQ(files.getSelectedBaseName("_"), "_00");
    EXPECT_EQ(files.getSelectedBaseName("#"), "sim:second/C_00") << "no separator: the whole path";
    // Zero is returned both here and for a missing directory, but the list differs: a null path
    // keeps the old entries, a missing directory empties them.
    EXPECT_EQ(files.setDirectory(nullptr, nullptr), 0);
    EXPECT_EQ(files.getCount(), 1) << "a null path changes nothing";
    EXPECT_EQ(files.setDirectory("missing/", nullptr), 0);
    // The list is empty now, so there is no item under the cursor and both getters have to say so
    // instead of reading past the end.
    EXPECT_EQ(files.getSelectedPath(), nullptr);
    EXPECT_FALSE(files.getSelectedBaseName("/").has_value());
    // With every entry, the directory's own and its parent are listed too.
    EXPECT_EQ(files.setDirectory("first/", nullptr), 4);
}

TEST_F(TaskTest, TheHostListsTheTwelveTasksStartsOneOnDecideAndEndsItWhenItIsDone) {
    TaskHost host;
    // Until setActive is called, even the leaving combination gives false.
    EXPECT_FALSE(host.step(kLeaveHost)) << "inactive";
    host.setActive(1);
    EXPECT_THAT(host.getList().getItems(),
                ElementsAre("DEBUG_CreateCar", "DEBUG_CreateTeam", "DEBUG_CreateTeamTable", "DEBUG_AddTeamMember",
                            "DEBUG_AddTeamMemberTable", "DEBUG_TeamDel", "DEBUG_TeamDelTable", "DEBUG_TeamMemberDel",
                            "DEBUG_IcCardTable", "DEBUG_BookKeep", "DEBUG_Ranking", "DEBUG_HeaderTime"));
    // Up from row 0 wraps to row 11, the last name, which is the HeaderTime task.
    host.step(Press(kKeyUp));
    ASSERT_EQ(host.getList().getCursor(), 11);
    host.step(kDecide);
    ASSERT_NE(dynamic_cast<HeaderTime*>(host.getTask()), nullptr);
    // While a task runs, the input goes to it, and the host does not act on its own leaving keys.
    EXPECT_FALSE(host.step(kLeaveHost)) << "the host's combination reaches the task alone";
    EXPECT_NE(host.getTask(), nullptr);
    // The task's step reports that it is done, and the host drops it within the same step, so no
    // further frame is needed before the pointer is null.
    host.step(kLeaveTask);
    EXPECT_EQ(host.getTask(), nullptr) << "ended in the frame it was done";
    // The cursor is still on row 11, so decide starts the same kind of task again.
    host.step(kDecide);
    EXPECT_NE(dynamic_cast<HeaderTime*>(host.getTask()), nullptr) << "a new one";
    host.step(kLeaveTask);
    // With no task running the same combination is the host's, and true tells the caller to leave.
    EXPECT_TRUE(host.step(kLeaveHost));

    // A host that goes with a task running ends it.
    const std::string lines = test::CaptureEveryLevel([] {
        // The host is local to the lambda, so its destructor, and with it the running task's, runs
        // while the log is still being captured.
        TaskHost other;
        other.setActive(1);
        // Row 8 counted from zero is DEBUG_IcCardTable.
        while (other.getList().getCursor() != 8) {
            other.step(Press(kKeyDown));
        }
        other.step(kDecide);
        ASSERT_NE(dynamic_cast<IcCardTable*>(other.getTask()), nullptr);
    });
    EXPECT_THAT(lines, HasSubstr("4 IcCardTable::~IcCardTable"));
}

TEST_F(TaskTest, TheDeveloperModeRunsTheHostAndLeavesForTheDebugMenu) {
    Mode::DebugTerminalTasks mode;
    mode.init();
    // The cursor starts on row 0, so decide creates the CreateCar task, and the mode itself goes
    // on.
    EXPECT_EQ(mode.Step(kDecide), Mode::kModeNone);
    EXPECT_NE(dynamic_cast<CreateCar*>(mode.GetHost().getTask()), nullptr);
    // With a task running, neither the host's keys nor the exit chord may end the mode. Once the
    // task has gone, either of them leads to the debug menu.
    EXPECT_EQ(mode.Step(kLeaveHost), Mode::kModeNone);
    EXPECT_EQ(mode.Step(kExitChord), Mode::kModeNone) << "the task's, which ignores it";
    mode.Step(kLeaveTask);
    EXPECT_EQ(mode.Step(kExitChord), Mode::kModeDebugMenu);
    // The mode has not been terminated yet, so it can still start and end a task after it has
    // answered with the debug menu. This lets the second way out be tried on the same object.
    mode.Step(kDecide);
    mode.Step(kLeaveTask);
    EXPECT_EQ(mode.Step(kLeaveHost), Mode::kModeDebugMenu);
    // Ending the mode empties the host's list as well.
    mode.term();
    EXPECT_EQ(mode.GetHost().getList().getCount(), 0);
}

// ---- Tasks that need no server

TEST_F(TaskTest, TheHeaderTimeSetsTheCarriedCountAndTriesItsTimer) {
    HeaderTime task;
    task.init();
    EXPECT_EQ(task.getList().getItems()[0], " 5 SECOND");
    task.step(kDecide);
    // The first row is 5 seconds, stored as frames: 5 * 60 = 300.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyHeaderCount), 300);
    // Up wraps to the last row, which stands for 999 seconds.
    task.step(Press(kKeyUp));
    task.step(kDecide);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyHeaderCount), 999 * 60);

    // The switch and decide in one frame: the view changes first, and decide then pauses the timer.
    task.step(Press(kKeyModeSwitch | kKeyDecide));
    EXPECT_EQ(task.getView(), HeaderTime::kTimer);
    EXPECT_EQ(task.getTimer().isPause(), 1);
    // The timer must run again before the reset, or the next step would not add a frame to its
    // count.
    task.step(kDecide);
    EXPECT_EQ(task.getTimer().isPause(), 0);
    // The count is taken before the reset, which restores the remaining time but does not set the
    // count back. The step that handles the reset still counts its own frame, hence one more.
    const int frames = task.getTimer().getFrameCount();
    task.step(Press(kKeyTimerReset));
    EXPECT_EQ(task.getTimer().getRemain(), HeaderTime::kTimerRemain);
    EXPECT_EQ(task.getTimer().getFrameCount(), frames + 1) << "the step under way goes on";
    EXPECT_THAT(task.describe(), HasSubstr("time Active"));
    EXPECT_TRUE(task.step(kLeaveTask));
}

TEST_F(TaskTest, WithNobodyLoggedInTheCarIsNotSentAndDecideWithTheModifierLeavesFirst) {
    CreateCar task;
    task.init();
    // The list has one row for each car id, so a row number can be used as the id.
    EXPECT_EQ(task.getList().getCount(), kCarIdCount);
    // Decide only moves the task to kSending. The request is attempted in the following step,
    // which is why the log is captured around that one.
    task.step(kDecide);
    EXPECT_EQ(task.getState(), CreateCar::kSending);
    const std::string lines = test::CaptureEveryLevel([&] { task.step({}); });
    EXPECT_THAT(lines, HasSubstr("nobody is logged in, nothing sent"));
    EXPECT_EQ(task.getState(), CreateCar::kChoosing);
    // An idle holder shows that the task gave up before it touched the network, and its state is
    // back at choosing.
    EXPECT_TRUE(shared.m_rHolders.m_createCar.isIdle());
    // Decide is handled although the modifier is held, so the state becomes kSending, but the same
    // step reports the task as done. As sending takes another step, nothing goes out.
    EXPECT_TRUE(task.step(kLeaveTask)) << "chosen, but the task ends before it sends";
    EXPECT_EQ(task.getState(), CreateCar::kSending);
}

TEST_F(TaskTest, TheIcCardTableIsReadThroughOnDecideAndAMissingFileKeepsItIdle) {
    IcCardTable task;
    // The folder does not exist yet. The script is opened on decide, so the failure appears in
    // this step and the task never leaves idle.
    const std::string missing = test::CaptureEveryLevel([&] { task.step(kDecide); });
    EXPECT_THAT(missing, HasSubstr("failed load lua file data/TEST/Team/IcCardTable.lua"));
    EXPECT_EQ(task.getState(), IcCardTable::kIdle);

    std::filesystem::create_directories("data/TEST/Team");
    // The functions read the global rows when they are called, so it may be set after them. Zero
    // makes a table that loads well but has nothing to read.
    test::WriteFile("data/TEST/Team/IcCardTable.lua", R"(
        function GetTableMax() return rows end
        function GetChipIdTable(row) return "CHIP" .. row end
        function GetAccessCodeTable(row) if row == 1 and broken then error("row") end return "CODE" .. row end
        rows = 0
    )");
    IcCardTable fresh;
    fresh.step(kDecide);
    // A successful load is visible as kReading for one frame. The next step compares row 0 with
    // the zero rows and ends the pass.
    EXPECT_EQ(fresh.getState(), IcCardTable::kReading);
    fresh.step({});
    EXPECT_EQ(fresh.getState(), IcCardTable::kIdle) << "no rows: the pass ends at once";
}

// ---- Tasks against the rig's game server

/// The shop's network is made first, while the process has a single thread.
struct NetworkFirst {
    test::NetworkedCabinet network;
};

// Base classes are constructed from left to right, so the network exists before TaskTest starts
// the system with its threads. Swapping the two bases would break that order. They are destroyed
// in reverse, so the network also outlives the system.
class ServerTaskTest : public NetworkFirst, public TaskTest {
protected:
    ServerTaskTest() {
        // TaskTest has already made the scratch directory the current one, so the cabinet is
        // equipped there, and this comes before the network starts. The script folder is made for
        // the tests to write into.
        network.authority.EquipCabinet(std::filesystem::current_path());
        network.Start(test::kTerminalSerial);
        std::filesystem::create_directories("data/TEST/Team");
    }

    /// A player known to the server by the access code.
    static std::uint32_t Register(const std::string& accessCode) {
        pb::CreateUserRequest request;
        // The chip id contains the access code, so players with different codes also have
        // different chips. The returned id is the one that requests carry as user_id.
        request.set_card_chip_id("C0FFEE" + accessCode);
        request.set_access_code(accessCode);
        test::ServerCall<pb::CreateUserResponse> call(request);
        EXPECT_FALSE(call.Error());
        return call.response.quilcard_am_id();
    }

    /// The terminal's login of the player, as its pages make it.
    void LogIn(const std::string& accessCode) {
        // The answer stays in the m_loadUser holder, where loggedInUser finds the player
        // afterwards. Without it the single tasks have no user to send for. The call is
        // asynchronous, so it is waited for before the caller goes on.
        pb::LoadUserRequest request;
        request.set_access_code(accessCode);
        request.set_max_cars(100);
        ASSERT_TRUE(sendRequest(shared.m_rHolders.m_loadUser, &pb::Rpc::load_user, request));
        ASSERT_TRUE(test::WaitUntil([&] { return shared.m_rHolders.m_loadUser.isDone(); }));
    }

    // Counts requests as they arrive, so one that the server holds back unanswered is included.
    std::size_t Count(const std::string& method) const {
        return network.server->GetReceived("/method/" + method).size();
    }

    template <typename Request>
    std::vector<Request> Received(const std::string& method) const {
        // Each body is parsed back into its message in the order of arrival. One that does not
        // parse fails the test but keeps its place, so the indexes still match the requests.
        std::vector<Request> requests;
        for (const auto& received : network.server->GetReceived("/method/" + method)) {
            EXPECT_TRUE(requests.emplace_back().ParseFromString(received.content)) << method;
        }
        return requests;
    }

    /// Frames of the task until the condition holds; how many it took.
    template <class Task>
    int StepUntil(Task& task, const std::function<bool()>& condition) {
        // The condition is tested before each step, so the result is 0 when it holds already. The
        // steps have no keys pressed. If the wait gives up, the failure shows the task's own
        // description and the frames so far are returned.
        int frames = 0;
        EXPECT_TRUE(test::WaitUntil([&] {
            if (condition()) {
                return true;
            }
            task.step({});
            ++frames;
            return false;
        })) << task.describe();
        return frames;
    }
};

TEST_F(ServerTaskTest, TheTeamTableFoundsThreeTeamsWithTheSetWaitAndTheDeleteTableDissolvesThem) {
    // The players are registered but none logs in: the table tasks take the user ids from their
    // scripts.
    const std::uint32_t users[] = {Register("10000000000000000001"), Register("10000000000000000002"),
                                   Register("10000000000000000003")};
    const std::string ids =
        std::to_string(users[0]) + ", " + std::to_string(users[1]) + ", " + std::to_string(users[2]);
    // The tasks count rows from 0 while Lua tables start at 1, so row 0 reads ids[1]. The wait
    // time is in seconds.
    test::WriteFile("data/TEST/Team/TeamTable.lua", "ids = {" + ids + R"(}
        function GetTableMax() return 3 end
        function GetWaitTime() return 2 end
        function GetTeamNameTable(row) return "ＴＥＡＭ" .. row end
        function GetTeamIdTable(row) return ids[row + 1] end
    )");
    CreateTeamTable create;
    create.step(kDecide);
    ASSERT_EQ(create.getState(), CreateTeamTable::kRow);
    std::vector<int> waits;
    for (int row = 0; row < 3; ++row) {
        // The first row starts in kRow and needs a step to leave it. For later rows the step at
        // the end of the loop has done that already, so this returns at once.
        StepUntil(create, [&] { return create.getState() != CreateTeamTable::kRow; });
        // The failure states are accepted here as well, so that a refused row ends the wait at
        // once and shows up in the checks below.
        StepUntil(create, [&] {
            return create.getState() == CreateTeamTable::kWait || create.getState() == CreateTeamTable::kIdle ||
                   create.getState() == CreateTeamTable::kCheckFailed ||
                   create.getState() == CreateTeamTable::kCreateFailed;
        });
        // The task waits only between rows. After the third it goes straight to idle, so three
        // rows give two waits.
        if (create.getState() == CreateTeamTable::kWait) {
            waits.push_back(StepUntil(create, [&] { return create.getState() == CreateTeamTable::kRow; }));
            create.step({});
            EXPECT_EQ(create.getState(), CreateTeamTable::kWaitCheck) << "the next row goes out in the frame after";
        }
    }
    EXPECT_EQ(create.getState(), CreateTeamTable::kIdle);
    // 2 seconds at 60 frames each make 120.
    EXPECT_THAT(waits, ElementsAre(120, 120));
    const auto founded = Received<pb::CreateTeamRequest>("create_team");
    ASSERT_EQ(founded.size(), 3u);
    for (std::size_t row = 0; row < founded.size(); ++row) {
        EXPECT_EQ(founded[row].user_id(), users[row]);
        EXPECT_EQ(founded[row].team_name(), "ＴＥＡＭ" + std::to_string(row));
    }

    test::WriteFile("data/TEST/Team/TeamDeleteTable.lua", "ids = {" + ids + R"(}
        function GetDeleteTableMax() return 3 end
        function GetWaitTime() return 0 end
        function GetTeamDeleteIdTable(row) return ids[row + 1] end
    )");
    TeamDelTable dissolve;
    dissolve.init();
    dissolve.step(kDecide);
    // Idle is both the state before the run and the one after it. This works only because decide
    // has already taken the task out of idle; otherwise the wait would end immediately and no
    // request would be counted.
    StepUntil(dissolve, [&] {
        return dissolve.getState() == TeamDelTable::kIdle || dissolve.getState() == TeamDelTable::kFailed;
    });
    EXPECT_EQ(dissolve.getState(), TeamDelTable::kIdle) << "every leader dissolved his team";
    const auto dissolved = Received<pb::DissolveTeamRequest>("dissolve_team");
    ASSERT_EQ(dissolved.size(), 3u);
    EXPECT_EQ(dissolved[2].user_id(), users[2]);
    // The names are free again.
    pb::CheckTeamNameRequest name;
    // The name of row 0 was taken by the first team, so a successful check shows that dissolving
    // gave it back.
    name.set_team_name("ＴＥＡＭ0");
    test::ServerCall<pb::CheckTeamNameResponse> check(name);
    check.Wait();
    EXPECT_EQ(check.response.error(), pb::ERR_SUCCESS);
}

TEST_F(ServerTaskTest, NothingIsSentWithNobodyLoggedInNorForATableWithoutRows) {
    // The scripts exist and load, so the missing login is the only thing that keeps these tasks
    // from sending.
    test::WriteFile("data/TEST/Team/Team.lua", R"(function GetTeamName() return "ＮＯＢＯＤＹ" end)");
    test::WriteFile("data/TEST/Team/TeamMember_Add.lua", "function GetTeamId() return 1 end");
    // This task needs no login, as the ids come from the table. Here the zero row count is what
    // stops it.
    test::WriteFile("data/TEST/Team/TeamDeleteTable.lua", R"(
        function GetDeleteTableMax() return 0 end
        function GetWaitTime() return 0 end
        function GetTeamDeleteIdTable(row) return 1 end
    )");
    CreateTeam create;
    AddTeamMember join;
    TeamDel dissolve;
    TeamMemberDel leave;
    TeamDelTable empty;
    empty.init();
    std::vector<Base*> tasks = {&create, &join, &dissolve, &leave, &empty};
    // Decide starts each task and the two empty frames give it time to send, since sending takes a
    // step of its own.
    for (Base* task : tasks) {
        task->step(kDecide);
        task->step({});
        task->step({});
    }
    EXPECT_EQ(create.getState(), CreateTeam::kIdle);
    EXPECT_EQ(join.getState(), AddTeamMember::kIdle);
    EXPECT_EQ(dissolve.getState(), TeamDel::kIdle);
    EXPECT_EQ(leave.getState(), TeamMemberDel::kIdle);
    EXPECT_EQ(empty.getState(), TeamDelTable::kIdle);
    EXPECT_TRUE(network.server->GetReceived("/method/").empty());

    // Once a player has logged in, his requests go out.
    const std::uint32_t player = Register("20000000000000000001");
    LogIn("20000000000000000001");
    ASSERT_EQ(loggedInUser(shared.m_rHolders), player);
    dissolve.step(kDecide);
    // The new player leads no team, so the server refuses. The request has gone out all the same,
    // which is what counts here.
    StepUntil(dissolve, [&] { return dissolve.getState() == TeamDel::kFailed; });
    const auto sent = Received<pb::DissolveTeamRequest>("dissolve_team");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].user_id(), player);
    // From kFailed, decide acknowledges the failure and does not send again, so the count stays at
    // one.
    EXPECT_FALSE(dissolve.step(kDecide)) << "decide only returns to idle";
    EXPECT_EQ(dissolve.getState(), TeamDel::kIdle);
    EXPECT_EQ(Count("dissolve_team"), 1u);

    // A name that the server refuses stops the founding before it is asked for.
    test::WriteFile("data/TEST/Team/Team.lua", R"(function GetTeamName() return "" end)");
    // The founding takes two calls: the name is checked first, and only an accepted name leads to
    // create_team.
    CreateTeam refused;
    refused.step(kDecide);
    StepUntil(refused, [&] { return refused.getState() == CreateTeam::kCheckFailed; });
    EXPECT_EQ(Count("check_team_name"), 1u);
    EXPECT_EQ(Count("create_team"), 0u);
}

TEST_F(ServerTaskTest, ACarIsCreatedForThePlayerAndATaskLeftInFlightLeavesTheHolderToItsCall) {
    const std::uint32_t player = Register("30000000000000000001");
    LogIn("30000000000000000001");
    CreateCar car;
    car.init();
    // Up wraps to the last car, so the id expected in the request is one that a default of 0 could
    // not match.
    car.step(Press(kKeyUp));
    ASSERT_EQ(car.getList().getCursor(), kCarIdCount - 1);
    car.step(kDecide);
    car.step({});
    ASSERT_EQ(car.getState(), CreateCar::kWaiting);
    // When the answer has arrived the task returns to its list, ready for another car.
    StepUntil(car, [&] { return car.getState() == CreateCar::kChoosing; });
    const auto created = Received<pb::CreateCarRequest>("create_car");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].user_id(), player);
    EXPECT_EQ(created[0].method(), pb::CAR_NEW);
    EXPECT_EQ(created[0].car().name(), "ＤＥＢＵＧ");
    EXPECT_EQ(created[0].car().level(), 47u);
    // The row number is sent as the visual model, while model and manufacturer are looked up in
    // the catalogue for the same id.
    EXPECT_EQ(created[0].car().visual_model(), static_cast<std::uint32_t>(kCarIdCount - 1));
    EXPECT_EQ(created[0].car().model(), static_cast<std::uint32_t>(getCarModel(kCarIdCount - 1)));
    EXPECT_EQ(created[0].car().manufacturer(), static_cast<std::uint32_t>(getCarSpec(kCarIdCount - 1).maker));

    // Left while its request is out, the task's next launch does not send on the holder that still waits.
    network.server->AddFault({.pathPrefix = "/method/leave_team", .kind = rig::Fault::Kind::Hold});
    {
        TeamMemberDel first;
        first.step(kDecide);
        first.step({});
        ASSERT_EQ(first.getState(), TeamMemberDel::kWait);
        // The request must have reached the server before the task goes, so that exactly this one
        // is the held call.
        ASSERT_TRUE(test::WaitUntil([&] { return Count("leave_team") == 1; }));
        EXPECT_TRUE(first.step(kLeaveTask));
    }
    TeamMemberDel second;
    second.step(kDecide);
    second.step({});
    // The shared holder still waits for the first task's answer, so the second cannot send on it
    // and fails at once.
    EXPECT_EQ(second.getState(), TeamMemberDel::kFailed);
    network.server->ReleaseHeld();
    // The late answer completes the holder although the task that asked has gone. The count is
    // still one, so the second task sent nothing.
    ASSERT_TRUE(test::WaitUntil([&] { return shared.m_rHolders.m_leaveTeam.isDone(); }));
    EXPECT_EQ(Count("leave_team"), 1u);
    // The first decide takes the task from kFailed to idle, the second starts it, and the empty
    // frame sends.
    second.step(kDecide);
    second.step(kDecide);
    second.step({});
    EXPECT_EQ(second.getState(), TeamMemberDel::kWait) << "free again";
}

// ---- What the screen shows

class TaskPictureTest : public test::LayoutFixture {
protected:
    TaskPictureTest() {
        Mode::GameInfo::Initialize();
        Sys::Font::Load(Sys::Font::k16x16);
        // The font loads in the background and needs an update in each frame until it is ready.
        // The tests then draw text with it.
        EXPECT_TRUE(RunFramesUntil([] {
            Sys::Font::Update();
            return !Sys::Font::IsLoading(Sys::Font::k16x16);
        }));
    }
    ~TaskPictureTest() override { Mode::GameInfo::Finalize(); }

    /// The host's draw over the frame's screens, as the developer program's last draw.
    static void Show(TaskHost& host) {
        // The lambda runs later, while the frame is drawn, and keeps only a reference, so the host
        // must live until DrawFrame returns. It closes the frame's open drawing around the host's
        // draw and opens it again for what follows.
        Sys::Render::GetInstance()->GetPostPacket().Push([&host] {
            qoDrawEnd();
            host.draw();
            qoDrawBegin();
        });
    }

    /// Pixels bright enough to be text.
    static int Lit(const test::Picture& picture) {
        // Only the red channel is looked at, which is enough for white text on a dark screen. A
        // value of exactly 128 does not count.
        int lit = 0;
        for (const test::Pixel& pixel : picture.pixels) {
            lit += pixel.r > 128 ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(TaskPictureTest, TheListAndATasksStateAreShownAsText) {
    TaskHost host;
    host.setActive(1);
    const test::Picture list = DrawFrame([&] { Show(host); });
    Keep(list, "terminal-tasks-list");
    host.step(Press(kKeyUp));
    host.step(kDecide);
    ASSERT_NE(host.getTask(), nullptr);
    const test::Picture task = DrawFrame([&] { Show(host); });
    Keep(task, "terminal-tasks-header-time");
    // Ten rows of names; the task's state over its own page of counts.
    EXPECT_GT(Lit(list), 1000);
    EXPECT_GT(Lit(task), 1000);
    // Both pictures could pass the brightness check with the same content, so they must also
    // differ.
    EXPECT_NE(list.pixels, task.pixels);
    EXPECT_THAT(host.getTask()->describe(), HasSubstr(" 5 SECOND"));
}

TEST_F(TaskPictureTest, TheRankingPlaceLeavesTheHostsClearedScreenAsItIs) {
    TaskHost host;
    host.setActive(1);
    // Two steps up from row 0 go to 11 and then to 10, which is DEBUG_Ranking.
    host.step(Press(kKeyUp));
    host.step(Press(kKeyUp));
    host.step(kDecide);
    ASSERT_NE(dynamic_cast<CompetitionRanking*>(host.getTask()), nullptr);
    // No bright pixel at all means that the task draws no text and that the host's list is not
    // shown behind it.
    EXPECT_EQ(Lit(DrawFrame([&] { Show(host); })), 0);
}

}  // namespace
}  // namespace tlayout::debug
