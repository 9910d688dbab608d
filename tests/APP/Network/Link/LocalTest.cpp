#include "APP/Network/Link/Local.h"

#include <gmock/gmock.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/udp.hpp>
#include <thread>

#include "APP/Network/Link/LinkFrame.h"
#include "APP/Network/Link/LinkSeal.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Protobuf/message.pb.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/Network/ShopNetwork.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace asio = boost::asio;
using namespace Sys::Net;
using k529::protobuf::Message;
using testing::ElementsAre;
using testing::IsEmpty;
using Udp = asio::ip::udp;

constexpr int kPcbIdMax = 4;
constexpr int kGroup = 7;

Message Beat(uint32_t frameNumber) {
    Message message;
    message.mutable_heart_beat()->set_frame_number(frameNumber);
    return message;
}

class Link : public testing::Test {
protected:
    struct Cabinet {
        rig::ShopHost& host;
        Local link;

        bool Start(int pcbId) {
            const auto visit = host.Enter();
            return link.start(pcbId, kGroup);
        }
        bool Post(const Message& message) { return link.post_message(&message); }
        Message Heard(int pcbId, bool clear = false) {
            std::vector<Message> messages(9, Beat(99));
            link.GetMessages(messages, clear);
            EXPECT_EQ(messages.size(), kPcbIdMax + 1);
            return messages.at(pcbId);
        }
        Local::State State() {
            boost::system::error_code error;
            return link.get_status(error);
        }
    };

    Cabinet MakeCabinet() {
        return {m_shop.AddHost(), Local(m_ioService, Message(), kPcbIdMax, kLinkGroupAddress, kLinkPort)};
    }

    bool PollUntil(const std::function<bool()>& condition) {
        return test::WaitUntil([&] {
            m_ioService.restart();
            m_ioService.poll();
            return condition();
        });
    }

    /// Sends a beat and waits until it has been heard, and with it everything that was sent before.
    void Synchronize(Cabinet& sender, Cabinet& listener) {
        const uint32_t number = ++m_lastBeat;
        ASSERT_TRUE(sender.Post(Beat(number)));
        ASSERT_TRUE(
            PollUntil([&] { return listener.Heard(sender.link.GetPcbId()).heart_beat().frame_number() == number; }));
    }

    void SendRaw(const rig::ShopHost& host, const common::Bytes& datagram) {
        const auto visit = host.Enter();
        Udp::socket(m_ioService, Udp::v4())
            .send_to(asio::buffer(datagram), {asio::ip::make_address(kLinkGroupAddress), kLinkPort});
    }

    rig::ShopNetwork m_shop;
    asio::io_context m_ioService;
    Cabinet m_drive = MakeCabinet();
    Cabinet m_terminal = MakeCabinet();
    uint32_t m_lastBeat = 1000;
};

class RunningLink : public Link {
protected:
    RunningLink() {
        for (const auto& [cabinet, pcbId] : {std::pair{&m_drive, 0}, {&m_terminal, kPcbIdMax}}) {
            cabinet->link.SetSessionTimeout(600);
            EXPECT_TRUE(cabinet->Start(pcbId));
        }
    }
};

TEST_F(RunningLink, EveryCabinetMergesWhatEachHasSaidItselfIncluded) {
    Message first;
    first.mutable_information()->set_bgm(3);
    first.mutable_heart_beat()->set_pcb_serial("999910990001");
    m_terminal.Post(first);
    first.Clear();
    Synchronize(m_terminal, m_drive);
    Synchronize(m_drive, m_drive);
    Synchronize(m_terminal, m_terminal);

    EXPECT_EQ(m_drive.Heard(4).information().bgm(), 3);
    EXPECT_EQ(m_terminal.Heard(4).information().bgm(), 3);
    EXPECT_EQ(m_drive.Heard(1).ByteSizeLong(), 0u);
    EXPECT_THAT(m_drive.link.GetPeers(), ElementsAre(Local::Peer{0, m_drive.host.Address(), ""},
                                                     Local::Peer{4, m_terminal.host.Address(), "999910990001"}));
}

TEST_F(RunningLink, AClearingReadKeepsThePeerButNotItsFields) {
    Synchronize(m_terminal, m_drive);
    EXPECT_TRUE(m_drive.Heard(4, true).has_heart_beat());
    EXPECT_FALSE(m_drive.Heard(4).has_heart_beat());
    EXPECT_EQ(m_drive.link.GetPeers().size(), 1u);
    m_drive.link.clear_messages();
    EXPECT_THAT(m_drive.link.GetPeers(), IsEmpty());
}

TEST_F(RunningLink, BadFramesLeaveNoTraceAndReceivingGoesOn) {
    const common::Bytes vsOk{0x20, 0x01};
    common::Bytes damaged = EncodeFrame({kGroup, 4, vsOk});
    damaged.back() ^= 1;
    const common::Bytes datagrams[] = {
        {},
        common::Bytes(1470),
        damaged,
        EncodeFrame({kGroup + 1, 4, vsOk}),
        EncodeFrame({kGroup, kPcbIdMax + 1, vsOk}),
        EncodeFrame({kGroup, 4, common::Bytes{0x20, 0x01, 0x2A, 0x7F}}),  // Cut off after a good field.
        EncodeFrame({kGroup, 4, common::Bytes{0x20, 0x01, 0x12, 0x00}}),  // A car without its required fields.
        EncodeFrame({kGroup, 4, common::Bytes{0x78, 0x01}}),              // An unknown field.
    };
    for (const common::Bytes& datagram : datagrams) {
        SendRaw(m_terminal.host, datagram);
        Synchronize(m_terminal, m_drive);
        EXPECT_EQ(m_drive.Heard(4).ShortDebugString(), Beat(m_lastBeat).ShortDebugString());
        EXPECT_EQ(m_drive.link.GetPeers().size(), 1u);
    }
}

TEST_F(RunningLink, ANewPcbIdReplacesTheOldAndTheHigherAddressWinsASharedOne) {
    Synchronize(m_terminal, m_drive);
    m_terminal.link.SetPcbId(0);
    Synchronize(m_terminal, m_drive);
    m_drive.Post(Beat(1));
    ASSERT_TRUE(PollUntil([&] { return m_drive.link.GetPeers().size() == 2; }));
    EXPECT_THAT(m_drive.link.GetPeers(),
                ElementsAre(Local::Peer{0, m_drive.host.Address()}, Local::Peer{0, m_terminal.host.Address()}));
    EXPECT_EQ(m_drive.Heard(0).heart_beat().frame_number(), m_lastBeat);
}

TEST_F(RunningLink, RefusesWhatNoFrameCanCarry) {
    Message message;
    message.set_race_packet(std::string(1404, 'x'));
    EXPECT_FALSE(m_drive.Post(message));
    message.mutable_race_packet()->pop_back();
    ASSERT_EQ(message.ByteSizeLong(), 1406u);
    EXPECT_TRUE(m_drive.Post(message));
    EXPECT_TRUE(PollUntil([&] { return m_terminal.Heard(0).race_packet() == message.race_packet(); }));

    message.Clear();
    message.mutable_car()->set_level(47);
    EXPECT_FALSE(m_drive.Post(message));
    EXPECT_FALSE(m_drive.link.post_message(nullptr));
}

TEST_F(RunningLink, TheEleventhQueuedMessageIsDropped) {
    for (uint32_t number = 1; number <= 10; ++number) {
        m_drive.Post(Beat(number));
    }
    Message eleventh;
    eleventh.set_vs_ok(1);
    EXPECT_TRUE(m_drive.Post(eleventh));
    ASSERT_TRUE(PollUntil([&] { return m_terminal.Heard(0).heart_beat().frame_number() == 10; }));
    Synchronize(m_drive, m_terminal);
    EXPECT_FALSE(m_terminal.Heard(0).has_vs_ok());
}

TEST_F(RunningLink, APeerWhoseCableIsPulledTimesOutAndComesBackAfresh) {
    Message report;
    report.set_vs_ok(1);
    m_terminal.Post(report);
    m_drive.link.SetSessionTimeout(1);
    Synchronize(m_terminal, m_drive);
    m_shop.SetCable(m_terminal.host, false);
    ASSERT_TRUE(PollUntil([&] { return m_terminal.Post(Beat(1)) && m_drive.link.GetPeers().empty(); }));

    m_shop.SetCable(m_terminal.host, true);
    Synchronize(m_terminal, m_drive);
    EXPECT_FALSE(m_drive.Heard(4).has_vs_ok());
}

TEST_F(RunningLink, AFullQueueDropsWhatComesAfterItAndSendsTheRestInOrder) {
    // Twelve at once, before the link has run: ten wait, the first in flight, and the last two find no place.
    for (uint32_t number = 1; number <= 12; ++number) {
        Message message = Beat(number);
        message.mutable_information()->set_bgm(static_cast<int32_t>(number));
        ASSERT_TRUE(m_drive.Post(message));
    }
    ASSERT_TRUE(PollUntil([&] { return m_terminal.Heard(0).heart_beat().frame_number() == 10; }));
    Synchronize(m_drive, m_terminal);
    EXPECT_EQ(m_terminal.Heard(0).information().bgm(), 10);
    // The queue goes round its slots many times over and keeps sending what it is given.
    for (int round = 0; round < 25; ++round) {
        Synchronize(m_drive, m_terminal);
    }
}

TEST_F(RunningLink, ASendFailureDropsTheQueueButNotTheLink) {
    m_drive.host.Configure({"route del default"});
    Message lost;
    lost.set_vs_ok(1);
    m_drive.Post(lost);
    m_drive.Post(lost);
    m_ioService.poll();
    EXPECT_EQ(m_drive.State(), Local::State::Running);

    m_drive.host.Configure({"route add default dev eth0"});
    Synchronize(m_drive, m_terminal);
    EXPECT_FALSE(m_terminal.Heard(0).has_vs_ok());
}

TEST_F(RunningLink, StopForgetsThePeersAndLeavesNoWorkBehind) {
    Synchronize(m_terminal, m_drive);
    EXPECT_TRUE(m_drive.Start(2));
    EXPECT_EQ(m_drive.link.GetPcbId(), 0);
    m_drive.link.stop();
    m_drive.link.stop();
    m_terminal.link.stop();
    EXPECT_EQ(m_drive.State(), Local::State::Stopped);
    EXPECT_THAT(m_drive.link.GetPeers(), IsEmpty());
    EXPECT_FALSE(m_drive.Post(Beat(1)));
    m_ioService.run();
}

TEST_F(RunningLink, RestartsUnderTrafficWhileAWorkerThreadRunsIt) {
    const auto keepRunning = asio::make_work_guard(m_ioService);
    std::thread worker([this] { m_ioService.run(); });
    for (uint32_t number = 1; number <= 50; ++number) {
        m_drive.Post(Beat(number));
        m_drive.link.stop();
        EXPECT_TRUE(m_drive.Start(0));
        m_terminal.Post(Beat(number));
        EXPECT_TRUE(test::WaitUntil([&] { return m_drive.Heard(4).heart_beat().frame_number() == number; }));
    }
    m_ioService.stop();
    worker.join();
}

TEST_F(Link, AFailedStartIsReportedAndCanBeTriedAgain) {
    EXPECT_THROW(Local(m_ioService, Message(), kPcbIdMax, "225.0.0", kLinkPort), boost::system::system_error);
    {
        const auto visit = m_drive.host.Enter();
        const Udp::socket squatter(m_ioService, {Udp::v4(), kLinkPort});
        EXPECT_FALSE(m_drive.Start(0));
    }
    boost::system::error_code error;
    EXPECT_EQ(m_drive.link.get_status(error), Local::State::Failed);
    EXPECT_EQ(error, Sys::Error::DebugError::General);

    m_drive.host.Configure({"route del default"});
    EXPECT_THAT([&] { m_drive.Start(0); },
                testing::ThrowsMessage<boost::system::system_error>(testing::HasSubstr("set_option")));
    EXPECT_EQ(m_drive.State(), Local::State::Starting);

    m_drive.host.Configure({"route add default dev eth0"});
    EXPECT_TRUE(m_drive.Start(0));
    EXPECT_EQ(m_drive.link.get_status(error), Local::State::Running);
    EXPECT_FALSE(error);
    Synchronize(m_drive, m_drive);
}

}  // namespace

/// The terminal seals its frames with its certificate of the shop's authority; the drive takes the terminal's pcb id
/// only under such a seal.
class SealedLink : public RunningLink {
protected:
    static constexpr char kTerminalSerial[] = "280811000001";
    static constexpr char kDriveSerial[] = "280810000002";

    SealedLink() {
        m_authority.WriteCertificate(m_scratch.Path() / "ca.pem");
        Issue(m_authority, kTerminalSerial, "terminal");
        Issue(m_authority, kDriveSerial, "drive");
        Issue(rig::CertificateAuthority(), kTerminalSerial, "foreign");
        m_terminal.link.SealFrames(Sealer("terminal"));
        m_drive.link.RequireSeal(kPcbIdMax, LinkSealChecker::Load((m_scratch.Path() / "ca.pem").string()),
                                 [](const std::string& signer) { return signer == kTerminalSerial; });
    }

    void Issue(const rig::CertificateAuthority& authority, const std::string& serial, const std::string& name) {
        authority.IssueClient(serial, m_scratch.Path() / (name + "-cert.pem"), m_scratch.Path() / (name + "-key.pem"));
    }

    std::unique_ptr<LinkSealer> Sealer(const std::string& name) const {
        return LinkSealer::Load((m_scratch.Path() / (name + "-cert.pem")).string(),
                                (m_scratch.Path() / (name + "-key.pem")).string(), {});
    }

    /// A frame under the terminal's pcb id that says `message`, sealed by `sealer` unless that is null.
    static common::Bytes Frame(const Message& message, const LinkSealer* sealer, uint64_t counter) {
        const std::string payload = message.SerializeAsString();
        common::Bytes frame = EncodeFrame({kGroup, kPcbIdMax, common::AsBytes(payload)});
        if (sealer) {
            const common::Bytes seal = sealer->Seal(frame, counter);
            frame.insert(frame.end(), seal.begin(), seal.end());
        }
        return frame;
    }

    test::ScratchDirectory m_scratch;
    rig::CertificateAuthority m_authority;
};

TEST_F(SealedLink, TheDriveTakesTheTerminalsSealedFramesAndTheDrivesPlainOnes) {
    Message settings;
    settings.mutable_batch_setting()->set_game_cost(2);
    m_terminal.Post(settings);
    Synchronize(m_terminal, m_drive);
    Synchronize(m_drive, m_drive);
    EXPECT_EQ(m_drive.Heard(kPcbIdMax).batch_setting().game_cost(), 2u);
    EXPECT_EQ(m_drive.link.GetPeers().size(), 2u);
    Synchronize(m_drive, m_terminal);
}

TEST_F(SealedLink, AFrameUnderTheTerminalsIdIsDroppedWithoutItsOwnGoodSeal) {
    rig::ShopHost& stranger = m_shop.AddHost();
    ASSERT_GT(stranger.Address(), m_terminal.host.Address()) << "its entry would win over the terminal's";
    // A frame of a drive's pcb id from the same host arrives after what it sent before.
    const auto flush = [&] {
        const uint32_t number = ++m_lastBeat;
        SendRaw(stranger, EncodeFrame({kGroup, 1, common::AsBytes(Beat(number).SerializeAsString())}));
        ASSERT_TRUE(PollUntil([&] { return m_drive.Heard(1).heart_beat().frame_number() == number; }));
    };
    const auto strangerHasTheTerminalsId = [&] {
        return std::ranges::count(m_drive.link.GetPeers(), Local::Peer{kPcbIdMax, stranger.Address()}) > 0;
    };
    Message forged;
    forged.mutable_batch_setting()->set_freeplay(1);
    Message other = forged;
    other.mutable_batch_setting()->set_game_cost(9);
    const std::unique_ptr<LinkSealer> terminal = Sealer("terminal");
    const uint64_t future = std::numeric_limits<uint64_t>::max() / 2;
    const common::Bytes sealed = Frame(forged, terminal.get(), future);
    common::Bytes tampered = Frame(other, nullptr, 0);
    tampered.insert(tampered.end(), sealed.begin() + static_cast<std::ptrdiff_t>(Frame(forged, nullptr, 0).size()),
                    sealed.end());

    const std::pair<std::string, common::Bytes> cases[] = {
        {"no seal", Frame(forged, nullptr, 0)},
        {"a drive's seal", Frame(forged, Sealer("drive").get(), future)},
        {"a seal of another authority", Frame(forged, Sealer("foreign").get(), future)},
        {"the terminal's seal of another frame", tampered},
        {"a seal cut short", common::Bytes(sealed.begin(), sealed.end() - 1)},
    };
    Synchronize(m_terminal, m_drive);
    for (const auto& [what, datagram] : cases) {
        SendRaw(stranger, datagram);
        flush();
        EXPECT_FALSE(m_drive.Heard(kPcbIdMax).has_batch_setting()) << what;
        EXPECT_FALSE(strangerHasTheTerminalsId()) << what;
    }

    // The terminal's own sealed frame passes from anywhere, but only once; its counter is that of its clock.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const common::Bytes genuine =
        Frame(forged, terminal.get(), std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    SendRaw(stranger, genuine);
    EXPECT_TRUE(PollUntil([&] { return m_drive.Heard(kPcbIdMax).batch_setting().freeplay() == 1; }));
    m_drive.link.clear_messages();
    SendRaw(m_terminal.host, genuine);
    Synchronize(m_terminal, m_drive);
    EXPECT_FALSE(m_drive.Heard(kPcbIdMax).has_batch_setting()) << "heard again";
}

// A drive keeps a certificate that held, so that the frames that follow under it need only their signatures checked;
// what it keeps must still be judged frame by frame.
TEST_F(SealedLink, AKeptCertificateIsStillJudgedInEachFrame) {
    const std::unique_ptr<LinkSealChecker> checker = LinkSealChecker::Load((m_scratch.Path() / "ca.pem").string());
    const std::unique_ptr<LinkSealer> terminal = Sealer("terminal");
    const common::Bytes frame = Frame(Beat(1), nullptr, 0);
    const auto check = [&](const LinkSealer& sealer, std::time_t now = std::time(nullptr)) {
        return checker->Check(frame, sealer.Seal(frame, 1), now);
    };
    ASSERT_TRUE(check(*terminal));
    EXPECT_EQ(check(*terminal).value_or(LinkSignature{}).signer, kTerminalSerial) << "kept";

    common::Bytes badSignature = terminal->Seal(frame, 1);
    badSignature.back() ^= 1;
    EXPECT_FALSE(checker->Check(frame, badSignature)) << "a signature that does not hold";
    EXPECT_FALSE(check(*Sealer("foreign"))) << "the same name from another authority, with another key";

    // Frames under more of the shop's certificates than are kept push the terminal's out, which then holds anew.
    for (int cabinet = 0; cabinet < 9; ++cabinet) {
        const std::string name = "cabinet" + std::to_string(cabinet);
        Issue(m_authority, "28081000001" + std::to_string(cabinet), name);
        EXPECT_TRUE(check(*Sealer(name))) << name;
    }
    EXPECT_EQ(check(*terminal).value_or(LinkSignature{}).signer, kTerminalSerial) << "checked anew";
    EXPECT_FALSE(checker->Check(frame, badSignature)) << "a signature that does not hold, kept again";

    // The authority's certificates end with the year 2099.
    constexpr std::time_t k2100 = 4102444800;
    EXPECT_FALSE(check(*terminal, k2100)) << "expired since it was kept";
    EXPECT_TRUE(check(*terminal)) << "still valid now";
}
