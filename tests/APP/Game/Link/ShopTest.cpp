// Cabinets as processes of their own, each with its address on the rig's LAN.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>

#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Protobuf/message.pb.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/Host/Process.h"
#include "rig/Network/ShopNetwork.h"
#include "tests/Support/TestSupport.h"

namespace {

using namespace k529::protobuf;
using namespace Mode;
using namespace std::chrono_literals;

// Starts one cabinet process inside a host's network and steers it by questions: a request is a
// name and a number as text, and the answer is one raw double. The destructor ends the process and
// compares its exit status.
class Cabinet {
public:
    Cabinet(rig::ShopHost& host, int pcbId) {
        int ends[2];
        // SOCK_SEQPACKET keeps each request and each answer a message of its own, so neither side
        // has to split a stream. SOCK_CLOEXEC stops these ends from staying open in other cabinets
        // started later.
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
        const auto visit = host.Enter();
        // The visit is still alive here, so the process starts inside the host. dup2 gives it the
        // far end as standard input, and the copy does not inherit the close-on-exec flag.
        m_process.emplace(rig::ProcessSettings{.command = {LINK_CABINET, std::to_string(pcbId)},
                                               .beforeExec = [&] { dup2(ends[1], STDIN_FILENO); }});
        // With this copy closed the process holds the only far end, so its death makes recv return
        // at once instead of blocking.
        close(ends[1]);
        m_socket = ends[0];
    }

    ~Cabinet() {
        // Closing comes first: it is the only sign to finish that the process gets from here, and
        // the wait below would otherwise run its full minute.
        close(m_socket);
        EXPECT_EQ(m_process->Wait(60s), m_expectedStatus);
    }

    // One request, one answer, in step. Flags, states and counts all travel as a double, which
    // holds such small whole numbers exactly, so callers may compare with ==.
    double operator()(const std::string& name, int argument = 0) {
        const std::string request = name + " " + std::to_string(argument);
        double answer = 0;
        // MSG_NOSIGNAL turns writing to a dead cabinet into an error instead of a SIGPIPE that
        // would end the test program. The recv then fails and reports it.
        send(m_socket, request.data(), request.size(), MSG_NOSIGNAL);
        if (recv(m_socket, &answer, sizeof(answer), 0) != sizeof(answer)) {
            throw std::runtime_error("no answer to " + request);
        }
        return answer;
    }

    // Asks again and again for up to 30 seconds, because news from the other cabinets takes time
    // to arrive. The value in the error comes from one more question, so it may be newer than the
    // last one compared.
    void Await(const std::string& name, double expected, int argument = 0) {
        if (!test::WaitUntil([&] { return (*this)(name, argument) == expected; }, 30s)) {
            throw std::runtime_error(name + " is " + std::to_string((*this)(name, argument)) + ", not " +
                                     std::to_string(expected));
        }
    }

    // The process is not waited for here; the destructor does that and then expects death by this
    // signal. Questions to this cabinet throw from now on.
    void Kill() {
        m_process->Signal(SIGKILL);
        m_expectedStatus = rig::Process::kSignalled + SIGKILL;
    }

private:
    std::optional<rig::Process> m_process;
    int m_socket = -1;
    int m_expectedStatus = 0;
};

// Holds a shop of drive cabinets on one network and the steps of a match that its tests share.
// pcbId, index in m_drives and order of opening are the same number, and cabinet 0 leads.
class LinkedShop : public testing::Test {
protected:
    /// The cabinets share the working directory, and so one certificate of the shop: the terminal's, under which it
    /// seals its frames. The drives need only the authority's, to check them.
    LinkedShop() { m_authority.EquipShopCabinet(m_directory.Path(), "28081100000" + std::to_string(kTerminalPcbId)); }

    void Open(int driveCount) {
        for (int pcbId = 0; pcbId < driveCount; ++pcbId) {
            m_drives.emplace_back(m_shop.AddHost(), pcbId);
        }
        // Set before the wait, which goes by it. Cabinets opened here all count as players until a
        // test lowers the number.
        m_playerCount = driveCount;
        AwaitAll("GetVersusCount", driveCount);
    }

    // The players are the first m_playerCount drive cabinets.

    void TellAll(const std::string& name, int argument = 0) {
        // Each cabinet has answered before the next one is told, so the order of the commands is
        // fixed, but they do not arrive at the same moment.
        for (int pcbId = 0; pcbId < m_playerCount; ++pcbId) {
            m_drives[pcbId](name, argument);
        }
    }

    void AwaitAll(const std::string& name, double expected, int argument = 0) {
        // The cabinets are waited for in turn, so each has shown the value at some time, not
        // necessarily all at once.
        for (int pcbId = 0; pcbId < m_playerCount; ++pcbId) {
            m_drives[pcbId].Await(name, expected, argument);
        }
    }

    std::vector<double> AskAll(const std::string& name) {
        std::vector<double> answers;
        for (int pcbId = 0; pcbId < m_playerCount; ++pcbId) {
            answers.push_back(m_drives[pcbId](name));
        }
        return answers;
    }

    // For values that must be the same everywhere. A difference fails the test without stopping
    // it, and cabinet 0's answer is returned; there must be at least one player.
    double Agreed(const std::string& name) {
        const std::vector<double> answers = AskAll(name);
        EXPECT_EQ(answers, std::vector(answers.size(), answers.front())) << name;
        return answers.front();
    }

    /// The last player challenges the others, who are shown the challenger and come to the entry.
    void Challenge() {
        Cabinet& challenger = m_drives[m_playerCount - 1];
        challenger("setSelInnerMode", kVSInnerSelectBattle);
        // Everybody, the challenger included, has to count it in this state before the next
        // question, which depends on what the cabinets know of each other.
        AwaitAll("CountCabinetsInState", 1, ModeState_Vs_SelectBattle);
        EXPECT_EQ(challenger("GetOpponentPcbId", 0), 0);
        challenger("SetVSStart", true);
        AwaitAll("CountCabinetsInState", m_playerCount - 1, ModeState_Vs_NewChallenger);
        // The others have seen the challenger but not come to the entry, so it must still be
        // waiting.
        EXPECT_FALSE(challenger("IsSyncVSInnerMode"));
        for (int pcbId = 0; pcbId < m_playerCount - 1; ++pcbId) {
            m_drives[pcbId]("set_state", ModeState_Vs_NewChallengerEnd);
            m_drives[pcbId]("SetVSStart", true);
        }
        AwaitAll("IsSyncVSInnerMode", true);
    }

    void Enter() {
        // The last player is left out, as it is the one that challenges. The others must be seen
        // in Vs_Allow first, or the challenge would find nobody to answer it.
        for (int pcbId = 0; pcbId < m_playerCount - 1; ++pcbId) {
            m_drives[pcbId]("TakeChallengers");
        }
        AwaitAll("CountCabinetsInState", m_playerCount - 1, ModeState_Vs_Allow);
        Challenge();
    }

    /// Everybody but the leader wishes for the third run area and for time zone 1; each for music of their own.
    void ChooseAndRace() {
        TellAll("setSelInnerMode", kVSInnerSelectRunArea);
        TellAll("SelectRunAreaByPosition", 3);
        // The leader has to hear of the wish while the others hold it. Only then does it change
        // its own to position 0, which does not compete: position 3 wins as run area 2 even with
        // two players.
        m_drives[0].Await("GetOpponentWish", 3);
        m_drives[0]("SelectRunAreaByPosition", 0);
        TellAll("setSelInnerMode", kVSInnerDecideRunArea);
        AwaitAll("GetModeState", ModeState_Vs_SelectRamp);

        TellAll("setSelInnerMode", kVSInnerSelectTimezone);
        for (int pcbId = 0; pcbId < m_playerCount; ++pcbId) {
            // The leader gives 0 and the others 1. Two players are tied and get 0; with four it is
            // three to one for 1.
            m_drives[pcbId]("SetTimezone", pcbId > 0);
            m_drives[pcbId]("SetBgm", kFirstBgm + pcbId);
        }
        TellAll("setSelInnerMode", kVSInnerDecideTimezone);
        AwaitAll("GetModeState", ModeState_Vs_Setting);
        TellAll("setSelInnerMode", kVSInnerSettingEnd);
        AwaitAll("GetModeState", ModeState_Vs_Loading);

        // All are busy, then the leader alone is done: cabinet 1 counts one cabinet at LoadingEnd,
        // and the leader must wait for the rest before the introduction starts.
        TellAll("SetBusy", true);
        m_drives[0]("SetBusy", false);
        m_drives[1].Await("CountCabinetsInState", 1, ModeState_Vs_LoadingEnd);
        EXPECT_FALSE(m_drives[0]("IsSyncVSInnerMode"));
        TellAll("SetBusy", false);
        AwaitAll("GetModeState", ModeState_Vs_Introduction);
        TellAll("SetIntroduction", false);
        AwaitAll("CountCabinetsInState", m_playerCount, ModeState_Vs_Race);
    }

    // Player N asks for music 10 + N, so the music that is played tells whose choice was taken.
    static constexpr int kFirstBgm = 10;

    test::ScratchDirectory m_directory;
    rig::CertificateAuthority m_authority;
    rig::ShopNetwork m_shop;
    // Declared last and so destroyed first, while the network and the directory are still there. A
    // deque builds a Cabinet in place and never moves it, which its open socket and process need.
    std::deque<Cabinet> m_drives;
    int m_playerCount = 0;
};

// The parameter is the number of players.
class LinkedMatch : public LinkedShop, public testing::WithParamInterface<int> {};

TEST_P(LinkedMatch, AllRaceTheSameCourseAndTheWinnerHeadsTheNextList) {
    const int count = GetParam();
    Open(count);
    Enter();
    ChooseAndRace();

    EXPECT_EQ(Agreed("GetRunAreaId"), 2);
    EXPECT_GE(Agreed("GetStartRampId"), 6);
    EXPECT_LE(Agreed("GetStartRampId"), 9);
    EXPECT_EQ(Agreed("GetTimezone"), count == 2 ? 0 : 1) << "a tie gives 0";
    EXPECT_NE(Agreed("GetRandomSeed"), 0);
    EXPECT_GE(Agreed("GetDistRnd"), 0.5);
    EXPECT_EQ(Agreed("GetDistNum"), count);
    EXPECT_EQ(Agreed("GetBgm"), kFirstBgm);
    std::vector<double> order = {0, 1, 2, 3};
    order.resize(count);
    // In the first race the places on the list follow the pcbId.
    EXPECT_EQ(AskAll("GetRankIndex"), order);

    TellAll("SetRank", 1);
    // Everybody was given rank 1 just before; this makes the last cabinet the winner with 0.
    m_drives.back()("SetRank", 0);
    TellAll("SetRace", false);
    TellAll("setStartContinue");
    AwaitAll("CountCabinetsInState", count, ModeState_Vs_Continue);
    TellAll("setContinueFlag", true);
    AwaitAll("IsSyncVSInnerMode", true);
    AwaitAll("GetModeState", ModeState_Vs_SyncEntry);
    // The same question as two lines above, now about the wait in Vs_SyncEntry, which the cabinets
    // have reached in between.
    AwaitAll("IsSyncVSInnerMode", true);
    ChooseAndRace();

    // Four players go from 0, 1, 2, 3 to 1, 2, 3, 0: the last cabinet now has index 0 and the
    // others move down by one. The music is then its own, 10 + 3 = 13.
    std::ranges::rotate(order, order.begin() + 1);
    EXPECT_EQ(AskAll("GetRankIndex"), order);
    EXPECT_EQ(Agreed("GetBgm"), kFirstBgm + count - 1);
}

INSTANTIATE_TEST_SUITE_P(Cabinets, LinkedMatch, testing::Values(2, 4));

TEST_F(LinkedShop, ALateChallengerSendsAllBackAndAKilledOneIsLost) {
    Open(3);
    // The third cabinet is on the network but does not play yet, so the helpers pass over it.
    m_playerCount = 2;
    Enter();
    TellAll("setSelInnerMode", kVSInnerSelectRunArea);
    TellAll("SelectRunAreaByPosition", 2);

    m_playerCount = 3;
    Challenge();
    EXPECT_EQ(Agreed("GetJoinCount"), 3);
    // The area chosen before the challenge is dropped when everybody is sent back.
    EXPECT_EQ(Agreed("GetRunAreaId"), -1);
    ChooseAndRace();

    TellAll("SetMode", kModeVersusRace);
    EXPECT_FALSE(Agreed("IsMemberLost"));

    // The race's time-out applies from a peer's next frame on, so all must have heard one more.
    m_drives.back()("SetRace", false);
    AwaitAll("CountCabinetsInState", 1, ModeState_Vs_RaceEnd);
    m_drives.back().Kill();
    // The dead cabinet is no longer asked, since a question to it would throw.
    m_playerCount = 2;

    // Well within the ten seconds that are allowed outside a race.
    EXPECT_TRUE(test::WaitUntil([&] { return AskAll("IsMemberLost") == std::vector{1.0, 1.0}; }, 8s));
    EXPECT_EQ(Agreed("GetJoinCount"), 2);
}

TEST_F(LinkedShop, AnEventForTwoSeatsTheTwoLowestOfThree) {
    Open(3);
    Cabinet terminal(m_shop.AddHost(), kTerminalPcbId);
    // Kept out of m_drives, so TellAll and AwaitAll speak to the drives alone.
    terminal("HoldEvent", 2);
    AwaitAll("GetCabinetEventState", 1, kTerminalPcbId);

    // The highest asks first, and has to give its seat up.
    TellAll("BeginBatchSetting");
    for (const int pcbId : {2, 1, 0}) {
        m_drives[pcbId]("UpdateEventSetting");
        // Each request must be known to all before the next cabinet asks, or the order of asking
        // would be left to chance.
        AwaitAll("GetCabinetEventState", 1, pcbId);
    }
    // Three cabinets now hold a seat where the terminal allows two.
    EXPECT_EQ(Agreed("CheckEventConnection"), kEventConnectionInconsistent);

    TellAll("UpdateEventSetting");
    AwaitAll("CheckEventConnection", kEventConnectionOn);
    // The last number is the cabinet asked about, the one before it the expected answer: cabinet 2
    // is out, 1 and 0 are in.
    terminal.Await("GetCabinetEventState", 0, 2);
    terminal.Await("GetCabinetEventState", 1, 1);
    terminal.Await("GetCabinetEventState", 1, 0);
}

TEST_F(LinkedShop, AttractShowsWaitForEachOtherAndShareASeed) {
    Open(2);
    AwaitAll("GetCabinetEventState", 0, 0);
    EXPECT_TRUE(Agreed("HasReadMessages"));
    // Two different seeds, so the one agreed on at the end shows its origin: cabinet 0's 111
    // replaces the 222.
    m_drives[0]("SetSeed", 111);
    m_drives[1]("SetSeed", 222);
    TellAll("Show", ModeState_Attract_Movie);
    AwaitAll("CountCabinetsInState", 2, ModeState_Attract_Movie);

    m_drives[1]("Show", ModeState_Attract_Title);
    AwaitAll("CountCabinetsInState", 1, ModeState_Attract_Title);
    EXPECT_TRUE(m_drives[1]("GetSyncFlag"));
    m_drives[0]("Show", ModeState_Attract_Title);
    AwaitAll("GetSyncFlag", false);
    EXPECT_EQ(Agreed("GetSeed"), 111);

    // Nobody waits for longer than the limit, which the vertical blanks count.
    m_drives[1]("Show", ModeState_Attract_Team_Sync);
    AwaitAll("CountCabinetsInState", 1, ModeState_Attract_Team_Sync);
    // Cuts the remaining wait to one count, so the flag falls although cabinet 0 never comes to
    // this state.
    m_drives[1]("SetMenuTimeCount", 1);
    EXPECT_TRUE(m_drives[1]("GetSyncFlag"));
    m_drives[1].Await("GetSyncFlag", false);
}

}  // namespace
