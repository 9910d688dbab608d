/*
 * Runs whole-file reads and writes behind one polled call, Update, which is true once the work has
 * ended. Launch polls a new job once: a synchronous one did its work in its constructor and is
 * finished there, while an unfinished one goes to a manager that keeps it alive and polls it to
 * its end. An asynchronous reader keeps a shared place from the start of its load to its end; a
 * writer takes and returns one within a single poll. The place count and the manager pointer have
 * no lock, so everything here must stay on one thread.
 */
#include "APP/System/File/FilePack.h"

#include <string>
#include <utility>
#include <vector>

#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "engine/File/File.h"

namespace Sys::Utility {
namespace {

/// One of the places that asynchronous jobs share.
class RunningPlace {
public:
    RunningPlace() = default;
    RunningPlace(const RunningPlace&) = delete;
    ~RunningPlace() { Leave(); }

    // Also true when this job already holds its place, which is then not counted twice. A refused
    // job has to ask again at its next poll.
    bool TryTake() {
        if (!m_bTaken && s_niTaken < kPlaceCount) {
            m_bTaken = true;
            ++s_niTaken;
        }
        return m_bTaken;
    }

    // Repeated calls are harmless, which Reader::Update relies on: it calls this at each poll
    // after the end, even for a synchronous job that never took a place.
    void Leave() {
        if (std::exchange(m_bTaken, false)) {
            --s_niTaken;
        }
    }

private:
    static constexpr int kPlaceCount = 8;
    static inline int s_niTaken = 0;

    bool m_bTaken = false;
};

// Null while no job is left to poll.
std::shared_ptr<FilePackManager> g_spManager;

}  // namespace

class FilePack::impl {
public:
    explicit impl(std::string_view path) : m_path(path) {}
    virtual ~impl() = default;

    virtual bool Update() = 0;
    virtual bool IsError() const = 0;
    virtual std::span<const std::uint8_t> GetBytes() const = 0;

protected:
    // A copy, since the caller's text may be gone by the time the job gets its turn.
    const std::string m_path;
    bool m_bPending = true;  ///< Not started yet.
    RunningPlace m_place;
};

class FilePack::Reader final : public impl {
public:
    Reader(std::string_view path, Mode mode) : impl(path) {
        if (mode == Mode::Sync) {
            File::LoadSync(m_path, m_handle);
            m_bPending = false;
        }
    }
    // Waits for a load under way. The base class gives the place back after this, so the load
    // stays counted until it is over.
    ~Reader() override { File::FreeData(m_handle); }

    bool Update() override {
        if (m_bPending && m_place.TryTake()) {
            // The answer needs no test: a refused load leaves a failed handle, which HasEnded
            // takes as an end and IsError reports.
            File::Load(m_path, m_handle);
            m_bPending = false;
        }
        if (!HasEnded()) {
            return false;
        }
        m_place.Leave();
        return true;
    }

    bool IsError() const override { return HasEnded() && m_handle.result != File::Handle::kSucceeded; }

    std::span<const std::uint8_t> GetBytes() const override {
        return HasEnded() ? m_handle.GetBytes() : std::span<std::uint8_t>();
    }

private:
    // A fresh handle reads as succeeded, so without the pending test a job still waiting for a
    // place would look finished.
    bool HasEnded() const { return !m_bPending && !File::IsLoading(m_handle); }

    File::Handle m_handle;
};

/// Once it has its turn, a writer does all its work in one go.
class FilePack::Writer final : public impl {
public:
    Writer(std::string_view path, std::span<const std::uint8_t> bytes, Mode mode)
        : impl(path), m_bytes(bytes.begin(), bytes.end()) {
        if (mode == Mode::Sync) {
            Write();
        }
    }

    /// Only the process's end takes a pending writer from the manager. No turn will come then, so it does not wait.
    ~Writer() override {
        if (m_bPending && File::IsInitialized()) {
            Write();
        }
    }

    bool Update() override {
        if (m_bPending && m_place.TryTake()) {
            Write();
            m_place.Leave();
        }
        return !m_bPending;
    }

    bool IsError() const override { return m_bError; }
    std::span<const std::uint8_t> GetBytes() const override { return m_bytes; }

private:
    void Write() {
        // Cleared before the open, so that a failed attempt counts as ended too and the destructor
        // does not repeat it.
        m_bPending = false;
        const std::int32_t file =
            qoFileOpen(m_path.c_str(), QO::File::Access::Write, QO::File::Disposition::CreateAlways);
        if (file < 0) {
            m_bError = true;
            return;
        }
        const std::int64_t size = std::ssize(m_bytes);
        // Empty bytes need no write, as the open has already made an empty file. A short count is
        // an error: 60 of 100 bytes fails the job. The file is closed either way.
        const bool written = size == 0 || qoFileWrite(file, m_bytes.data(), size) == size;
        const bool closed = qoFileClose(file) >= 0;
        m_bError = !written || !closed;
    }

    const std::vector<std::uint8_t> m_bytes;
    bool m_bError = false;
};

std::shared_ptr<FilePack> FilePack::CreateReader(std::string_view path, Mode mode) {
    return Launch(std::make_unique<Reader>(path, mode));
}

std::shared_ptr<FilePack> FilePack::CreateWriter(std::string_view path, std::span<const std::uint8_t> bytes,
                                                 Mode mode) {
    return Launch(std::make_unique<Writer>(path, bytes, mode));
}

std::shared_ptr<FilePack> FilePack::Launch(std::unique_ptr<impl> job) {
    std::shared_ptr<FilePack> pack(new FilePack(std::move(job)));
    if (!pack->Update()) {
        FilePackManager::GetInstance()->Add(pack);
    }
    return pack;
}

FilePack::FilePack(std::unique_ptr<impl> job) : m_pImpl(std::move(job)) {}

// Defined here because unique_ptr can delete impl only where its type is complete.
FilePack::~FilePack() = default;

bool FilePack::Update() {
    return m_pImpl->Update();
}

bool FilePack::IsError() const {
    return m_pImpl->IsError();
}

std::span<const std::uint8_t> FilePack::GetBytes() const {
    return m_pImpl->GetBytes();
}

std::shared_ptr<FilePackManager> FilePackManager::GetInstance() {
    if (!g_spManager) {
        g_spManager = std::make_shared<FilePackManager>();
        UpdateManager::Register(g_spManager);
    }
    return g_spManager;
}

FilePackManager::FilePackManager() {
    Printf(kLogInfo, "constract FilePackManager()\n");
}

FilePackManager::~FilePackManager() {
    Printf(kLogInfo, "destract FilePackManager()\n");
}

void FilePackManager::Add(std::shared_ptr<FilePack> job) {
    if (!job->Update()) {
        m_jobs.push_back(std::move(job));
    }
}

bool FilePackManager::Update() {
    m_jobs.remove_if([](const std::shared_ptr<FilePack>& job) { return job->Update(); });
    if (!m_jobs.empty()) {
        return true;
    }
    // The next GetInstance then makes and registers a new manager.
    g_spManager.reset();
    return false;
}

}  // namespace Sys::Utility
