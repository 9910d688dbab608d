#include "tests/APP/Network/MakerService/Client/ClientFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace test {
namespace {

constexpr std::time_t kStart = 1798408799;  ///< 2026-12-27 21:59:59 UTC.

template <std::size_t N>
void Copy(char (&field)[N], const std::string& text) {
    std::strncpy(field, text.c_str(), N - 1);
}

}  // namespace

ClientFixture::ClientFixture() : m_clock(std::chrono::system_clock::from_time_t(kStart)) {
    m_authority.WriteCertificate("ca.pem");
    m_front = std::make_unique<rig::FrontServer>(
        m_authority, rig::FrontServerSettings{.directory = m_scratch.Path() / "front", .serialKeyOrder = kKeyOrder});
    m_front->Start();

    EXPECT_EQ(VANTU_net_global_initialize(0), 0);
    const vantu_clock clock{.zoneWest = -kJapan};
    EXPECT_EQ(VANTU_set_clock(&clock), 0);
    vantu_init_param param{.timeoutSeconds = 20};
    Copy(param.caFile, (m_scratch.Path() / "ca.pem").string());
    Copy(param.serialKeyOrder, kKeyOrder);
    EXPECT_EQ(vantu_initialize_with_clock(&m_handle, &param, &m_clock), 0);
    Context().enginePauseSecond = std::chrono::milliseconds(1);

    vantu_board_info board{.gameVersion = kovra::MakeVersion(3, 10)};
    Copy(board.gameCode, "ABCD");
    Copy(board.serial, kSerial);
    Copy(board.countryCode, "JPN");
    Copy(board.boardType, "0");
    Copy(board.boardId, "7");
    Copy(board.diskInfo, "DISK0001");
    Copy(board.mac, "0123456789AB");
    VANTU_set_board_info(&m_handle, &board);

    m_auth = {
        .httpsPort = m_front->GetPort(), .periodic = 1, .timeOfDay = 25200, .offlineGrace = 1, .gracePeriod = 604800};
    Copy(m_auth.frontHost, "127.0.0.1");
    Copy(m_auth.frontPath, "/vantu_front");
    Copy(m_auth.placeId, "PLACE001");
    Copy(m_auth.storeRouterIp, "192.168.10.1");
    VANTU_set_auth_info(&m_handle, &m_auth);
}

ClientFixture::~ClientFixture() {
    if (m_handle != nullptr) {
        VANTU_download_exit(&m_handle);
        VANTU_board_exit(&m_handle);
        VANTU_finalize(&m_handle);
    }
    m_front.reset();
}

void ClientFixture::Authenticate() {
    vantu_auth_info once = m_auth;
    once.periodic = 0;
    VANTU_set_auth_info(&m_handle, &once);
    ASSERT_EQ(VANTU_board_main(&m_handle), 0);
    ASSERT_EQ(VANTU_board_request(&m_handle), 0);
}

void ClientFixture::StartDownload() {
    const int file = open("chunk", O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, static_cast<off_t>(kStoreSize)), 0);
    close(file);
    std::filesystem::create_directories("update");
    vantu_update_info update;
    Copy(update.directory, "update");
    VANTU_set_update_info(&m_handle, &update);
    vantu_download_info download{
        .groupId = 0x56150544, .servicePort = 80, .lanPort = 0, .storeSizeLow = kStoreSize, .lineKind = 3, .noWait = 1};
    Copy(download.chunkPath, "chunk");
    VANTU_set_download_info(&m_handle, &download);
    ASSERT_EQ(VANTU_download_main(&m_handle), 0);
    ASSERT_EQ(VANTU_download_main(&m_handle), -3);
    ASSERT_TRUE(WaitUntil([this] { return VANTU_download_get_state(&m_handle) == 2; }));
}

bool ClientFixture::WaitForPosts(const std::string& file, int count) {
    return WaitUntil([&] { return m_front->CountPosts(file) >= count; });
}

}  // namespace test
