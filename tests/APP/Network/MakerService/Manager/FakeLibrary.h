// A client library that answers what the test sets, and notes what it was asked. Any thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "APP/Network/MakerService/Manager/Library.h"
#include "tests/Support/TestSupport.h"

namespace test {

struct FakeLibraryState {
    std::mutex mutex;

    // Answers.
    int initializeResult = 0;
    int boardMainResult = 0;
    int downloadMainResult = 0;
    int authFetch = -4;  ///< What BoardGetAuthResult answers.
    Sys::Vantu::AuthResult auth;
    std::vector<int> requestResults;  ///< Of the download requests in turn; then 0.
    int engineState = 2;
    std::uint64_t partitionSize = 1 << 20;
    std::uint32_t targetVersion = 0;
    std::uint32_t latestVersion = 0;
    std::uint32_t completeVersion = 0;
    std::uint32_t currentVersion = 0;
    bool isComplete = true;
    std::map<std::uint32_t, std::pair<std::uint64_t, std::uint64_t>> sizes;  ///< Stored and total, by version.
    std::map<std::uint32_t, std::uint32_t> exports;  ///< Major to the version that its export writes.
    std::map<std::uint32_t, int> exportResults;
    int importResult = 0;
    int pathApplyResult = 0;
    int applyResult = 1;

    // What it was asked.
    std::vector<std::string> calls;
    Sys::Vantu::BoardSettings board;
    Sys::Vantu::AuthSettings authSettings;
    Sys::Vantu::DownloadSettings download;
    std::vector<std::string> imports;
    int requests = 0;
    int boardRequests = 0;
    bool finalized = false;

    void Note(const std::string& call) {
        const std::scoped_lock lock(mutex);
        calls.push_back(call);
    }

    int Count(const std::string& call) {
        const std::scoped_lock lock(mutex);
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    template <typename T>
    T Get(T FakeLibraryState::*field) {
        const std::scoped_lock lock(mutex);
        return this->*field;
    }

    template <typename T>
    void Set(T FakeLibraryState::*field, const T& value) {
        const std::scoped_lock lock(mutex);
        this->*field = value;
    }
};

class FakeLibrary final : public Sys::Vantu::Library {
public:
    explicit FakeLibrary(std::shared_ptr<FakeLibraryState> state) : m(std::move(state)) {}

    int NetGlobalInitialize(int) override { return Answer("NetGlobalInitialize", 0); }
    void NetGlobalFinalize() override { m->Note("NetGlobalFinalize"); }
    int Initialize(const Sys::Vantu::InitSettings&) override {
        return Answer("Initialize", m->Get(&FakeLibraryState::initializeResult));
    }
    void Finalize() override {
        m->Note("Finalize");
        m->Set(&FakeLibraryState::finalized, true);
    }
    int SetUpdateInfo(const Sys::Vantu::UpdateSettings&) override { return Answer("SetUpdateInfo", 0); }
    int SetDownloadInfo(const Sys::Vantu::DownloadSettings& settings) override {
        m->Set(&FakeLibraryState::download, settings);
        return Answer("SetDownloadInfo", 0);
    }
    int SetBoardInfo(const Sys::Vantu::BoardSettings& settings) override {
        m->Set(&FakeLibraryState::board, settings);
        return Answer("SetBoardInfo", 0);
    }
    int SetAuthInfo(const Sys::Vantu::AuthSettings& settings) override {
        m->Set(&FakeLibraryState::authSettings, settings);
        return Answer("SetAuthInfo", 0);
    }
    int SetClock(std::int64_t, std::int64_t, std::int64_t) override { return Answer("SetClock", 0); }

    int BoardMain() override { return Answer("BoardMain", m->Get(&FakeLibraryState::boardMainResult)); }
    int BoardRequest() override {
        const std::scoped_lock lock(m->mutex);
        ++m->boardRequests;
        return 0;
    }
    int BoardExit() override { return Answer("BoardExit", 0); }
    int BoardGetAuthResult(Sys::Vantu::AuthResult& result) override {
        const std::scoped_lock lock(m->mutex);
        if (m->authFetch == 0) {
            result = m->auth;
        }
        return m->authFetch;
    }

    int DownloadMain() override { return Answer("DownloadMain", m->Get(&FakeLibraryState::downloadMainResult)); }
    int DownloadRequest() override {
        const std::scoped_lock lock(m->mutex);
        const std::size_t index = static_cast<std::size_t>(m->requests++);
        return index < m->requestResults.size() ? m->requestResults[index] : 0;
    }
    int DownloadExit() override { return Answer("DownloadExit", 0); }
    int DownloadGetState() override { return m->Get(&FakeLibraryState::engineState); }
    void DownloadEnable(bool enable) override { m->Note(enable ? "Enable" : "Disable"); }
    void DownloadSetLan(bool allowed) override { m->Note(allowed ? "Lan" : "NoLan"); }
    void DownloadSetExternal(bool allowed) override { m->Note(allowed ? "External" : "NoExternal"); }
    void DownloadSetLanFullspeed(bool fullSpeed) override { m->Note(fullSpeed ? "LanFull" : "LanPaced"); }
    void DownloadSetExtFullspeed(bool fullSpeed) override { m->Note(fullSpeed ? "ExtFull" : "ExtPaced"); }
    bool DownloadIsComplete() override { return m->Get(&FakeLibraryState::isComplete); }
    std::uint32_t DownloadGetTargetVersion() override { return m->Get(&FakeLibraryState::targetVersion); }
    std::uint32_t DownloadGetLatestVersion() override { return m->Get(&FakeLibraryState::latestVersion); }
    std::uint32_t DownloadGetCompleteVersion() override { return m->Get(&FakeLibraryState::completeVersion); }
    std::uint32_t DownloadGetCurrentVersion() override { return m->Get(&FakeLibraryState::currentVersion); }
    std::uint64_t DownloadGetCompFileSize(std::uint32_t version) override { return Size(version).first; }
    std::uint64_t DownloadGetFileSize(std::uint32_t version) override { return Size(version).second; }
    std::uint64_t DownloadGetRemaining() override { return 0; }
    std::uint64_t DownloadGetPartitionUsed() override { return 0; }
    std::uint64_t DownloadGetPartitionSize() override { return m->Get(&FakeLibraryState::partitionSize); }
    int DownloadImport(const std::string& path, std::uint32_t, std::uint32_t) override {
        const std::scoped_lock lock(m->mutex);
        m->imports.push_back(std::filesystem::path(path).filename().string());
        return m->importResult;
    }
    int DownloadExportSingle(std::uint32_t major) override {
        m->Note("Export " + std::to_string(major));
        const std::scoped_lock lock(m->mutex);
        const auto version = m->exports.find(major);
        if (version != m->exports.end()) {
            char name[16];
            std::snprintf(name, sizeof(name), "%02u%02u.pkg", version->second >> 16, version->second & 0xFFFF);
            WriteFile(std::filesystem::path("update") / name, "package " + std::string(name));
        }
        const auto result = m->exportResults.find(major);
        return result == m->exportResults.end() ? 0 : result->second;
    }

    int UpdatePathApply(const std::string&) override {
        return Answer("UpdatePathApply", m->Get(&FakeLibraryState::pathApplyResult));
    }
    int UpdatePathClean(const std::string&) override { return Answer("UpdatePathClean", 0); }
    int UpdateApply() override { return Answer("UpdateApply", m->Get(&FakeLibraryState::applyResult)); }
    int UpdateClean() override {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("update", error)) {
            if (entry.path().extension() == ".pkg") {
                std::filesystem::remove(entry.path(), error);
            }
        }
        return Answer("UpdateClean", 0);
    }
    int UpdateDecrypt() override { return Answer("UpdateDecrypt", -1); }

private:
    int Answer(const std::string& call, int result) {
        m->Note(call);
        return result;
    }

    std::pair<std::uint64_t, std::uint64_t> Size(std::uint32_t version) {
        const std::scoped_lock lock(m->mutex);
        const auto size = m->sizes.find(version);
        return size == m->sizes.end() ? std::pair<std::uint64_t, std::uint64_t>() : size->second;
    }

    std::shared_ptr<FakeLibraryState> m;
};

}  // namespace test
