#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "rig/MakerService/UpdateFileServer.h"
#include "tests/APP/Network/MakerService/Client/ClientFixture.h"

namespace test {
namespace {

using rig::FrontServer;
using rig::UpdateFileServer;
using namespace std::chrono_literals;

constexpr std::uint32_t kChunk = 65536;
const kovra::Version kV1 = kovra::MakeVersion(1, 0);
const kovra::Version kV2 = kovra::MakeVersion(2, 3);

std::string MakeImage(std::size_t size, std::uint8_t seed) {
    std::string image(size, '\0');
    std::uint32_t value = seed;
    for (char& byte : image) {
        value = value * 1103515245 + 12345;
        byte = static_cast<char>(value >> 16);
    }
    return image;
}

class DownloadPartTest : public ClientFixture {
protected:
    DownloadPartTest() {
        m_offers = {m_files.Publish(kV1, common::AsBytes(m_image1), kChunk),
                    m_files.Publish(kV2, common::AsBytes(m_image2), kChunk)};
    }

    /// Authenticated, with the engine started and allowed to use the file server.
    void Prepare() {
        Authenticate();
        StartDownload();
        VANTU_download_set_external(&m_handle, 1);
        VANTU_download_set_ext_fullspeed(&m_handle, 1);
    }

    std::vector<rig::FrontPost> PostsOf(const std::string& file) {
        std::vector<rig::FrontPost> posts = m_front->GetPosts();
        std::erase_if(posts, [&file](const rig::FrontPost& post) { return post.file != file; });
        return posts;
    }

    const std::string m_image1 = MakeImage(3 * kChunk + 100, 1);
    const std::string m_image2 = MakeImage(2 * kChunk, 2);
    UpdateFileServer m_files{"cabinet:secret"};
    std::vector<rig::OfferedVersion> m_offers;
};

}  // namespace

TEST_F(DownloadPartTest, DownloadsTheOfferedVersionsAndExportsThemAsPackages) {
    m_front->Offer(m_offers);
    Prepare();
    EXPECT_EQ(VANTU_download_get_latest_version(&m_handle), 0u);
    ASSERT_EQ(VANTU_download_request(&m_handle), 0);
    EXPECT_EQ(VANTU_download_get_latest_version(&m_handle), kV2);

    const rig::FrontPost check = PostsOf("updatacheck.do").at(0);
    EXPECT_EQ(check.form.at("serialNum"), kSerial) << "in plain text here";
    EXPECT_EQ(check.form.at("countryCd"), "JPN");
    EXPECT_EQ(check.form.at("placeId"), "JPN00001") << "the service's, from the authentication";

    ASSERT_TRUE(WaitUntil([this] { return VANTU_download_is_complete(&m_handle) == 1; }));
    EXPECT_EQ(VANTU_download_get_complete_version(&m_handle), kV2);
    EXPECT_EQ(VANTU_download_get_file_size(&m_handle, kV1), m_image1.size());
    EXPECT_EQ(VANTU_download_get_comp_file_size(&m_handle, kV1), m_image1.size());
    EXPECT_EQ(VANTU_download_find_version(&m_handle, 2), kV2);
    EXPECT_EQ(VANTU_download_get_partition_size(&m_handle), kStoreSize);
    EXPECT_EQ(VANTU_download_get_remaining(&m_handle), 0u);
    EXPECT_FALSE(m_files.GetAsked().empty());
    for (const UpdateFileServer::Asked& asked : m_files.GetAsked()) {
        EXPECT_TRUE(asked.isAuthorized) << asked.path;
    }

    // A completion is reported, naming the version with its size.
    const auto isReported = [this](const std::string& version, std::size_t size) {
        return std::ranges::any_of(PostsOf("downloadstate.do"), [&](const rig::FrontPost& post) {
            return post.form.at("updateVer") == version && post.form.at("fileSize") == std::to_string(size) &&
                   post.form.at("compFileSize") == std::to_string(size) && post.form.at("placeId") == "JPN00001";
        });
    };
    EXPECT_TRUE(WaitUntil([&] { return isReported("ABCD0JPN02.03", m_image2.size()); }));

    ASSERT_EQ(VANTU_download_export_all(&m_handle, 2), 0);
    EXPECT_EQ(ReadFile("update/0100.pkg"), m_image1);
    EXPECT_EQ(ReadFile("update/0203.pkg"), m_image2);
    EXPECT_EQ(VANTU_download_export_all(&m_handle, 0), kovra::kFailure);
    EXPECT_EQ(VANTU_download_export_all(&m_handle, 3), kovra::kFailure);

    EXPECT_EQ(VANTU_update_apply(&m_handle), 1);
    EXPECT_TRUE(std::filesystem::exists("update/UPDATE"));
    EXPECT_EQ(VANTU_update_apply(&m_handle), -2);
    EXPECT_EQ(VANTU_update_clean(&m_handle), 0);
    EXPECT_FALSE(std::filesystem::exists("update/UPDATE"));
    EXPECT_FALSE(std::filesystem::exists("update/0100.pkg"));

    EXPECT_EQ(VANTU_download_exit(&m_handle), 0);
    EXPECT_EQ(VANTU_download_exit(&m_handle), -3);
    EXPECT_EQ(VANTU_download_get_state(&m_handle), 0);
    EXPECT_EQ(VANTU_download_request(&m_handle), -3);
}

TEST_F(DownloadPartTest, ACorruptChunkIsReportedAsAnError) {
    UpdateFileServer::Faults faults;
    faults.corruptAt = kChunk + 5;
    m_files.SetFaults(UpdateFileServer::ImagePath(kV1), faults);
    m_front->Offer({m_offers[0]});
    Prepare();
    ASSERT_EQ(VANTU_download_request(&m_handle), 0);
    ASSERT_TRUE(WaitForPosts("downloaderror.do", 1));
    const rig::FrontPost error = PostsOf("downloaderror.do").at(0);
    EXPECT_EQ(error.form.at("errCd"), "902");
    EXPECT_EQ(error.form.at("errMessage"), "Divided Updata CRC Check Error");
    EXPECT_EQ(error.form.at("updateVer"), "ABCD0JPN01.00");
    ASSERT_TRUE(WaitUntil([this] { return VANTU_download_is_complete(&m_handle) == 1; }));
    EXPECT_EQ(VANTU_download_export_single(&m_handle, 1), 0);
    EXPECT_EQ(ReadFile("update/0100.pkg"), m_image1);
}

TEST_F(DownloadPartTest, AnOfferOfNothingSendsNoStateReport) {
    Prepare();
    EXPECT_EQ(VANTU_download_request(&m_handle), 2);
    // The state report runs in the next pass and finds nothing to name.
    EXPECT_EQ(VANTU_board_request(&m_handle), 0);
    EXPECT_EQ(m_front->CountPosts("downloadstate.do"), 0);

    m_front->SetAnswer("updatacheck.do", FrontServer::Answer::Unavailable);
    EXPECT_EQ(VANTU_download_request(&m_handle), -2);
    m_front->SetAnswer("updatacheck.do", FrontServer::Answer::Refuse);
    EXPECT_EQ(VANTU_download_request(&m_handle), -1);
}

TEST_F(DownloadPartTest, StoppingDuringAPacedTransferReturnsPromptly) {
    // A front server that has the engine wait a minute between two pieces of 4096 bytes.
    m_front = std::make_unique<FrontServer>(
        m_authority,
        rig::FrontServerSettings{
            .directory = m_scratch.Path() / "paced", .serialKeyOrder = kKeyOrder, .comSize = 4096, .comTime = 60000});
    m_front->Start();
    m_auth.httpsPort = m_front->GetPort();
    VANTU_set_auth_info(&m_handle, &m_auth);
    m_front->Offer({m_offers[0]});
    Authenticate();
    StartDownload();
    Context().enginePauseSecond = 1s;
    VANTU_download_set_external(&m_handle, 1);
    ASSERT_EQ(VANTU_download_request(&m_handle), 0);
    ASSERT_TRUE(WaitUntil([this] { return m_files.CountServedBytes(UpdateFileServer::ImagePath(kV1)) > 0; }));

    EXPECT_LT(VANTU_download_get_comp_file_size(&m_handle, kV1), m_image1.size());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VANTU_download_exit(&m_handle), 0);
    EXPECT_EQ(VANTU_board_exit(&m_handle), 0);
    EXPECT_EQ(VANTU_finalize(&m_handle), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "not a minute's pause";
}

TEST(UpdateDirectoryTest, MarksAndCleans) {
    ScratchDirectory scratch;
    EXPECT_EQ(VANTU_update_path_apply("missing"), -1);
    EXPECT_EQ(VANTU_update_path_clean("missing"), -1);
    std::filesystem::create_directories("update/0200.pkg");
    WriteFile("update/note.txt", "keep");
    EXPECT_EQ(VANTU_update_path_apply("update"), 0) << "a folder is no package";
    WriteFile("update/0105.PKG", "package");
    WriteFile("update/0106.pkd", "data");
    EXPECT_EQ(VANTU_update_path_apply("update"), 1);
    EXPECT_EQ(ReadFile("update/UPDATE"), "");
    EXPECT_EQ(VANTU_update_path_apply("update"), -2);
    EXPECT_EQ(VANTU_update_path_clean("update"), 0);
    EXPECT_FALSE(std::filesystem::exists("update/UPDATE"));
    EXPECT_FALSE(std::filesystem::exists("update/0105.PKG"));
    EXPECT_FALSE(std::filesystem::exists("update/0106.pkd"));
    EXPECT_TRUE(std::filesystem::is_directory("update/0200.pkg"));
    EXPECT_EQ(ReadFile("update/note.txt"), "keep");
}

TEST(ClientDecryptTest, IsNotAvailable) {
    vantu_handle handle = nullptr;
    ASSERT_EQ(VANTU_initialize(&handle, nullptr), 0);
    EXPECT_EQ(VANTU_update_decrypt(&handle), -1);
    EXPECT_EQ(VANTU_download_get_state(&handle), 0);
    EXPECT_EQ(VANTU_download_is_complete(&handle), 0);
    VANTU_finalize(&handle);
}

}  // namespace test
