#include <gmock/gmock.h>

#include <future>
#include <numeric>

#include "APP/Network/Download/Downloader.h"
#include "APP/Network/Store/Contents.h"
#include "common/Clock.h"
#include "engine/File/Descriptor.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/Network/Shop/ShopSupport.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {
namespace {

using Sys::Contents;

constexpr char kCopy[] = "save/contents/news.bin";
constexpr int kPromotion = pb::FILE_PROMOTION_ANNOUNCEMENT;

class DownloadTest : public testing::Test {
protected:
    DownloadTest() {
        constexpr std::size_t kHeapSize = 64 << 20;
        qoMemoryInitSizes(kHeapSize, 0);
        EXPECT_TRUE(Sys::File::Initialize());
        MakeSaveFolders();
        Contents::UseClock(m_clock);
        m_cabinet.Start(kDriveSerial, {.downloader = m_pDownloader});
    }
    ~DownloadTest() override {
        Contents::UseClock(common::Clock::System());
        Sys::File::Finalize();
    }

    /// A second completion would throw.
    std::future<int> Download(const std::string& saveFile = kCopy) {
        const auto outcome = std::make_shared<std::promise<int>>();
        m_pDownloader->Download(
            m_server.Uri() + "/news.bin", saveFile,
            [outcome](const boost::system::error_code& error) { outcome->set_value(error.value()); });
        return outcome->get_future();
    }

    /// Lists the text "abc" under that path, to be shown during these seconds from the test clock's now.
    void List(const std::string& path, int from = -60, int until = 3600) {
        pb::FileList list;
        for (const uint32_t id : {2, 1}) {
            pb::FileList::FileInfo& file = *list.add_files();
            file.set_file_id(id);
            file.set_file_type(pb::FILE_PROMOTION_ANNOUNCEMENT);
            file.set_file_size(3);
            file.set_url(m_server.Uri() + (id == 2 ? path : "/older.bin"));
            file.set_sha1sum("\xa9\x99\x3e\x36\x47\x06\x81\x6a\xba\x3e\x25\x71\x78\x50\xc2\x6c\x9c\xd0\xd8\x9d");
            file.set_not_before(static_cast<uint32_t>(m_clock.UtcSeconds() + from));
            file.set_not_after(static_cast<uint32_t>(m_clock.UtcSeconds() + until));
        }
        Contents::create();
        Contents::replace(list);
    }

    static bool LoadAndCheck() {
        Sys::Qo::File::Descriptor copy;
        Contents::load_async(kPromotion, copy);
        return WaitUntil([&] { return !copy.IsBusy(); }) && copy.IsComplete() && Contents::is_valid(kPromotion, &copy);
    }

    /// Years away from the host's clock, so that a window read on the host's clock would never hold.
    common::ManualClock m_clock{std::chrono::sys_days{std::chrono::year{2031} / 3 / 1}};
    NetworkedCabinet m_cabinet;
    ScriptedServer m_server;
    std::shared_ptr<Sys::Net::Downloader> m_pDownloader = std::make_shared<Sys::Net::Downloader>();
};

TEST_F(DownloadTest, SavesTheBodyByteForByte) {
    std::string body(300'000, '\0');
    std::iota(body.begin(), body.end(), 0);
    m_server.Answer({.status = 200, .content = body});
    EXPECT_EQ(Download().get(), 0);
    EXPECT_EQ(ReadFile(kCopy), body);
    EXPECT_EQ(HeaderOf(m_server.Received().at(0).headers, "User-Agent"), std::string("K529 Client; ") + kDriveSerial);

    m_server.Answer({.status = 200});
    EXPECT_EQ(Download().get(), 0);
    EXPECT_EQ(std::filesystem::file_size(kCopy), 0u);
}

TEST_F(DownloadTest, AFailureIsReportedOnceAndLeavesNoFile) {
    for (const auto& [status, error] : {std::pair{404, 4}, {302, 1}, {503, 552}, {504, 522}}) {
        m_server.Answer({.status = status, .content = "page"});
        EXPECT_EQ(Download().get(), error);
    }
    m_server.Answer({.status = 200, .content = "body"});
    for (const char* name : {"/tmp/x", "save/../x", "save\\x", "save/missing/x"}) {
        EXPECT_NE(Download(name).get(), 0) << name;
    }

    m_server.Answer({.status = ScriptedServer::kNeverAnswers});
    std::future<int> cancelled = Download();
    m_pDownloader->Stop();
    EXPECT_EQ(cancelled.get(), 522);
    EXPECT_EQ(Download().get(), 1);
    EXPECT_TRUE(std::filesystem::is_empty("save/contents"));
}

TEST_F(DownloadTest, ASaveThatFailsLeavesTheEarlierCopyWhole) {
    WriteFile(kCopy, "old");
    std::filesystem::create_directory(std::string(kCopy) + ".part");
    m_server.Answer({.status = 200, .content = "new"});
    EXPECT_NE(Download().get(), 0);
    EXPECT_EQ(ReadFile(kCopy), "old");
}

TEST_F(DownloadTest, ANewListTakesThePlaceOfTheOld) {
    m_server.Answer({.status = 200, .content = "abc"});
    List("/files/news.bin");
    Contents::reload(kPromotion);
    ASSERT_TRUE(WaitUntil(LoadAndCheck));
    Contents::replace({});
    EXPECT_FALSE(LoadAndCheck()) << "the server lists no file any more";
}

TEST_F(DownloadTest, AListedFileIsFetchedAndADamagedCopyReplaced) {
    m_server.Answer({.status = 200, .content = "abc"});
    List("/files/news.bin");
    EXPECT_FALSE(LoadAndCheck());
    Contents::reload(kPromotion);
    ASSERT_TRUE(WaitUntil(LoadAndCheck));

    WriteFile(kCopy, "abd");
    EXPECT_FALSE(LoadAndCheck());
    EXPECT_TRUE(WaitUntil(LoadAndCheck));

    List("/files/news.bin", 60, 3600);
    EXPECT_FALSE(LoadAndCheck()) << "too early";
    List("/files/news.bin", -60, -1);
    EXPECT_FALSE(LoadAndCheck()) << "too late";
    List("/files/news.bin", -60, 0);
    EXPECT_TRUE(LoadAndCheck()) << "its last second";
    m_clock.Advance(std::chrono::seconds(1));
    EXPECT_FALSE(LoadAndCheck()) << "a second after its last";
}

TEST_F(DownloadTest, AHostileUrlIsNeitherFetchedNorLoaded) {
    WriteFile("data/x.lua", "abc");
    for (const char* path : {"/..%5C..%5Cdata%5Cx.lua", "/a/..", "/", "/a%00b", ""}) {
        List(path);
        EXPECT_THAT(CaptureLog([] { Contents::reload(kPromotion); }), testing::HasSubstr("path not found")) << path;
        EXPECT_FALSE(LoadAndCheck()) << path;
    }
}

}  // namespace
}  // namespace test
