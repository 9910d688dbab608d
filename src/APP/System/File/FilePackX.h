// The save pack: a job that writes, reads or removes the mirrored copies of one checksummed save file.
//
// Create a job, keep it, and test it once a frame; it moves one step in each pass of the update manager, and runs to
// its end even when it is dropped. Only one save file is open at a time. Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "APP/System/File/File.h"
#include "APP/System/Frame/UpdateManager.h"

namespace Sys::Utility {

using FileName = std::string;

class FilePackX {
public:
    enum class State {
        Failed = 0,
        Succeeded = 1,
        WriteOpen = 2,
        WriteQueue = 3,
        WriteWait = 4,
        WriteClose = 5,
        WriteDelay = 6,
        ReadLoad = 7,
        ReadWait = 8,
        ReadCheck = 9,
        RemoveStart = 10,
        RemoveWait = 11,
        WriteCheckLoad = 12,
        WriteCheckWait = 13,
    };

    /// What happened to any of the copies. A bit is never cleared.
    enum Flag : std::uint32_t {
        kOpenFailed = 0x1,
        kCloseFailed = 0x2,
        kWriteFailed = 0x4,
        kLoadFailed = 0x8,
        kRemoveFailed = 0x10,
        kCopyDamaged = 0x40,
        kCopyTooShort = 0x80,
        kCopyGood = 0x20000000,
        kCopyWritten = 0x40000000,
        kCopyLoaded = 0x80000000,
    };

    /// Writes the copies in order, pausing `delayFrames` after the first. A copy that cannot be opened is passed over,
    /// and the last one decides the outcome. But once a copy is lost to a failed write or a full disk, the job fails
    /// and leaves the remaining copies alone.
    ///
    /// It reads the copies first: the one that a reader would take now, and any that hold the same, are written last.
    /// So a save that the power cuts short leaves a reader the old body or the new one, also when an earlier cut has
    /// left one copy damaged or behind the other.
    static std::shared_ptr<FilePackX> CreateWriter(std::vector<FileName> paths, std::span<const std::uint8_t> body,
                                                   int delayFrames);

    /// Takes the first copy that is intact.
    static std::shared_ptr<FilePackX> CreateReader(std::vector<FileName> paths);

    /// Deletes every copy. A missing one counts as a failure.
    static std::shared_ptr<FilePackX> CreateRemover(std::vector<FileName> paths);

    /// The first paths of the files whose every copy a read has found damaged since the last call: their records are
    /// lost, where a missing copy only means that nothing was saved yet. Main thread only.
    static std::vector<FileName> TakeLostFiles();

    ~FilePackX();

    State GetState() const { return m_eState; }
    bool IsFinished() const { return m_eState == State::Failed || m_eState == State::Succeeded; }
    bool IsSucceeded() const { return m_eState == State::Succeeded; }
    std::uint32_t GetFlags() const { return m_uiFlags; }

    /// For a writer: whether a read from now on finds the new body, even after a power cut. It does once a copy that
    /// a reader takes ahead of every other that may hold an older body has been written and the file layer's flush
    /// after it has ended, which is often well before the job ends. Any copy whose state is not known counts as an
    /// older body.
    bool IsBodyOnDisk() const;
    /// Whether a copy that would make IsBodyOnDisk true has been written and only waits for its flush. Once the job
    /// has ended without either, a reader may find an older body however long one waits.
    bool IsBodyFlushing() const;

    /// The body that a successful read found; empty otherwise, and after ReleaseData.
    std::span<const std::uint8_t> GetBody() const;
    std::uint32_t GetBodySize() const { return static_cast<std::uint32_t>(GetBody().size()); }
    void ReleaseData();

    /// For the manager.
    void Step();

private:
    FilePackX(State firstState, std::vector<FileName> paths);
    static std::shared_ptr<FilePackX> Launch(std::shared_ptr<FilePackX> job);

    void StepWriteCheckLoad();
    void StepWriteCheckWait();
    void OrderCopiesToWrite();
    void StepWriteOpen();
    void StepWriteQueue();
    void StepWriteWait();
    void StepWriteClose();
    void StepWriteDelay();
    void StepReadLoad();
    void StepReadWait();
    void StepReadCheck();
    void StepRemoveStart();
    void StepRemoveWait();

    void MoveToNextCopy(State nextState, State endState);
    void FailReadCopy(Flag reason);
    void LeaveOperationSlot();
    const char* GetCurrentPath() const { return m_paths[m_order[m_uiCurrent]].c_str(); }
    /// The flush after which a reader finds the new body: that of the first written copy in the list's order, when no
    /// copy ahead of it may hold an older body.
    std::optional<std::uint64_t> GetBodyFlush() const;

    static std::int32_t OnWritten(std::int32_t requestId, std::int64_t result, void* job);
    static std::int32_t OnRemoved(std::int32_t requestId, std::int64_t result, void* job);

    State m_eState;
    std::vector<FileName> m_paths;
    std::size_t m_uiCurrent = 0;       ///< The copy being worked on, as the m_uiCurrent-th of m_order.
    std::vector<std::size_t> m_order;  ///< The copies by index into m_paths, in the order of the work.
    std::vector<std::optional<std::vector<std::uint8_t>>>
        m_checkedBodies;  ///< What a writer found in each intact copy.
    /// By index into m_paths: the copy may hold a body other than the one being written, which a reader would take.
    std::vector<bool> m_mayHideBody;
    /// By index into m_paths: the file layer's flush that followed the copy's writing, once it is written.
    std::vector<std::optional<std::uint64_t>> m_flushes;
    std::vector<std::uint8_t> m_image;  ///< What a writer stores: head and body.
    File::Handle m_handle;              ///< What a reader has loaded.
    std::int32_t m_niFile = -1;         ///< The copy that is open for writing.
    int m_niDelayFrames = 0;

    // The file layer's callbacks change these two on its own thread.
    std::atomic<std::uint32_t> m_uiFlags = 0;
    std::atomic<int> m_niRequestsInFlight = 0;
};

/// Steps the running save packs once a frame. It exists only while there are any.
class FilePackManager2 final : public UpdateInterface {
public:
    static std::shared_ptr<FilePackManager2> GetInstance();

    /// Runs the update manager until every save pack has ended. For shutdown, before the file service stops.
    static void FinishAll();

    FilePackManager2();
    ~FilePackManager2() override;

    void Add(std::shared_ptr<FilePackX> job);
    bool Update() override;

private:
    std::recursive_mutex m_mutex;
    std::list<std::shared_ptr<FilePackX>> m_jobs;
};

}  // namespace Sys::Utility
