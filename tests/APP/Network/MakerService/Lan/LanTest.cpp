#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "APP/Network/MakerService/engine/Download/Status.h"
#include "APP/Network/MakerService/engine/Kovra.h"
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

    void Start() {
        KovraParams params;
        params.groupId = kGroup;
        params.execVersion = MakeVersion(1, 0);
        params.extPort = 80;
        params.lanPort = kLanPort;
        params.packetKey = {0x13572468, 0x24681357};
        params.lineType = LineType::Broadband;
        params.imagePathPattern = "export-" + name + "/%02d%02d.pkg";
        params.store = {.storePath = "chunk-" + name, .size = kStoreSize};
        params.pauseSecond = 1ms;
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

    VersionListEntry Entry(Version version, const std::string& image) {
        const rig::OfferedVersion offer = m_files->Publish(version, common::AsBytes(image), kChunk);
        return {version, offer.checkCrc, offer.checkSize, offer.imageSize, offer.checkUrl, offer.imageUrl};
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
        KovraSetServerInfo(cabinet.engine, ServerInfo{.receiveSize = kChunk, .credentials = kCredentials});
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
    std::vector<VersionListEntry> m_list;
    std::vector<std::unique_ptr<Cabinet>> m_cabinets;
};

}  // namespace

TEST_F(LanTest, ADriveCabinetFetchesTheTerminalsImagesFromTheShopAlone) {
    Cabinet& terminal = AddCabinet("terminal");
    Cabinet& drive = AddCabinet("drive");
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
    EXPECT_EQ(KovraGetLanMaxComplete(drive.engine), kV2);
    EXPECT_EQ(KovraGetStatus(drive.engine).peers.GetPeers().front().address, htonl(terminal.host.Address()));
}

TEST_F(LanTest, OfTwoTerminalsOnlyOneUsesTheFileServer) {
    Cabinet& first = AddCabinet("first");
    Cabinet& second = AddCabinet("second");
    // Each has heard of the other before either may use the file server.
    ASSERT_TRUE(WaitUntil([&] {
        return !KovraGetStatus(first.engine).peers.GetPeers().empty() &&
               !KovraGetStatus(second.engine).peers.GetPeers().empty();
    }));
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

}  // namespace test
