/*
 * Two link endpoints are wired to each other's receive buffers in memory, so loss, damage and
 * delay of packets can be staged by hand. The tests write into a cabinet's own data or into a
 * buffer in transit, run some frames, and compare what the other side shows. The ranking, referee
 * and traffic code are then run on top of such links, to check that both cabinets reach one view
 * of the race.
 */
#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Link/rkLinx.h"
#include "Vorna/Link/rkLxOthers.h"
#include "Vorna/Race/Rules/rkReferee.h"
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

using testing::HasSubstr;

/// Cabinets 1 and 3, each writing straight into the other's receive buffer.
class Link : public testing::Test {
protected:
    Link() {
        // The receive pointers are indexed by cabinet id, not by the peer's place in the list: the
        // buffer of cabinet 3 stands at index 3, that of cabinet 1 at index 1.
        m_left.Init({1, 0, 1, {3}, {1}, &m_fromLeft, {nullptr, nullptr, nullptr, &m_fromRight}, 99});
        m_right.Init({3, 1, 1, {1}, {0}, &m_fromRight, {nullptr, &m_fromLeft}, 99});
    }

    static void Frame(CLinx& link) {
        // Readiness is read before Receive, so whatever Receive changes, the frame goes by the
        // state it began with.
        const bool isReady = link.IsReady();
        link.Receive();
        isReady ? link.Step() : link.WaitPhase();
        link.Send();
        link.Flush();
    }

    // The left cabinet goes first. The right one can read its packet in the same frame, while the
    // right one's packet waits for the next.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Frame(m_left);
            Frame(m_right);
        }
    }

    const SLxPeer& RightAsSeen() const { return m_left.GetPeers()[0]; }

    LxData m_fromLeft;
    LxData m_fromRight;
    CLinx m_left;
    CLinx m_right;
};

// The sum skips the checksum field itself, the four 0x55 bytes. The rest is 3 + 9 - 16, as 0xf0
// counts as -16, which gives -4 or 0xfffffffc. The bit_cast compiles only while LxData has exactly
// 648 bytes.
TEST(LinkPacket, TheChecksumAddsSignedBytes) {
    std::array<std::uint8_t, 648> bytes{0x55, 0x55, 0x55, 0x55, 0x03};
    bytes[52] = 9;
    bytes[647] = 0xf0;
    const auto packet = std::bit_cast<LxData>(bytes);
    EXPECT_EQ(LinkChecksum(packet), 0xfffffffcu);
    EXPECT_EQ(packet.nCnt, 9);
}

TEST_F(Link, TheHandshakeNeedsBothDirections) {
    for (int frame = 0; frame < 10; ++frame) {
        Frame(m_left);
        // Wiping the buffer before the right cabinet reads it cuts one direction; the left one
        // still receives.
        m_fromLeft = {};
        Frame(m_right);
    }
    EXPECT_FALSE(m_left.IsReady() || m_right.IsReady());
    Frames(5);
    EXPECT_TRUE(m_left.IsReady() && m_right.IsReady());
}

TEST_F(Link, ABadPacketLeavesTheLastGoodOne) {
    m_right.GetSelfData().car.px = 42;
    Frames(6);
    const LxData good = m_fromRight;
    const std::function<void(LxData&)> damages[] = {
        [](LxData& p) { p.car.rotation.order = ERotOrder{6}; },
        [](LxData& p) { p.car.areaId = 135; },
        [](LxData& p) { p.car.position.y = NAN; },
        [](LxData& p) { p.vote.odo[2] = INFINITY; },
        [](LxData& p) { p.others[5].serial = 1; },  // Without a traffic car's type.
        [](LxData& p) { p.nCnt = -1; },
    };
    for (const auto& damage : damages) {
        m_fromRight = good;
        // A new value in each damaged packet tells apart a refusal, which keeps 42, from an
        // acceptance, which would show 7.
        m_fromRight.car.px = 7;
        damage(m_fromRight);
        // With the checksum made right again, it must be the content that gets the packet refused.
        m_fromRight.checksum = LinkChecksum(m_fromRight);
        EXPECT_THAT(Printed([&] { m_left.Receive(); }), HasSubstr("PcbId: 3"));
        EXPECT_EQ(RightAsSeen().GetData().car.px, 42.0f);
    }
    // Here the checksum is left stale while the content is valid.
    m_fromRight = good;
    m_fromRight.car.px = 7;
    EXPECT_THAT(Printed([&] { m_left.Receive(); }), HasSubstr("CORRUPTED"));
}

TEST_F(Link, ALatePacketIsMovedOnToThePresent) {
    m_right.GetSelfData().car.velocity.x = 60000;
    Frames(600);
    const float lead = RightAsSeen().GetLead();
    EXPECT_NEAR(lead, RightAsSeen().GetDelay() * kFramePeriod, 1e-4f);
    EXPECT_NEAR(RightAsSeen().GetData().car.position.x, 60000 * lead, 0.1f);

    // The first of these frames reads the packet that was already waiting. The second finds
    // nothing new, so the lead grows by one frame period.
    Frame(m_left);
    Frame(m_left);
    EXPECT_NEAR(RightAsSeen().GetLead() - lead, kFramePeriod, 0.002f);
}

TEST_F(Link, BadIdsAreRefused) {
    // Id 1 is the cabinet's own and id 2 has no receive buffer here. A failed Init must also drop
    // the peer that the constructor had set up.
    for (const int id : {-1, 1, 2, 4}) {
        EXPECT_FALSE(m_left.Init({1, 0, 1, {id}, {1}, nullptr, {&m_fromRight, &m_fromRight}})) << id;
        EXPECT_TRUE(m_left.GetPeers().empty());
    }
}

TEST_F(Link, TheLargerIdWinsADeadHeatOnBothCabinets) {
    EXPECT_EQ(MakeRanking({500, 500}, m_left).rank[kPlayerIndex], 1);
    EXPECT_EQ(MakeRanking({500, 500}, m_right).rank[kPlayerIndex], 0);
}

TEST_F(Link, CabinetsThatEachSawThemselvesWinAgreeOnOne) {
    // Left sees itself 10 ahead, right sees itself 30 ahead. The expected result matches the
    // average from each side: (10 - 30) / 2 = -10 for left and (30 - 10) / 2 = 10 for right.
    const SRanking leftView = MakeRanking({1010, 1000}, m_left);
    const SRanking rightView = MakeRanking({1030, 1000}, m_right);
    PublishFinish(leftView, true, m_left);
    PublishFinish(rightView, true, m_right);
    Frames(6);
    EXPECT_EQ(AgreeOnFinish(leftView, m_left).GetAdvantage(), -10.0f);
    EXPECT_EQ(AgreeOnFinish(rightView, m_right).GetAdvantage(), 10.0f);
}

TEST_F(Link, TimeIsUpOnlyOnceEveryCabinetHasStopped) {
    Checkpoints checkpoints;
    checkpoints.Init({2, {}, {0, 1000}});
    CReferee referee({.mode = EGameMode::Battle, .firstState = ERaceState::Run}, checkpoints, m_left, {});
    // Both calls step the same referee, so the second goes on from the state that the first one
    // reached. The frames in between carry the right cabinet's state over the link.
    const auto stateWhileRightIs = [&](ERaceState state) {
        m_right.GetSelfData().state = state;
        for (int frame = 0; frame < 6; ++frame) {
            Frames(1);
            referee.Step({}, 0.0f);
        }
        return referee.GetState();
    };
    EXPECT_EQ(stateWhileRightIs(ERaceState::SlowDown), ERaceState::StopWait);
    EXPECT_EQ(stateWhileRightIs(ERaceState::StopWait), ERaceState::TimeUp);
}

TEST(LinkedTraffic, ANewSerialShowsAfterAnEmptyFrame) {
    CLxOthers others(6);
    SOtherLinkRecord record;
    // Zero stands for a car that is not shown. A change of serial from 101 to 103 gives one such
    // frame before the new car appears, and serial 0 hides the car though its type is still 66.
    const auto shownAfter = [&](int serial, int carType) {
        record.serial = serial;
        record.carType = carType;
        others.Update(std::array<const SOtherLinkRecord*, 1>{&record});
        SInfoCarDisp disp;
        return others.GetCarDisp(10, disp, nullptr) ? disp.eCarType : 0;
    };
    EXPECT_EQ(shownAfter(101, 63), 63);
    EXPECT_EQ(shownAfter(103, 66), 0);
    EXPECT_EQ(shownAfter(103, 66), 66);
    EXPECT_EQ(shownAfter(0, 66), 0);
}

}  // namespace
}  // namespace rk
