#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "APP/Network/MakerService/engine/Download/Status.h"
#include "APP/Network/MakerService/engine/Kovra.h"
#include "APP/Network/MakerService/engine/Lan/LanPacket.h"
#include "rig/MakerService/UpdateFileServer.h"
#include "rig/Network/ShopNetwork.h"
#include "tests/Support/TestSupport.h"

namespace test {
namespace {

using namespace kovra;
using namespace std::chrono_literals;

constexpr std::uint32_t kGroup = 0x56150544;
constexpr std::uint16_t kLanPort = 9388;
constexpr std::uint64_t kStoreSize = 8 << 20;
constexpr std::uint32_t kChunk = 65536;
constexpr char kCredentials[] = "cabinet:secret";
const Version kV1 = MakeVersion(1, 4);
const Version kV2 = MakeVersion(2, 0);

std::string MakeImage(std::size_t size, std::uint32_t seed) {
    std::string image(size, '\0');
    for (char& byte : image) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<char>(seed >> 16);
    }
    return image;
}

/// One cabinet: its namespace with an eth0, and an engine started there on a store of its own.
struct Cabinet {
    Cabinet(rig::ShopHost& host, const std::string& name) : host(host), name(name) {
        const int file = open(("chunk-" + name).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(file, 0);
        EXPECT_EQ(ftruncate(file, static_cast<off_t>(kStoreSize)), 0);
        close(file);
        std::filesystem::create_directories("export-" + name);
    }

    void Start(std::chrono::microseconds pauseSecond = 1ms) {
        KovraParams params;
        params.groupId = kGroup;
        params.execVersion = MakeVersion(1, 0);
        params.extPort = 80;
        params.lanPort = kLanPort;
        params.packetKey = {0x13572468, 0x24681357};
        params.lineType = LineType::Broadband;
        params.imagePathPattern = "export-" + name + "/%02d%02d.pkg";
        params.store = {.storePath = "chunk-" + name, .size = kStoreSize};
        params.pauseSecond = pauseSecond;
        const auto visit = host.Enter();
        KovraStart(engine, params);
        ASSERT_TRUE(WaitUntil([this] { return KovraIsRunning(engine); }));
    }

    std::string Exported(std::uint32_t major) {
        if (KovraExportVersion(engine, major) != kOk) {
            return "<not exported>";
        }
        return ReadFile(MakeImagePath("export-" + name + "/%02d%02d.pkg", KovraFindVersion(engine, major)));
    }

    rig::ShopHost& host;
    std::string name;
    KovraEngine engine;
};

const LanGroup kLanGroup = {kGroup, {0x13572468, 0x24681357}};

/// A cabinet of the shop that lies: it announces a version and answers every version request with the figures given.
class LyingPeer {
public:
    LyingPeer(const rig::ShopHost& host, LanPacket versionReply)
        : m_address(htonl(host.Address())), m_reply(versionReply) {
        const auto visit = host.Enter();
        m_announcer = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(m_announcer, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(kLanPort), .sin_addr = {INADDR_ANY}};
        EXPECT_EQ(bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(m_listener, 4), 0);
        m_thread = std::thread([this] { Serve(); });
    }

    ~LyingPeer() {
        shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
        close(m_announcer);
    }

    /// Tells the shop that it holds the version of its reply, whole.
    void Announce() {
        const LanPacket packet{PacketType::NTFY, 0, MakeVersion(1, 0), m_reply.version, m_reply.version};
        const WirePacket wire = LanPacketEncode(packet, kLanGroup, m_address, NextSequence());
        sockaddr_in everyone{.sin_family = AF_INET, .sin_port = htons(kLanPort), .sin_addr = {INADDR_BROADCAST}};
        sendto(m_announcer, wire.data(), wire.size(), 0, reinterpret_cast<sockaddr*>(&everyone), sizeof(everyone));
    }

    int CountVersionRequests() const { return m_niVersionRequests; }

private:
    /// The test announces while the peer's thread answers.
    std::uint16_t NextSequence() {
        const std::scoped_lock lock(m_sequenceMutex);
        return m_sequence.Next();
    }

    void Serve() {
        for (;;) {
            sockaddr_in client{};
            socklen_t size = sizeof(client);
            const int connection = accept(m_listener, reinterpret_cast<sockaddr*>(&client), &size);
            if (connection < 0) {
                return;
            }
            WirePacket wire{};
            while (recv(connection, wire.data(), wire.size(), MSG_WAITALL) == static_cast<ssize_t>(wire.size())) {
                const std::optional<LanPacket> request = LanPacketDecode(wire, kLanGroup, client.sin_addr.s_addr);
                if (!request || request->type != PacketType::VER) {
                    break;
                }
                ++m_niVersionRequests;
                const WirePacket answer = LanPacketEncode(m_reply, kLanGroup, m_address, NextSequence());
                send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            close(connection);
        }
    }

    const Address m_address;
    const LanPacket m_reply;
    std::mutex m_sequenceMutex;
    Sequence m_sequence;
    int m_announcer = -1;
    int m_listener = -1;
    std::atomic<int> m_niVersionRequests = 0;
    std::thread m_thread;
};

class LanTest : public ::testing::Test {
protected:
    LanTest() {
        const auto visit = m_shop.Router().Enter();
        m_files = std::make_unique<rig::UpdateFileServer>(kCredentials, rig::ShopNetwork::kRouterAddress);
        m_list = {Entry(kV1, m_image1), Entry(kV2, m_image2)};
    }

    ~LanTest() override {
        m_cabinets.clear();
        const auto visit = m_shop.Router().Enter();
        m_files.reset();
    }

    vantu_version_entry Entry(Version version, const std::string& image) {
        const rig::OfferedVersion offer = m_files->Publish(version, common::AsBytes(image), kChunk);
        return {version, offer.checkCrc, offer.checkSize, offer.imageSize, offer.checkUrl, offer.imageUrl};
    }

    /// A cabinet that hears of another in the middle of a download begins its request again, and what the server had
    /// sent of the old one is sent twice: the test counts the server's bytes only once the cabinets know each other.
    [[nodiscard]] static bool WaitUntilAcquainted(Cabinet& first, Cabinet& second) {
        return WaitUntil([&] {
            return !KovraGetStatus(first.engine).peers.GetPeers().empty() &&
                   !KovraGetStatus(second.engine).peers.GetPeers().empty();
        });
    }

    Cabinet& AddCabinet(const std::string& name) {
        m_cabinets.push_back(std::make_unique<Cabinet>(m_shop.AddHost(), name));
        m_cabinets.back()->Start();
        return *m_cabinets.back();
    }

    /// Allowed to use the file server, with the update check's answer.
    void UseFileServer(Cabinet& cabinet) {
        KovraSetExtAllowed(cabinet.engine, true);
        KovraSetExtFullSpeed(cabinet.engine, true);
        KovraSetServerInfo(cabinet.engine, vantu_download_param{.receiveSize = kChunk, .credentials = kCredentials});
        KovraSetVersionList(cabinet.engine, m_list);
    }

    std::uint64_t ServedImageBytes() {
        return m_files->CountServedBytes(rig::UpdateFileServer::ImagePath(kV1)) +
               m_files->CountServedBytes(rig::UpdateFileServer::ImagePath(kV2));
    }

    [[nodiscard]] static bool WaitForDownload(Cabinet& cabinet) {
        return WaitUntil([&cabinet] { return KovraIsDownloadDone(cabinet.engine); }, 120s);
    }

    rig::ShopNetwork m_shop;
    ScratchDirectory m_scratch;
    const std::string m_image1 = MakeImage(3 * kChunk + 777, 1);
    const std::string m_image2 = MakeImage(2 * kChunk + 5, 2);
    std::unique_ptr<rig::UpdateFileServer> m_files;
    std::vector<vantu_version_entry> m_list;
    std::vector<std::unique_ptr<Cabinet>> m_cabinets;
};

}  // namespace

TEST_F(LanTest, ADriveCabinetFetchesTheTerminalsImagesFromTheShopAlone) {
    Cabinet& terminal = AddCabinet("terminal");
    Cabinet& drive = AddCabinet("drive");
    ASSERT_TRUE(WaitUntilAcquainted(terminal, drive));
    UseFileServer(terminal);
    ASSERT_TRUE(WaitForDownload(terminal));
    EXPECT_EQ(ServedImageBytes(), m_image1.size() + m_image2.size());

    ASSERT_TRUE(WaitForDownload(drive));
    EXPECT_EQ(KovraGetNewestComplete(drive.engine), kV2);
    EXPECT_EQ(drive.Exported(1), m_image1);
    EXPECT_EQ(drive.Exported(2), m_image2);
    EXPECT_EQ(terminal.Exported(2), m_image2);
    EXPECT_EQ(ServedImageBytes(), m_image1.size() + m_image2.size()) << "the drive cabinet never asked the server";
    EXPECT_FALSE(KovraGetExtAvail(drive.engine));
    // The terminal's announcements reach the drive in their own time, apart from the transfer: the drive may have
    // fetched the terminal's copy before it hears that the copy is complete.
    EXPECT_TRUE(WaitUntil([&] { return KovraGetLanMaxComplete(drive.engine) == kV2; }))
        << KovraGetLanMaxComplete(drive.engine);
    EXPECT_EQ(KovraGetStatus(drive.engine).peers.GetPeers().front().address, htonl(terminal.host.Address()));
}

TEST_F(LanTest, OfTwoTerminalsOnlyOneUsesTheFileServer) {
    Cabinet& first = AddCabinet("first");
    Cabinet& second = AddCabinet("second");
    ASSERT_TRUE(WaitUntilAcquainted(first, second));
    UseFileServer(first);
    UseFileServer(second);
    ASSERT_TRUE(WaitForDownload(first));
    ASSERT_TRUE(WaitForDownload(second));
    EXPECT_NE(KovraGetExtAvail(first.engine), KovraGetExtAvail(second.engine));
    EXPECT_EQ(ServedImageBytes(), m_image1.size() + m_image2.size());
    EXPECT_EQ(first.Exported(1), m_image1);
    EXPECT_EQ(second.Exported(1), m_image1);
    EXPECT_EQ(second.Exported(2), m_image2);
}

TEST_F(LanTest, APeerOfAnotherGroupIsNotHeard) {
    Cabinet& terminal = AddCabinet("terminal");
    UseFileServer(terminal);
    ASSERT_TRUE(WaitForDownload(terminal));

    Cabinet foreign(m_shop.AddHost(), "foreign");
    KovraParams params;
    params.groupId = kGroup + 1;
    params.lanPort = kLanPort;
    params.packetKey = {0x13572468, 0x24681357};
    params.imagePathPattern = "export-foreign/%02d%02d.pkg";
    params.store = {.storePath = "chunk-foreign", .size = kStoreSize};
    params.pauseSecond = 1ms;
    {
        const auto visit = foreign.host.Enter();
        KovraStart(foreign.engine, params);
    }
    ASSERT_TRUE(WaitUntil([&] { return KovraIsRunning(foreign.engine); }));
    KovraAnnounceNow(foreign.engine);
    KovraAnnounceNow(terminal.engine);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(KovraGetStatus(foreign.engine).peers.GetPeers().empty());
    EXPECT_EQ(KovraGetNewestComplete(foreign.engine), 0u);
}

TEST_F(LanTest, APeerThatLiesAboutAnImageChangesNothingInTheStore) {
    struct Lie {
        const char* what;
        LanPacket reply;
    };
    const Lie lies[] = {
        {"a terabyte", {PacketType::VER, 0, kV1, 3, std::uint64_t(1) << 40}},
        {"more chunks than bytes", {PacketType::VER, 0, kV1, std::uint64_t(1) << 30, 3 * kChunk}},
        {"no chunk at all", {PacketType::VER, 0, kV1, 0, 3 * kChunk}},
    };
    Cabinet& drive = AddCabinet("drive");
    for (const Lie& lie : lies) {
        LyingPeer peer(m_shop.AddHost(), lie.reply);
        ASSERT_TRUE(WaitUntil([&] {
            peer.Announce();
            std::this_thread::sleep_for(10ms);
            return peer.CountVersionRequests() >= 2;
        })) << lie.what;
        EXPECT_EQ(KovraFindVersion(drive.engine, 1), 0u) << lie.what;
        EXPECT_EQ(std::filesystem::file_size("chunk-drive"), kStoreSize) << lie.what;
        EXPECT_LE(KovraGetStoreUsedEnd(drive.engine), kStoreSize) << lie.what;
        EXPECT_TRUE(KovraIsStoreOk(drive.engine)) << lie.what;
    }
}

TEST_F(LanTest, ADriveCabinetStoppedHalfwayGoesOnFromWhatItKept) {
    // A busy terminal serves a chunk each half of a pause second, here 100 ms.
    Cabinet& terminal = AddCabinet("terminal");
    UseFileServer(terminal);
    ASSERT_TRUE(WaitForDownload(terminal));
    KovraSetBusy(terminal.engine, true);

    auto drive = std::make_unique<Cabinet>(m_shop.AddHost(), "drive");
    drive->Start(200ms);
    ASSERT_TRUE(WaitUntil([&] { return KovraGetVersionStored(drive->engine, kV1) >= kChunk; }));
    EXPECT_LT(KovraGetVersionStored(drive->engine, kV1), m_image1.size());
    rig::ShopHost& host = drive->host;
    drive.reset();

    KovraSetBusy(terminal.engine, false);
    Cabinet again(host, "drive-again");
    std::filesystem::copy_file("chunk-drive", "chunk-drive-again", std::filesystem::copy_options::overwrite_existing);
    again.Start();
    EXPECT_GE(KovraGetVersionStored(again.engine, kV1), kChunk) << "what had reached the store is kept";
    ASSERT_TRUE(WaitForDownload(again));
    EXPECT_EQ(again.Exported(1), m_image1);
    EXPECT_EQ(again.Exported(2), m_image2);
}

}  // namespace test
