// The bodies of the bookkeeping and error-log files once their checksums pass, loaded as the start-up loads them.
// The first byte picks the file, the rest is its body. The error log keeps at most its capacity, and a counter that
// the body leaves at any value neither wraps nor goes past its limit when it is counted up.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/File/File.h"
#include "APP/System/File/SavePackFormat.h"
#include "APP/System/Frame/UpdateManager.h"
#include "common/ByteWriter.h"
#include "engine/Memory/Memory.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

using namespace Sys;

// The highest value that counting up may produce; a loaded body may already hold more, which
// LoadBookKeeping allows for.
constexpr std::uint32_t kCounterLimit = 999'999'999;
constexpr auto kLoadTime = std::chrono::seconds(20);  ///< Only a hang takes longer.

using fuzz::Require;

// Packs the raw body anew, so the checksums match whatever the fuzzer made of it. Both copies get
// the same bytes, so the loaded body does not depend on which copy is read.
void WriteCopies(const std::string& folder, const std::string& name, common::ByteSpan body) {
    const common::Bytes file = Utility::MakeSavePack(body);
    for (const char* copy : {"00", "01"}) {
        const std::filesystem::path path = "save/" + folder + copy + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the whole file is written
        // before a loader opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
}

// Tests the condition before each frame, so one that already holds costs no frame. The condition
// may itself do work: LoadBookKeeping passes the Load call, which is thus repeated once a frame
// until it returns true.
template <class Condition>
void RunFramesUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + kLoadTime;
    while (!condition()) {
        Require(std::chrono::steady_clock::now() < end);
        Utility::UpdateManager::Update();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void LoadErrorLog() {
    ErrorLog::Manager& log = *ErrorLog::Manager::Initialize();
    log.Load();
    RunFramesUntil([&] { return log.IsLoaded(); });
    // Both lists are checked although an input writes only one file; the other may still be on
    // disk from an earlier input.
    for (const ErrorLog::Lists list : {ErrorLog::kDisp, ErrorLog::kSend}) {
        Require(log.GetCount(list) <= ErrorLog::Manager::kCapacity);
        // The capacity is the first index past the last possible entry, and reading there must
        // give an entry numbered 0.
        Require(log.GetEntry(ErrorLog::Manager::kCapacity, list).number == 0);
    }
    ErrorLog::Manager::Finalize();
}

void LoadBookKeeping(BookKeep::Kind kind, common::ManualClock& clock) {
    BookKeep::Manager& books = *BookKeep::Manager::Initialize(false, clock);
    books.OpenFiles();
    RunFramesUntil([&] { return books.Load(); });
    for (int16_t id = 0; id < BookKeep::Manager::GetItemCount(kind); ++id) {
        const BookKeep::Item item = books.GetItem(kind, id);
        if (item.GetType() != BookKeep::ItemType::Counter) {
            continue;
        }
        const std::uint32_t before = item.GetCount(BookKeep::kTotal);
        books.CountUp(kind, id, false);
        const std::uint32_t after = item.GetCount(BookKeep::kTotal);
        // From 999,999,999 the count must stay put. From 0xFFFFFFFF it may stay or drop to
        // 999,999,999, but a wrap to 0 fails, being neither at least the old value nor the limit.
        // Below the limit an unchanged count passes too, so this does not prove that anything was
        // counted.
        Require(after <= std::max(before, kCounterLimit) && (after >= before || after == kCounterLimit));
    }
    BookKeep::Manager::Finalize();
}

common::Bytes Seed(std::uint8_t file, common::ByteSpan body) {
    common::ByteWriter seed;
    seed.Write(file);
    seed.WriteBytes(body);
    return seed.Take();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr std::size_t kHeapSize = 64 << 20;
    qoMemoryInitSizes(kHeapSize, 0);
    Require(File::Initialize());

    const ErrorLogRecord errors[] = {{303, 1'700'000'000}, {4, 0}, {0xFFFFFFFF, 0xFFFFFFFF}};
    // One value sits at the limit and one at the top of the 32-bit range, the two starting points
    // where counting up could go wrong.
    const BookKeepRecord counters[] = {{.type = BookKeep::ItemType::Counter,
                                        .kind = BookKeep::kDriveOpeCoin,
                                        .id = 0,
                                        .values = {{{kCounterLimit, 0}, {0xFFFFFFFF, 0}}}}};
    fuzz::WriteSeeds(*argc, *argv,
                     {Seed(0, common::ByteSpan(reinterpret_cast<const std::uint8_t*>(errors), sizeof errors)),
                      Seed(1 + BookKeep::kDriveOpeCoin,
                           common::ByteSpan(reinterpret_cast<const std::uint8_t*>(counters), sizeof counters))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One byte picks the file and at least one must remain, so the body is never empty.
    if (size < 2) {
        return 0;
    }
    static common::ManualClock clock;
    const common::ByteSpan body(data + 1, size - 1);
    // Remainder 0 is the error log and remainder n is bookkeeping kind n - 1, which is why the
    // counter seed starts with 1 + its kind. For the error log the top bit of the same byte then
    // picks the list, so byte 0 writes the display list.
    const std::uint8_t file = data[0] % (1 + BookKeep::kKindCount);
    if (file == 0) {
        WriteCopies("errorlog", data[0] & 0x80 ? "error_log_send.bin" : "error_log_disp.bin", body);
        LoadErrorLog();
    } else {
        const auto kind = static_cast<BookKeep::Kind>(file - 1);
        WriteCopies("bookkeep", BookKeep::GetKindDesc(kind).fileName, body);
        LoadBookKeeping(kind, clock);
    }
    return 0;
}
