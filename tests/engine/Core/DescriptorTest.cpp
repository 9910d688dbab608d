/*
 * Tests the asynchronous loading and saving of whole files through Descriptor, on a mounted folder
 * of the file system. Results come back through a handler, which Handler and Await turn into a
 * future to wait on. The library's log is collected as well, both to check the order of steps and
 * as a hook: g_onLog runs in the middle of a transfer, which lets a test cause a failure at an
 * exact point.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "engine/Core/Print.h"
#include "engine/File/Descriptor.h"
#include "engine/File/FileSystem.h"
#include "tests/engine/Core/FileFixture.h"

namespace {

using namespace QO::File;
using Sys::Qo::File::Descriptor;

// Global because the log sink is a lambda without captures and cannot reach the fixture.
std::vector<std::string> g_log;
std::function<void(const std::string&)> g_onLog;

class Descriptors : public FileFixture {
protected:
    /// The error's message and the size.
    using Outcome = std::pair<std::string, std::uint32_t>;

    Descriptors() {
        g_log.clear();
        g_onLog = [](const std::string&) {};
        qoSetLogSink([](qoLogLevel, const char* format, std::va_list arguments) {
            char line[256];
            std::vsnprintf(line, sizeof(line), format, arguments);
            g_onLog(g_log.emplace_back(line));
        });
    }
    // Runs before m_descriptor is destroyed, so what that still logs does not reach the globals.
    ~Descriptors() override { qoSetLogSink(nullptr); }

    // Each call replaces the future, so Await has to follow before the next one. The promise is
    // shared because the lambda could not be copied otherwise. If the handler is dropped without a
    // call, Await throws and does not hang.
    Descriptor::Handler Handler() {
        auto promise = std::make_shared<std::promise<Outcome>>();
        m_outcome = promise->get_future();
        return [promise](const boost::system::error_code& error, std::uint32_t size) {
            EXPECT_STREQ(error.category().name(), "File");
            promise->set_value({error.message(), size});
        };
    }
    Outcome Await() { return m_outcome.get(); }

    Descriptor m_descriptor;

private:
    std::future<Outcome> m_outcome;
};

TEST_F(Descriptors, SavesAndLoadsInChunks) {
    const std::span<std::uint8_t> buffer = m_descriptor.Allocate(0x18001);
    std::iota(buffer.begin(), buffer.end(), 1);
    // The pattern repeats every 256 bytes and would end in 1; 77 makes the last byte, alone past
    // 0x18000, easy to tell apart.
    buffer.back() = 77;
    m_descriptor.Save("sim:a", Handler());
    EXPECT_EQ(Await(), Outcome("SUCCEEDED", 0x18001));
    EXPECT_THAT(g_log, testing::ElementsAre(" file: save: start, sim:a\n", " file: save: end, sim:a (98305)\n",
                                            " file: closed, sim:a\n"));

    Descriptor loader;
    loader.Load("sim:a");
    ASSERT_TRUE(test::WaitUntil([&] { return !loader.IsBusy(); }));
    EXPECT_TRUE(loader.IsComplete());
    const std::span<std::uint8_t> loaded = loader.Buffer();
    // Holding the owner keeps the loaded span valid after Reset.
    const std::shared_ptr<void> owner = loader.Owner();
    loader.Reset();
    EXPECT_TRUE(loader.IsEmpty());
    EXPECT_TRUE(std::ranges::equal(loaded, buffer));
}

TEST_F(Descriptors, EmptyMissingAndOversizedFiles) {
    test::WriteFile("root/empty", "");
    test::WriteFile("root/large", std::string(2 << 20, 'x'));
    m_descriptor.Load("sim:empty", Handler());
    EXPECT_EQ(Await(), Outcome("SUCCEEDED", 0));
    // Even an empty file has a buffer that can be read, with a zero after its contents.
    EXPECT_EQ(*m_descriptor.Buffer().data(), 0);

    m_descriptor.Save("sim:new", Handler());
    EXPECT_EQ(Await(), Outcome("INVALID_ARGUMENT", 0));
    // The save is refused only after the file has been created, so an empty one remains.
    EXPECT_TRUE(std::filesystem::is_empty("root/new"));
    m_descriptor.Load("sim:large", Handler());
    EXPECT_EQ(Await(), Outcome("ALLOC_MEMORY_FAILED", 0));
    m_descriptor.Load("sim:missing", Handler());
    EXPECT_EQ(Await(), Outcome("NO_SUCH_FILE", 0));
    EXPECT_TRUE(m_descriptor.IsFailed());

    m_descriptor.Reset();
    EXPECT_FALSE(m_descriptor.IsFailed());
    // Unmounting succeeds only with no file open, so this shows that the failed transfers closed
    // theirs too.
    EXPECT_EQ(qoFileUnmount("sim:"), 0) << "a file was left open";
}

TEST_F(Descriptors, ABusyOneCannotBeDisturbedButMayBeDestroyed) {
    auto descriptor = std::make_unique<Descriptor>();
    const std::span<std::uint8_t> buffer = descriptor->Allocate(3);
    std::ranges::fill(buffer, 's');
    // Keeps the save pending, so that the calls below surely meet a busy descriptor. Reset then
    // does nothing, Allocate returns the old buffer, and Load calls its handler at once with the
    // refusal.
    HoldRequests();
    descriptor->Save("sim:a", Handler());
    descriptor->Reset();
    EXPECT_EQ(descriptor->Allocate(9).data(), buffer.data());
    int refusal = 0;
    descriptor->Load("sim:b", [&](const boost::system::error_code& error, std::uint32_t) { refusal = error.value(); });
    EXPECT_EQ(refusal, INVALID_OPERATION);

    // The handler still gets its answer, FATAL, and the three bytes are written, so the buffer
    // outlives the descriptor.
    descriptor.reset();
    ResumeRequests();
    EXPECT_EQ(Await(), Outcome("FATAL", 0));
    EXPECT_EQ(test::ReadFile("root/a"), "sss");
}

TEST_F(Descriptors, ClosesDirectlyWhenTheQueueIsFull) {
    test::WriteFile("root/a", "abc");
    // Fills the queue between the end of the load and the close, until a command is no longer
    // accepted. The close then finds no room and is done directly, and the load still succeeds.
    g_onLog = [](const std::string& line) {
        while (line.starts_with(" file: load: end") && qoFileDeviceCommandAsync("sim:", nullptr, nullptr) > 0) {
        }
    };
    m_descriptor.Load("sim:a", Handler());
    EXPECT_EQ(Await(), Outcome("SUCCEEDED", 3));
    EXPECT_THAT(g_log, testing::Contains(" file: do_close(): TOO_MANY_REQUEST, sim:a\n"));
    // The commands that filled the queue may still be running, so the unmount is tried until it
    // succeeds.
    EXPECT_TRUE(test::WaitUntil([] { return qoFileUnmount("sim:") == 0; }));
}

TEST_F(Descriptors, ASaveWhoseCloseFailsHasFailed) {
    // Closes the host file behind the library's back once the data is written, so that its own
    // close fails. The outcome is then an error, although the size says that the byte was saved.
    g_onLog = [](const std::string& line) {
        if (line.starts_with(" file: save: end")) {
            OpenFile* file = FileSystem::Instance().files.FindIf([](const OpenFile&) { return true; });
            close(std::exchange(file->hostFile, -1));
        }
    };
    m_descriptor.Allocate(1);
    m_descriptor.Save("sim:a", Handler());
    EXPECT_EQ(Await(), Outcome("SYSTEM", 1));
    EXPECT_THAT(g_log, testing::Contains(" file: on_close(): SYSTEM, sim:a\n"));
}

}  // namespace
