#include <cstring>
#include <mutex>

#include "APP/Network/MakerService/engine/Base/Coding.h"
#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/EngineState.h"
#include "APP/Network/MakerService/engine/Store/ChunkLists.h"
#include "rig/MakerService/UpdateFileServer.h"
#include "tests/APP/Network/MakerService/StoreFixture.h"

namespace test {
namespace {

using namespace kovra;
using rig::UpdateFileServer;
using namespace std::chrono_literals;
using testing::Contains;
using testing::Field;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr std::uint32_t kChunk = 8192;
constexpr std::uint64_t kImageStart = 262144 + 4096;  ///< After the headers and a table of one page.
constexpr int kCodeInternal = 900;
constexpr int kCodeCheckCrc = 901;
constexpr int kCodeChunkCrc = 902;
constexpr int kCodeHttp = 904;
constexpr const char* kCredentials = "cabinet:secret-word";
const Version kV1 = MakeVersion(1, 0);

struct Message {
    Version version;
    std::string text;
    int code;
};

class DownloadTest : public StoreFixture {
protected:
    DownloadTest() {
        m_server.Put("/check", Text(WriteCheckFile(m_records)));
        m_server.Put("/image", Text(m_image));
    }

    ~DownloadTest() override { m_engine.reset(); }

    static std::string Text(common::ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

    vantu_version_entry Entry(Version version, const std::string& name, common::ByteSpan image) {
        const common::Bytes check = WriteCheckFile(CutImage(image, kChunk));
        m_server.Put("/" + name + ".chk", Text(check));
        m_server.Put("/" + name + ".img", Text(image));
        return {version,
                Crc32Update(check),
                check.size(),
                image.size(),
                m_server.Url("/" + name + ".chk"),
                m_server.Url("/" + name + ".img")};
    }

    vantu_version_entry Entry() {
        const common::Bytes check = WriteCheckFile(m_records);
        return {kV1, Crc32Update(check), check.size(), m_image.size(), m_server.Url("/check"), m_server.Url("/image")};
    }

    /// A cabinet that may use the file server, and no other cabinet.
    void Start(std::span<const vantu_version_entry> list) {
        m_engine = std::make_unique<KovraEngine>();
        KovraParams params;
        params.groupId = kMagic;
        params.extPort = 80;
        params.imagePathPattern = "image%02d%02d.bin";
        params.store = {.storePath = kDevice, .size = kCapacity};
        params.onMessage = [this](Version version, const std::string& text, int code) {
            const std::scoped_lock lock(m_mutex);
            m_messages.push_back({version, text, code});
        };
        params.codeCheckCrc = kCodeCheckCrc;
        params.codeChunkCrc = kCodeChunkCrc;
        params.codeHttp = kCodeHttp;
        params.codeInternal = kCodeInternal;
        params.internalMessages = true;
        params.pauseSecond = 1ms;
        KovraStart(*m_engine, params);
        ASSERT_TRUE(WaitUntil([this] { return KovraIsRunning(*m_engine); }));
        KovraSetExtAllowed(*m_engine, true);
        KovraSetServerInfo(*m_engine, vantu_download_param{.credentials = kCredentials});
        KovraSetVersionList(*m_engine, list);
    }

    void Stop() { m_engine.reset(); }

    [[nodiscard]] bool WaitForDownload() {
        return WaitUntil([this] { return KovraIsDownloadDone(*m_engine); }, 30s);
    }

    std::vector<Message> Messages() {
        const std::scoped_lock lock(m_mutex);
        return m_messages;
    }

    /// What the store holds of that version, read back through an export.
    std::string Exported(std::uint32_t major) {
        if (KovraExportVersion(*m_engine, major) != kOk) {
            return {};
        }
        return ReadFile(MakeImagePath("image%02d%02d.bin", KovraFindVersion(*m_engine, major)));
    }

    const common::Bytes m_image = MakeImage(5 * kChunk + 1234, 3);
    const std::vector<ChunkRecord> m_records = CutImage(m_image, kChunk);
    UpdateFileServer m_server{kCredentials};
    std::unique_ptr<KovraEngine> m_engine;
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

TEST(ImagePath, PutsInTheMajorAndMinorAndNothingElse) {
    EXPECT_EQ(MakeImagePath("image%02d%02d.bin", MakeVersion(1, 10)), "image0110.bin");
    EXPECT_EQ(MakeImagePath("./update/%s%n_%02d.%02d.pkg", MakeVersion(12, 3)), "./update/%s%n_12.03.pkg");
}

TEST_F(DownloadTest, FetchesTheCheckFileAndTheImageWithTheCredentials) {
    const std::array list = {Entry()};
    Start(list);
    ASSERT_TRUE(WaitForDownload());
    EXPECT_EQ(Exported(1), Text(m_image));

    const std::vector<UpdateFileServer::Asked> asked = m_server.GetAsked();
    ASSERT_FALSE(asked.empty());
    for (const UpdateFileServer::Asked& request : asked) {
        EXPECT_TRUE(request.isAuthorized) << request.path;
    }
    EXPECT_EQ(asked.front().path, "/check");
    EXPECT_EQ(DeviceLength(), kCapacity);
    for (const Message& message : Messages()) {
        EXPECT_THAT(message.text, Not(HasSubstr("secret"))) << message.code;
        EXPECT_THAT(message.text, Not(HasSubstr(Base64Encode(kCredentials)))) << message.code;
    }
}

TEST_F(DownloadTest, AStopCancelsTheDownloadAndEndsTheLanServer) {
    const std::array list = {Entry()};
    Start(list);
    const KovraEngine::State& state = *m_engine->state;
    EXPECT_EQ(state.engineState.load(), EngineState::Running);
    EXPECT_EQ(state.downloadState.load(), DownloadState::Running);
    EXPECT_EQ(state.lanServerState.load(), LanServerState::Running);

    KovraRequestStop(*m_engine);
    EXPECT_EQ(KovraGetTargetVersion(*m_engine), 0u) << "nothing is reached once a stop is asked for";
    ASSERT_TRUE(WaitUntil([this] { return KovraIsStopped(*m_engine); }));
    EXPECT_EQ(state.engineState.load(), EngineState::Stopped);
    EXPECT_EQ(state.downloadState.load(), DownloadState::Cancelled);
    EXPECT_EQ(state.lanServerState.load(), LanServerState::Ended);
    EXPECT_FALSE(KovraIsRunning(*m_engine));
}

TEST_F(DownloadTest, TheReportTellsOfTheStoreAndTheJobUntilTheEngineIsDead) {
    const std::array list = {Entry()};
    Start(list);
    ASSERT_TRUE(WaitForDownload());
    std::array<char, 8192> buffer{};
    const auto report = [&buffer, this] { return std::string(buffer.data(), KovraFormatStatus(*m_engine, buffer, 0)); };
    const std::string alive = report();
    EXPECT_THAT(alive, StartsWith("HOST "));
    EXPECT_THAT(alive, HasSubstr(" alive exec0.0 ID"));
    EXPECT_THAT(alive, HasSubstr("\n ReqMaj1 Latest1.0 100.00% MaxComp1.0 Comp Last0 CnkInf"));
    EXPECT_THAT(alive, HasSubstr(" buf0\n Part "));
    EXPECT_THAT(alive, HasSubstr(Format(" ver1.0 %zu/%zu avail%zu chunk%zu", m_image.size(), m_image.size(),
                                        m_image.size(), m_records.size())));
    EXPECT_THAT(alive, HasSubstr("LAN DL SERVER port0 bz0 fullspd0\n"));

    EXPECT_EQ(KovraFormatStatus(*m_engine, std::span(buffer).first(10), 0), 10u) << "cut short";
    EXPECT_EQ(std::strlen(buffer.data()), 9u);

    KovraRequestStop(*m_engine);
    ASSERT_TRUE(WaitUntil([this] { return KovraIsStopped(*m_engine); }));
    const std::string dead = report();
    EXPECT_THAT(dead, HasSubstr(" dead exec0.0 ID"));
    EXPECT_THAT(dead, HasSubstr("\n ReqMaj0 Latest0.0 0.00% MaxComp0.0 Last0 buf0\n"));
    EXPECT_THAT(dead, HasSubstr(" --\n"));
}

TEST_F(DownloadTest, AfterAnInterruptionFetchesOnlyWhatIsMissing) {
    // The reply ends inside the third chunk; the server then refuses until the cabinet is switched off.
    m_server.SetFaults("/image", {.cutAfter = 2 * kChunk + 1000, .refusesAfterCut = true});
    const std::array list = {Entry()};
    Start(list);
    ASSERT_TRUE(WaitUntil([this] { return KovraGetVersionStored(*m_engine, kV1) == 2 * kChunk; }));
    ASSERT_TRUE(WaitUntil([this] { return m_server.CountServedBytes("/image") > m_image.size(); }));
    Stop();
    EXPECT_THAT(Messages(), Contains(Field(&Message::code, kCodeHttp)));

    // Meanwhile a header copy and the first chunk have been damaged.
    WriteDevice(100, "damage");
    WriteDevice(kImageStart + 100, "damage");
    m_server.SetFaults("/image", {});
    m_server.ClearAsked();
    Start(list);
    ASSERT_TRUE(WaitForDownload());
    EXPECT_EQ(Exported(1), Text(m_image));
    EXPECT_EQ(m_server.CountServedBytes("/check"), 0u);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> asked;
    for (const UpdateFileServer::Asked& request : m_server.GetAsked()) {
        asked.emplace_back(request.first, request.last);
    }
    EXPECT_EQ(asked, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, kChunk - 1},
                                                                           {2 * kChunk, m_image.size() - 1}}));
}

TEST_F(DownloadTest, TakesWhatAShortReplyBringsAndAsksForTheRest) {
    m_server.SetFaults("/image", {.cutAfter = 3 * kChunk + 10});
    const std::array list = {Entry()};
    Start(list);
    ASSERT_TRUE(WaitForDownload());
    EXPECT_EQ(Exported(1), Text(m_image));
    std::vector<std::uint64_t> firsts;
    for (const UpdateFileServer::Asked& request : m_server.GetAsked()) {
        if (request.path == "/image") {
            firsts.push_back(request.first);
        }
    }
    // The part of the fourth chunk that came is kept.
    EXPECT_EQ(firsts, (std::vector<std::uint64_t>{0, 3 * kChunk + 10}));
}

TEST_F(DownloadTest, FetchesACorruptedChunkAgainAndReportsIt) {
    m_server.SetFaults("/image", {.corruptAt = 3 * kChunk + 7});
    const std::array list = {Entry()};
    Start(list);
    ASSERT_TRUE(WaitForDownload());
    EXPECT_EQ(Exported(1), Text(m_image));
    EXPECT_THAT(Messages(),
                Contains(AllOf(Field(&Message::code, kCodeChunkCrc), Field(&Message::text, m_server.Url("/image")))));
    std::vector<std::uint64_t> firsts;
    for (const UpdateFileServer::Asked& request : m_server.GetAsked()) {
        if (request.path == "/image") {
            firsts.push_back(request.first);
        }
    }
    EXPECT_EQ(firsts, (std::vector<std::uint64_t>{0, 3 * kChunk}));
}

TEST_F(DownloadTest, TakesAnImageFileThatLiesReadyUpToItsFirstBadChunk) {
    struct Case {
        const char* name;
        std::string file;
        std::uint64_t firstAsked;  ///< Of the image on the server.
    };
    std::string damaged = Text(m_image);
    damaged[2 * kChunk + 5] ^= 1;
    const Case cases[] = {
        {"whole", Text(m_image), UINT64_MAX},
        {"damaged", damaged, 2 * kChunk},
        {"too short", Text(m_image).substr(1), 0},
    };
    for (const Case& c : cases) {
        MakeDevice(kCapacity);
        WriteFile(MakeImagePath("image%02d%02d.bin", kV1), c.file);
        m_server.ClearAsked();
        const std::array list = {Entry()};
        Start(list);
        ASSERT_TRUE(WaitForDownload()) << c.name;
        std::uint64_t firstAsked = UINT64_MAX;
        for (const UpdateFileServer::Asked& request : m_server.GetAsked()) {
            firstAsked = request.path == "/image" ? std::min(firstAsked, request.first) : firstAsked;
        }
        EXPECT_EQ(firstAsked, c.firstAsked) << c.name;
        EXPECT_EQ(Exported(1), Text(m_image)) << c.name;
        Stop();
    }
}

TEST_F(DownloadTest, RefusesACheckFileThatDoesNotMatchItsCrc) {
    m_server.Put("/check", Text(WriteCheckFile(CutImage(MakeImage(m_image.size(), 9), kChunk))));
    const std::array list = {Entry()};
    Start(list);
    ASSERT_TRUE(WaitUntil([this] { return m_server.CountServedBytes("/check") >= 3 * Entry().checkSize; }));
    EXPECT_THAT(Messages(), Contains(Field(&Message::code, kCodeCheckCrc)));
    EXPECT_EQ(m_server.CountServedBytes("/image"), 0u);
    EXPECT_EQ(KovraGetVersionStored(*m_engine, kV1), 0u);
}

TEST_F(DownloadTest, WritesNothingBeyondTheStoreWhateverTheListAnnounces) {
    const common::Bytes small = MakeImage(2 * kChunk, 5);
    vantu_version_entry huge = Entry(MakeVersion(2, 0), "huge", MakeImage(kChunk, 6));
    huge.imageSize = std::uint64_t{1} << 40;
    huge.checkSize = 16 + 4 * 16384;
    vantu_version_entry absurd = Entry(MakeVersion(3, 0), "absurd", MakeImage(kChunk, 7));
    absurd.checkSize = std::uint64_t{1} << 40;
    const std::array list = {Entry(kV1, "small", small), huge, absurd};
    Start(list);
    ASSERT_TRUE(WaitUntil([this] { return KovraFindVersion(*m_engine, 2) == MakeVersion(2, 0); }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(KovraFindVersion(*m_engine, 3), 0u);

    // Without the absurd entry the small image comes, and the huge one is never fetched.
    KovraSetVersionList(*m_engine, std::span(list).first(2));
    ASSERT_TRUE(WaitUntil([this] { return KovraIsVersionComplete(*m_engine, kV1); }));
    EXPECT_EQ(Exported(1), Text(small));
    EXPECT_FALSE(KovraIsDownloadDone(*m_engine));
    Stop();
    EXPECT_EQ(DeviceLength(), kCapacity);
    for (const UpdateFileServer::Asked& request : m_server.GetAsked()) {
        EXPECT_THAT(request.path, HasSubstr("small"));
    }
}

TEST_F(DownloadTest, ARefusedPasswordIsNotTriedAgain) {
    m_server.SetFaults("/check", {.refusals = 1, .refusal = 401});
    const std::array list = {Entry()};
    Start(list);
    ASSERT_TRUE(WaitUntil([this] { return !KovraGetExtKeyAvail(*m_engine); }));
    EXPECT_THAT(Messages(), Contains(AllOf(Field(&Message::code, 401), Field(&Message::text, m_server.Url("/check")))));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m_server.GetAsked().size(), 1u);

    KovraSetServerInfo(*m_engine, vantu_download_param{.credentials = kCredentials});
    ASSERT_TRUE(WaitForDownload());
}

TEST_F(DownloadTest, FetchesNothingButPlainHttp) {
    vantu_version_entry entry = Entry();
    for (std::string* url : {&entry.checkUrl, &entry.imageUrl}) {
        url->replace(0, 4, "https");
    }
    const std::array list = {entry};
    Start(list);
    ASSERT_TRUE(WaitUntil([this] {
        const std::vector<Message> messages = Messages();
        return std::ranges::any_of(messages, [](const Message& m) { return m.text.find("bad uri") != m.text.npos; });
    }));
    EXPECT_TRUE(m_server.GetAsked().empty());
    EXPECT_EQ(KovraGetVersionStored(*m_engine, kV1), 0u);
}

}  // namespace
}  // namespace test
