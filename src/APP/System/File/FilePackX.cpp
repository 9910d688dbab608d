/*
 * Writes, reads or removes the copies of one save as a state machine that a manager moves on by
 * one step per update. A writer with several copies first loads them all, so that those holding
 * what a reader would get now are overwritten last; it then opens, writes, closes and flushes one
 * copy after another. A reader tries the copies in the list's order until one passes its check.
 * Loads and open files share a single slot among all jobs. Completion callbacks set failure flags
 * and lower a request count, which the wait states and the destructor watch.
 */
#include "APP/System/File/FilePackX.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "APP/System/File/SavePackFormat.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Sleep.h"
#include "engine/File/File.h"

namespace Sys::Utility {
namespace {

/// The job whose file is open or loading; the others wait for it.
const FilePackX* g_pOperationSlot = nullptr;

// Null when no job is left, which is what FinishAll waits for.
std::shared_ptr<FilePackManager2> g_spManager;

std::vector<FileName> g_lostFiles;  ///< Since the last TakeLostFiles.

// Codes that call for patience, not failure: the write steps stay in their state on them and try
// again at the next step.
bool IsFileLayerBusy(std::int32_t code) {
    return code == QO::File::TOO_MANY_OPEN_FILE || code == QO::File::TOO_MANY_REQUEST;
}

// The system's error counts only together with the SYSTEM code. A used-up quota is treated like a
// full disk.
bool IsDiskFull(std::int32_t code) {
    const int error = qoFileGetLastSystemError();
    return code == QO::File::SYSTEM && (error == ENOSPC || error == EDQUOT);
}

}  // namespace

std::shared_ptr<FilePackX> FilePackX::CreateWriter(std::vector<FileName> paths, std::span<const std::uint8_t> body,
                                                   int delayFrames) {
    // A single copy has no order to choose, so its check is skipped and m_mayHideBody stays empty.
    // The count must be read before the paths are moved away.
    const State first = paths.size() > 1 ? State::WriteCheckLoad : State::WriteOpen;
    std::shared_ptr<FilePackX> job(new FilePackX(first, std::move(paths)));
    job->m_image = MakeSavePack(body);
    job->m_niDelayFrames = delayFrames;
    return Launch(std::move(job));
}

std::shared_ptr<FilePackX> FilePackX::CreateReader(std::vector<FileName> paths) {
    return Launch(std::shared_ptr<FilePackX>(new FilePackX(State::ReadLoad, std::move(paths))));
}

std::shared_ptr<FilePackX> FilePackX::CreateRemover(std::vector<FileName> paths) {
    return Launch(std::shared_ptr<FilePackX>(new FilePackX(State::RemoveStart, std::move(paths))));
}

// Only queues the job; its first step comes with a later update of the manager.
std::shared_ptr<FilePackX> FilePackX::Launch(std::shared_ptr<FilePackX> job) {
    FilePackManager2::GetInstance()->Add(job);
    return job;
}

// An empty list fails at once, so the steps can rely on a first path. Members are initialised in
// the order of their declaration, so m_eState has to come before m_paths: it reads the list before
// the move empties it.
FilePackX::FilePackX(State firstState, std::vector<FileName> paths)
    : m_eState(paths.empty() ? State::Failed : firstState), m_paths(std::move(paths)) {
    for (std::size_t copy = 0; copy < m_paths.size(); ++copy) {
        m_order.push_back(copy);
    }
    m_flushes.resize(m_paths.size());
}

FilePackX::~FilePackX() {
    // The requests hold a pointer to this job, and a write also reads m_image, so neither may go
    // before the callbacks have run. Once the file layer is down, the wait ends.
    while (m_niRequestsInFlight > 0 && File::IsInitialized()) {
        VXL::Yield();
    }
    ReleaseData();
    LeaveOperationSlot();
}

bool FilePackX::IsBodyOnDisk() const {
    const std::optional<std::uint64_t> flush = GetBodyFlush();
    return flush && File::HasSynced(*flush);
}

bool FilePackX::IsBodyFlushing() const {
    const std::optional<std::uint64_t> flush = GetBodyFlush();
    return flush && !File::HasSynced(*flush);
}

// Finds the flush that covers the copy a reader would take, or nothing while an older body may
// still come first. Say copy 0 holds an old body and copy 1 is written first with flush 5: the
// walk stops at copy 0 and answers nothing. After copy 0 is written with flush 6, it answers 6.
std::optional<std::uint64_t> FilePackX::GetBodyFlush() const {
    // A reader takes the first intact copy in the list's order.
    for (std::size_t copy = 0; copy < m_flushes.size(); ++copy) {
        if (m_flushes[copy]) {
            // A later copy's flush cannot end before an earlier one's.
            return m_flushes[copy];
        }
        // The size test covers a writer that made no check, and one whose checks have not come
        // this far.
        if (copy < m_mayHideBody.size() && m_mayHideBody[copy]) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Empty for writers and removers, which never set kCopyGood, and for a reader whose data has been
// released.
std::span<const std::uint8_t> FilePackX::GetBody() const {
    if (!(m_uiFlags & kCopyGood) || m_handle.data == nullptr) {
        return {};
    }
    return m_handle.GetBytes().subspan(sizeof(SavePackHead));
}

void FilePackX::ReleaseData() {
    File::FreeData(m_handle);
}

void FilePackX::Step() {
    switch (m_eState) {
    case State::WriteCheckLoad:
        return StepWriteCheckLoad();
    case State::WriteCheckWait:
        return StepWriteCheckWait();
    case State::WriteOpen:
        return StepWriteOpen();
    case State::WriteQueue:
        return StepWriteQueue();
    case State::WriteWait:
        return StepWriteWait();
    case State::WriteClose:
        return StepWriteClose();
    case State::WriteDelay:
        return StepWriteDelay();
    case State::ReadLoad:
        return StepReadLoad();
    case State::ReadWait:
        return StepReadWait();
    case State::ReadCheck:
        return StepReadCheck();
    case State::RemoveStart:
        return StepRemoveStart();
    case State::RemoveWait:
        return StepRemoveWait();
    case State::Failed:
    case State::Succeeded:
        // An end state still takes one more step, which empties the path list.
        return m_paths.clear();
    }
}

void FilePackX::StepWriteCheckLoad() {
    if (g_pOperationSlot != nullptr) {
        return;
    }
    if (File::Load(GetCurrentPath(), m_handle)) {
        g_pOperationSlot = this;
        m_eState = State::WriteCheckWait;
        return;
    }
    // The load was refused, so nothing is known of this copy and it must count as one that may
    // hide the new body. Both lists get one entry per copy, in the list's order, because they are
    // indexed by copy later.
    m_checkedBodies.emplace_back();
    m_mayHideBody.push_back(true);
    MoveToNextCopy(State::WriteCheckLoad, State::WriteOpen);
}

void FilePackX::StepWriteCheckWait() {
    if (File::IsLoading(m_handle)) {
        return;
    }
    LeaveOperationSlot();
    const bool isIntact =
        m_handle.result == File::Handle::kSucceeded && CheckSavePack(m_handle.GetBytes()) == SavePackVerdict::Good;
    if (isIntact) {
        const std::span<const std::uint8_t> body = m_handle.GetBytes().subspan(sizeof(SavePackHead));
        m_checkedBodies.emplace_back(std::vector<std::uint8_t>(body.begin(), body.end()));
        // An intact copy that already equals the new body hides nothing. Only the bodies are
        // compared, without their heads.
        m_mayHideBody.push_back(!std::ranges::equal(body, std::span(m_image).subspan(sizeof(SavePackHead))));
    } else {
        m_checkedBodies.emplace_back();
        // A reader passes over a damaged, missing or empty copy; one that could not be read may yet be intact.
        const std::int32_t result = m_handle.result;
        const bool isMissing = result == QO::File::NO_SUCH_FILE || result == QO::File::NO_FILE_ENTRY;
        m_mayHideBody.push_back(result != File::Handle::kSucceeded && !isMissing);
    }
    // The body was copied above because the next copy's load uses the same handle.
    ReleaseData();
    MoveToNextCopy(State::WriteCheckLoad, State::WriteOpen);
}

/// Those copies that differ from the one that a reader would take go first; the list's order stands otherwise.
void FilePackX::OrderCopiesToWrite() {
    // The body a reader would get now is that of the first intact copy. With bodies A, B, A the
    // order becomes 1, 0, 2, so both copies of A stand until B has been replaced. With no intact
    // copy, the list's order is kept.
    const auto current =
        std::find_if(m_checkedBodies.begin(), m_checkedBodies.end(), [](const auto& body) { return body.has_value(); });
    std::vector<std::size_t> behind;
    std::vector<std::size_t> holdingCurrent;
    for (std::size_t copy = 0; copy < m_paths.size(); ++copy) {
        const bool holds = current != m_checkedBodies.end() && m_checkedBodies[copy] == *current;
        (holds ? holdingCurrent : behind).push_back(copy);
    }
    m_order = std::move(behind);
    m_order.insert(m_order.end(), holdingCurrent.begin(), holdingCurrent.end());
    // Emptying the list keeps StepWriteOpen from sorting again at each later copy. The index has
    // run past the end during the checks and must restart.
    m_checkedBodies.clear();
    m_uiCurrent = 0;
}

void FilePackX::StepWriteOpen() {
    if (!m_checkedBodies.empty()) {
        OrderCopiesToWrite();
    }
    if (g_pOperationSlot != nullptr) {
        return;
    }
    m_niFile = qoFileOpen(GetCurrentPath(), QO::File::Access::Write, QO::File::Disposition::CreateAlways);
    if (m_niFile >= 0) {
        g_pOperationSlot = this;
        m_eState = State::WriteQueue;
    } else if (IsDiskFull(m_niFile)) {
        // The open has deleted this copy, and would do the same to the next.
        m_uiFlags |= kOpenFailed;
        m_eState = State::Failed;
    } else if (!IsFileLayerBusy(m_niFile)) {
        // One copy that cannot be opened does not stop the others. The end state follows the last
        // copy: if that one fails to open, the job ends as Failed even when kCopyWritten is set.
        m_uiFlags |= kOpenFailed;
        MoveToNextCopy(State::WriteOpen, State::Failed);
    }
}

void FilePackX::StepWriteQueue() {
    // Counted before the call, since the callback may run before the call returns; a refused
    // request is taken back below.
    ++m_niRequestsInFlight;
    const std::int32_t request = qoFileWriteAsync(m_niFile, m_image.data(), std::ssize(m_image), OnWritten, this);
    if (request >= 0) {
        m_eState = State::WriteWait;
        return;
    }
    --m_niRequestsInFlight;
    if (!IsFileLayerBusy(request)) {
        m_uiFlags |= kWriteFailed;
        // The file is open and the slot is held, so a failed write still has to pass through the
        // close.
        m_eState = State::WriteClose;
    }
}

void FilePackX::StepWriteWait() {
    if (m_niRequestsInFlight == 0) {
        m_eState = State::WriteClose;
    }
}

void FilePackX::StepWriteClose() {
    const std::int32_t code = qoFileClose(m_niFile);
    if (IsFileLayerBusy(code)) {
        // The slot is kept, as the file is still open.
        return;
    }
    LeaveOperationSlot();
    if (code < 0) {
        m_uiFlags |= kCloseFailed;
    }
    if (m_uiFlags & (kWriteFailed | kCloseFailed)) {
        // Ends the whole job, so that the copies not yet reached keep their old content.
        m_eState = State::Failed;
        return;
    }
    m_uiFlags |= kCopyWritten;
    // Stored under the copy's place in the list, not its turn: with the order 1, 0, 2 the first
    // flush goes to entry 1.
    m_flushes[m_order[m_uiCurrent]] = File::RequestSync();
    m_eState = State::WriteDelay;
}

void FilePackX::StepWriteDelay() {
    // The count is never refilled, so the pause follows only the first written copy. With 2
    // frames, two steps count down and the third moves on. Other jobs may use the slot meanwhile.
    if (m_niDelayFrames > 0) {
        --m_niDelayFrames;
    } else {
        MoveToNextCopy(State::WriteOpen, State::Succeeded);
    }
}

void FilePackX::StepReadLoad() {
    if (g_pOperationSlot != nullptr) {
        return;
    }
    if (File::Load(GetCurrentPath(), m_handle)) {
        g_pOperationSlot = this;
        m_eState = State::ReadWait;
    } else {
        FailReadCopy(kLoadFailed);
    }
}

void FilePackX::StepReadWait() {
    if (File::IsLoading(m_handle)) {
        return;
    }
    // The slot guards only the load; the check in the next step works on memory.
    LeaveOperationSlot();
    if (m_handle.result == File::Handle::kSucceeded) {
        m_uiFlags |= kCopyLoaded;
        m_eState = State::ReadCheck;
    } else {
        FailReadCopy(kLoadFailed);
    }
}

void FilePackX::StepReadCheck() {
    const SavePackVerdict verdict = CheckSavePack(m_handle.GetBytes());
    if (verdict == SavePackVerdict::Good) {
        m_uiFlags |= kCopyGood;
        m_eState = State::Succeeded;
        return;
    }
    const bool tooShort = verdict == SavePackVerdict::TooShort;
    // Logged before FailReadCopy, which moves on to the next path.
    Printf(kLogError, "FilePackX: %s is %s\n", GetCurrentPath(), tooShort ? "too short" : "damaged");
    FailReadCopy(tooShort ? kCopyTooShort : kCopyDamaged);
}

void FilePackX::StepRemoveStart() {
    // All deletions are asked for in one step, without the slot. A refused request is not tried
    // again, but the rest still go out.
    for (const FileName& path : m_paths) {
        ++m_niRequestsInFlight;
        if (qoFileDeleteAsync(path.c_str(), OnRemoved, this) < 0) {
            --m_niRequestsInFlight;
            m_uiFlags |= kRemoveFailed;
        }
    }
    m_eState = State::RemoveWait;
}

void FilePackX::StepRemoveWait() {
    if (m_niRequestsInFlight == 0) {
        m_eState = m_uiFlags & kRemoveFailed ? State::Failed : State::Succeeded;
    }
}

void FilePackX::MoveToNextCopy(State nextState, State endState) {
    ++m_uiCurrent;
    m_eState = m_uiCurrent < m_paths.size() ? nextState : endState;
}

// Tries the next copy, or ends the job. Flags add up over the copies, so a file is reported as
// lost only if every copy was loaded and none was good. Two damaged copies and a missing one are
// not a loss here, because kLoadFailed is set.
void FilePackX::FailReadCopy(Flag reason) {
    m_uiFlags |= reason;
    ReleaseData();
    MoveToNextCopy(State::ReadLoad, State::Failed);
    const bool wereAllThere = (m_uiFlags & kLoadFailed) == 0;
    if (m_eState == State::Failed && wereAllThere) {
        Printf(kLogError, "FilePackX: every copy of %s is damaged\n", m_paths.front().c_str());
        g_lostFiles.push_back(m_paths.front());
    }
}

// Hands the list over and empties it. A file that was lost twice since the last call is in it
// twice.
std::vector<FileName> FilePackX::TakeLostFiles() {
    return std::exchange(g_lostFiles, {});
}

void FilePackX::LeaveOperationSlot() {
    // The destructor calls this for any job, so one that is merely waiting must not free another's
    // slot.
    if (g_pOperationSlot == this) {
        g_pOperationSlot = nullptr;
    }
}

std::int32_t FilePackX::OnWritten(std::int32_t, std::int64_t result, void* job) {
    FilePackX& self = *static_cast<FilePackX*>(job);
    // A short write counts as a failure, as does a negative code.
    if (result != std::ssize(self.m_image)) {
        self.m_uiFlags |= kWriteFailed;
    }
    // This must come last: at zero the destructor stops waiting and the job may be gone. The flag
    // is set before it so that a step that sees zero also sees the failure.
    --self.m_niRequestsInFlight;
    return QO::File::kFinish;
}

std::int32_t FilePackX::OnRemoved(std::int32_t, std::int64_t result, void* job) {
    FilePackX& self = *static_cast<FilePackX*>(job);
    if (result < 0) {
        self.m_uiFlags |= kRemoveFailed;
    }
    --self.m_niRequestsInFlight;
    return QO::File::kFinish;
}

std::shared_ptr<FilePackManager2> FilePackManager2::GetInstance() {
    if (!g_spManager) {
        g_spManager = std::make_shared<FilePackManager2>();
        UpdateManager::Register(g_spManager);
    }
    return g_spManager;
}

void FilePackManager2::FinishAll() {
    UpdateManager::RunUntil([] { return !g_spManager; });
}

FilePackManager2::FilePackManager2() {
    Printf(kLogInfo, "constract FilePackManager2()\n");
}

FilePackManager2::~FilePackManager2() {
    Printf(kLogInfo, "destract FilePackManager2()\n");
}

void FilePackManager2::Add(std::shared_ptr<FilePackX> job) {
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
}

bool FilePackManager2::Update() {
    const std::lock_guard lock(m_mutex);
    // Finished jobs go first, so one that ends during the steps below stays until the next update.
    // Steps run in the order of adding, and a job further down can take a slot freed in the same
    // pass.
    m_jobs.remove_if([](const std::shared_ptr<FilePackX>& job) { return job->IsFinished(); });
    for (const std::shared_ptr<FilePackX>& job : m_jobs) {
        job->Step();
    }
    if (!m_jobs.empty()) {
        return true;
    }
    // This ends FinishAll's wait and makes the next GetInstance create a new manager.
    g_spManager.reset();
    return false;
}

}  // namespace Sys::Utility
