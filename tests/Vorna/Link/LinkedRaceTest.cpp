// Linked races between real processes. The test is the network: it relays their packets, a few frames late.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>

#include "Vorna/Link/rkLxData.h"
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

using Packets = std::array<LxData, kMaxCabinets>;

/// What a cabinet tells the test after each frame.
struct Report {
    LxData packet;
    ERaceState state = ERaceState::None;
    rig::DriverView view;
    SPlayResult result;
};

// Records cross the socket as raw bytes, which works because both ends are forks of one program
// and share its layout. MSG_WAITALL waits for a whole record, as a stream may deliver it in
// pieces. Once the other end is shut down the count falls short and the result is false.
template <class Record>
bool Receive(int socket, Record& record) {
    return recv(socket, &record, sizeof record, MSG_WAITALL) == sizeof record;
}

// MSG_NOSIGNAL turns a write to a dead peer into a false result; without it SIGPIPE would end the
// process.
template <class Record>
bool Send(int socket, const Record& record) {
    return send(socket, &record, sizeof record, MSG_NOSIGNAL) == sizeof record;
}

SConfig SetupOf(int id, int count) {
    SConfig config = rig::BattleSetup(rkFindRamp("N9Out_Shiohama"), 8e6f);
    config.battle.nSelfPcbId = config.battle.nSelfPlayerNo = id;
    for (int other = 0; other < count; ++other) {
        if (other != id) {
            // The count doubles as the next free slot, so it may go up only after both fields are
            // written. Cabinet 1 of 3 gets rivals 0 and 2 in slots 0 and 1.
            config.battle.nRivalPcbId[config.battle.nRivalNum] = other;
            config.battle.nRivalPlayerNo[config.battle.nRivalNum++] = other;
        }
    }
    return config;
}

// Owns a child process and the socket to it. The child blocks until it is sent packets, runs one
// frame and answers with a report, so it moves in step with the test.
class Cabinet {
public:
    Cabinet(const SConfig& config, const rig::DrivingStyle& style) {
        int ends[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        // Output still in the buffer would be copied by fork and could be printed twice.
        std::fflush(stdout);
        m_process = fork();
        if (m_process == 0) {
            // If the child kept this end open, its own copy would stop it from ever seeing the
            // connection close.
            close(ends[0]);
            Play(config, style, ends[1]);
            _exit(0);
        }
        close(ends[1]);
        m_socket = ends[0];
    }

    Cabinet(const Cabinet&) = delete;

    ~Cabinet() {
        // Children forked later inherit this descriptor, so closing it here would not end the
        // stream. The shutdown acts on the connection itself, which makes the child's Receive fail
        // and lets waitpid return.
        shutdown(m_socket, SHUT_RDWR);
        waitpid(m_process, nullptr, 0);
        close(m_socket);
    }

    bool Step(const Packets& packets) { return Send(m_socket, packets) && Receive(m_socket, report); }

    Report report;

private:
    static void Play(SConfig config, const rig::DrivingStyle& style, int socket) {
        const test::ScratchDirectory directory;
        Report report;
        Packets received;
        // The race writes its packet straight into the report, so sending the report sends the
        // packet too. Both buffers are locals that outlive rkSeqEnd.
        config.pSend = &report.packet;
        std::ranges::transform(received, config.pRecv.begin(), [](LxData& packet) { return &packet; });
        rkSeqInit(&config);
        rig::Driver driver(style);
        while (Receive(socket, received)) {
            const SSeqInput input = driver.Drive();
            rkSeqExecNoInput(&input);
            report.state = State();
            report.view = rig::LookAtRace().value();
            rkGetPlayResult(&report.result);
            Send(socket, report);
        }
        rkSeqEnd();
    }

    pid_t m_process = 0;
    int m_socket = -1;
};

// The order Z, X has to match that of ToPlane, because NearestTo subtracts one from the other.
Vec2 PlaceOf(const rig::DriverView& view) {
    return {view.pose.fZ, view.pose.fX};
}

/// How far the nearest of the cars that `view` shows is from `place`, in metres.
float NearestTo(Vec2 place, const rig::DriverView& view, int firstCar, int endCar) {
    // Without a car in the range the result stays kFloatMax, which fails any upper bound. A car 25
    // units away counts as 2.5 metres.
    float nearest = kFloatMax;
    for (int car = firstCar; car < endCar; ++car) {
        nearest = std::min(nearest, view.cars[car] ? Length(ToPlane(*view.cars[car]) - place) / 10.0f : kFloatMax);
    }
    return nearest;
}

class LinkedRace : public testing::TestWithParam<int> {};

TEST_P(LinkedRace, CabinetsSeeOneRaceAndAgreeOnItsResult) {
    constexpr int kLatency = 2;
    const int count = GetParam();
    // A deque builds its elements in place and does not move them later, which a Cabinet, having
    // no copy, needs.
    std::deque<Cabinet> cabinets;
    for (int id = 0; id < count; ++id) {
        // Only the fastest wants to turn right.
        const bool isLast = id == count - 1;
        cabinets.emplace_back(SetupOf(id, count), rig::DrivingStyle{.topSpeed = isLast ? 400.0f : 200.0f - 10.0f * id,
                                                                    .branch = isLast ? ESide::Right : ESide::Left});
    }

    // The two empty sets at the start make the delay: frames 0 and 1 read them, and frame 2 reads
    // what was sent in frame 0. All cabinets of a frame read the same front set, so the order in
    // which they step does not matter.
    std::deque<Packets> underWay(kLatency);
    std::vector<std::vector<int>> routes(count);
    int trafficSeen = 0;
    int trafficShared = 0;
    const auto isOver = [](const Cabinet& cabinet) { return IsRaceOver(cabinet.report.state); };
    for (int frame = 0; frame < 400 * kFramesPerSecond && !std::ranges::all_of(cabinets, isOver); ++frame) {
        underWay.emplace_back();
        for (int id = 0; id < count; ++id) {
            ASSERT_TRUE(cabinets[id].Step(underWay.front()));
            const Report& report = cabinets[id].report;
            underWay.back()[id] = report.packet;
            if (routes[id].empty() || routes[id].back() != report.view.pose.eAreaId) {
                routes[id].push_back(report.view.pose.eAreaId);
            }
        }
        underWay.pop_front();

        const rig::DriverView& first = cabinets.front().report.view;
        const rig::DriverView& last = cabinets.back().report.view;
        if (cabinets.front().report.state == ERaceState::Run) {
            // A rival's car is drawn at the index of its player number, here count - 1. Where the
            // first cabinet draws it is compared with where the last cabinet says it is in the
            // same frame.
            ASSERT_LT(NearestTo(PlaceOf(last), first, count - 1, count), 4.0f) << frame;
            for (const std::optional<Vec3>& car : std::span(first.cars).subspan(kFirstTrafficIndex)) {
                trafficSeen += car.has_value();
                trafficShared += car && NearestTo(ToPlane(*car), last, kFirstTrafficIndex, kMaxCars) < 2.0f;
            }
        }
    }

    EXPECT_GT(trafficSeen, 5000);
    EXPECT_GT(trafficShared, trafficSeen * 0.98);
    std::set<int> ranks;
    for (int id = 0; id < count; ++id) {
        EXPECT_EQ(cabinets[id].report.state, ERaceState::Goal);
        ASSERT_GE(routes[id].size(), 3u);
        // The last cabinet wants another side than the rest, yet all must enter the same second
        // area.
        EXPECT_STREQ(rkGetAreaName(routes[id][1]), "TkAri_N9ToOoi");
        ranks.insert(cabinets[id].report.result.nRank);
    }
    // Equal ranks would collapse in the set and leave it smaller than count.
    EXPECT_EQ(std::ssize(ranks), count);
    EXPECT_EQ(cabinets.back().report.result.nRank, 0);
}

INSTANTIATE_TEST_SUITE_P(, LinkedRace, testing::Values(2, 4), testing::PrintToStringParamName());

using LoneCabinet = RaceTest;

TEST_F(LoneCabinet, NothingMovesWhileThePeerIsSilent) {
    LxData buffers[2];
    SConfig config = SetupOf(0, 2);
    config.pSend = &buffers[0];
    config.pRecv[1] = &buffers[1];
    Start(config);
    const float az = Get(rkGetPlayerArea).fAZ;
    EXPECT_THAT(Printed([] { RunFor(30, Driving()); }), testing::HasSubstr("Waiting for pcb-link phase 1/3"));
    EXPECT_EQ(Get(rkGetPlayerArea).fAZ, az);
    EXPECT_EQ(Get(rkGetRaceStatus).fCountDown, 4.0f);
    SInfoCarDisp disp;
    EXPECT_FALSE(rkGetRivalCarDisp(1, &disp, nullptr));
    // The race holds pointers into the local buffers, so it is ended while they still exist.
    rkSeqEnd();
}

}  // namespace
}  // namespace rk
