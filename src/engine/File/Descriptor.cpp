/*
 * Runs whole-file loads and saves as chains of asynchronous requests behind a small descriptor
 * object. Start marks the shared state busy and creates an Operation, which opens the file, moves
 * it in chunks, closes it and publishes the outcome in Finish. Descriptor and Operation meet only
 * in Shared, under its mutex, and a positive state there bars a second operation and any change of
 * the buffer. Errors travel as negative codes that replace the state, so one number tells both
 * what is running and how it ended.
 */
#include "engine/File/Descriptor.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/Core/Print.h"
#include "engine/File/File.h"
#include "engine/File/FileSystem.h"
#include "engine/Memory/Memory.h"

namespace Sys::Qo::File {

using namespace QO::File;

namespace {

constexpr const char* kModule = "file";
constexpr std::uint32_t kChunkSize = 0x8000;
constexpr std::size_t kBufferAlignment = 16;

// The two counters swap roles. In a load, size climbs towards progress; in a save, progress climbs
// towards size. Equal counters mean that everything was moved. Copying the struct shares the
// buffer, not its bytes.
struct Contents {
    std::shared_ptr<std::uint8_t> owner;
    std::uint32_t size = 0;      ///< Bytes loaded so far, or bytes to save.
    std::uint32_t progress = 0;  ///< The size of the file being loaded, or bytes saved so far.

    std::span<std::uint8_t> Bytes() const { return {owner.get(), size}; }
};

/// At least one byte, the first of them 0, so that an empty file reads as an empty text. Null when there is no room.
std::shared_ptr<std::uint8_t> AllocateBuffer(std::uint32_t size) {
    auto* data = static_cast<std::uint8_t*>(qoMemoryAlloc(qoMemoryKind::Main, kBufferAlignment, std::max(size, 1u)));
    if (data == nullptr) {
        return nullptr;
    }
    data[0] = 0;
    return {data, qoMemoryDeleter()};
}

void Report(const Descriptor::Handler& handler, std::int32_t code, std::uint32_t size) {
    if (handler) {
        handler(boost::system::error_code(code, Error::detail::FileCategory::Instance()), size);
    }
}

}  // namespace

// Owned jointly by the descriptor and a running operation, so it outlasts whichever goes first.
// The mutex guards the other fields and is released before a handler runs, since it is not
// recursive and the handler may call the descriptor.
struct Descriptor::Shared {
    std::mutex mutex;
    std::int32_t state = kIdle;
    Contents contents;
    bool abandoned = false;  ///< The descriptor has been destroyed.
};

/// One load or save: a chain of requests, each queued by the completion of the one before. It works on its own copy of
/// the contents, hands them to the descriptor in one piece when the file is closed, and then deletes itself.
class Descriptor::Operation {
public:
    // The caller holds the shared mutex, because state and contents are read here. They are read
    // through m_pShared, as the parameter has been moved from by then.
    Operation(std::shared_ptr<Shared> shared, const std::string& path, Handler handler)
        : m_pShared(std::move(shared)),
          m_path(path),
          m_handler(std::move(handler)),
          m_state(m_pShared->state),
          m_contents(m_pShared->contents) {}

    void Open() {
        Access access = Access::Read;
        Disposition disposition = Disposition::OpenExisting;
        if (m_state == kLoading) {
            qoLog(qoLogLevel::Information, " %s: load: start, %s\n", kModule, m_path.c_str());
        } else {
            qoLog(qoLogLevel::Information, " %s: save: start, %s\n", kModule, m_path.c_str());
            access = Access::Write;
            disposition = Disposition::CreateAlways;
        }
        // Once the request is queued, the request thread may run the whole chain and delete this
        // object, so no member is touched after a successful call. A refused request gets no
        // completion, and on_open then runs on the caller's thread.
        const std::int32_t id =
            qoFileOpenAsync(m_path.c_str(), access, disposition, kDefaultPriority, 0, Call<&Operation::on_open>, this);
        if (id < 0) {
            on_open(id);
        }
    }

private:
    // Adapts a member function to the plain callback that requests take; the last argument is the
    // `this` given with the request. The step may delete the operation, so nothing uses it
    // afterwards.
    template <void (Operation::*Step)(std::int64_t)>
    static std::int32_t Call(std::int32_t, std::int64_t result, void* operation) {
        (static_cast<Operation*>(operation)->*Step)(result);
        return kFinish;
    }

    void CloseIfRefused(std::int32_t requestId) {
        // A refused request never calls back, so the chain would stop here with the descriptor
        // busy for good.
        if (requestId < 0) {
            do_close(requestId);
        }
    }

    void on_open(std::int64_t result) {
        if (result < 0) {
            // There is no file to close yet. The contents are still those the descriptor had, so a
            // failed open keeps its buffer.
            m_state = static_cast<std::int32_t>(result);
            Finish();
            return;
        }
        m_file = static_cast<std::int32_t>(result);
        if (m_state == kLoading) {
            CloseIfRefused(qoFileGetSizeAsync(m_file, Call<&Operation::on_size>, this));
        } else {
            m_contents.progress = 0;
            WriteChunk();
        }
    }

    void on_size(std::int64_t fileSize) {
        // Drops only the operation's share of the old buffer. The descriptor goes on showing that
        // buffer until Finish replaces it, even if the load fails from here on.
        m_contents = {};
        // The counters have 32 bits, so a larger file is refused before its size is narrowed.
        if (fileSize < 0 || fileSize > UINT32_MAX) {
            do_close(fileSize < 0 ? fileSize : std::int64_t{ALLOC_MEMORY_FAILED});
            return;
        }
        m_contents.progress = static_cast<std::uint32_t>(fileSize);
        m_contents.owner = AllocateBuffer(m_contents.progress);
        if (m_contents.owner == nullptr) {
            do_close(ALLOC_MEMORY_FAILED);
        } else if (fileSize == 0) {
            qoLog(qoLogLevel::Warning, " %s: %s(): file_size=0, %s\n", kModule, __func__, m_path.c_str());
            do_close(SUCCEEDED);
        } else if (const std::int32_t result = qoFileSetReadUnit(m_file, kChunkSize); result < 0) {
            do_close(result);
        } else {
            ReadChunk();
        }
    }

    void ReadChunk() {
        // The last chunk is whatever remains: 70000 bytes are read as 32768, 32768 and 4464.
        const std::uint32_t size = std::min(m_contents.progress - m_contents.size, kChunkSize);
        std::uint8_t* chunk = m_contents.owner.get() + m_contents.size;
        CloseIfRefused(qoFileReadAsync(m_file, chunk, size, Call<&Operation::on_read>, this));
    }

    void on_read(std::int64_t count) {
        if (count < 0) {
            do_close(count);
            return;
        }
        m_contents.size += static_cast<std::uint32_t>(count);
        // A read may return fewer bytes than asked, so the next one continues from the bytes that
        // arrived. A count of 0 means the file ended early: the load still succeeds, but size
        // stays below progress and IsComplete answers false.
        if (count > 0 && m_contents.size < m_contents.progress) {
            ReadChunk();
            return;
        }
        qoLog(qoLogLevel::Information, " %s: load: end, %s (%d)\n", kModule, m_path.c_str(), m_contents.size);
        do_close(SUCCEEDED);
    }

    void WriteChunk() {
        const std::uint32_t size = std::min(m_contents.size - m_contents.progress, kChunkSize);
        const std::uint8_t* chunk = m_contents.owner.get() + m_contents.progress;
        CloseIfRefused(qoFileWriteAsync(m_file, chunk, size, Call<&Operation::on_write>, this));
    }

    /// A write request moves all of its bytes or fails.
    void on_write(std::int64_t count) {
        if (count < 0) {
            do_close(count);
            return;
        }
        m_contents.progress += static_cast<std::uint32_t>(count);
        if (m_contents.progress < m_contents.size) {
            WriteChunk();
            return;
        }
        qoLog(qoLogLevel::Information, " %s: save: end, %s (%d)\n", kModule, m_path.c_str(), m_contents.progress);
        do_close(SUCCEEDED);
    }

    void do_close(std::int64_t outcome) {
        // Only a failure replaces the state; otherwise it still says loading or saving, which
        // on_close needs.
        if (outcome < 0) {
            m_state = static_cast<std::int32_t>(outcome);
        }
        if (const std::int32_t id = qoFileCloseAsync(m_file, Call<&Operation::on_close>, this); id < 0) {
            // This is the request thread, where the synchronous close would wait for itself.
            LogFailure(__func__, id);
            on_close(FileSystem::Instance().Close(m_file));
        }
    }

    void on_close(std::int64_t result) {
        if (result < 0) {
            LogFailure(__func__, result);
            // What was loaded is whole all the same, but what was saved may not have reached the disk.
            if (m_state == kSaving) {
                m_state = static_cast<std::int32_t>(result);
            }
        }
        qoLog(qoLogLevel::Information, " %s: closed, %s\n", kModule, m_path.c_str());
        Finish();
    }

    void LogFailure(const char* step, std::int64_t code) const {
        qoLog(qoLogLevel::Error, " %s: %s(): %s, %s\n", kModule, step, qoFileGetErrorName(code), m_path.c_str());
    }

    void Finish() {
        // Frees the operation on return, after the handler has run, because the handler is a
        // member.
        const std::unique_ptr<Operation> self(this);
        // Loading (1) and saving (2) both become idle (0), while a negative code stays as it is.
        const std::int32_t outcome = std::min(m_state, kIdle);
        const std::uint32_t size = m_contents.size;

        std::unique_lock lock(m_pShared->mutex);
        m_pShared->contents = std::move(m_contents);
        m_pShared->state = outcome;
        const bool abandoned = m_pShared->abandoned;
        // Unlocked before the report, so that the handler can read the result or start the next
        // operation on the same descriptor.
        lock.unlock();

        Report(m_handler, abandoned ? FATAL : outcome, abandoned ? 0 : size);
    }

    const std::shared_ptr<Shared> m_pShared;
    const std::string m_path;
    const Handler m_handler;
    std::int32_t m_state;  ///< Loading or saving, until something fails.
    Contents m_contents;
    std::int32_t m_file = -1;
};

Descriptor::Descriptor() : m_pShared(std::make_shared<Shared>()) {}

Descriptor::~Descriptor() {
    const std::scoped_lock lock(m_pShared->mutex);
    // Tells a running operation to report FATAL. It keeps its own share of the buffer, so clearing
    // the contents here does not pull memory from under a request.
    m_pShared->abandoned = true;
    m_pShared->contents = {};
}

void Descriptor::Load(const std::string& path, Handler handler) {
    Start(kLoading, path, std::move(handler));
}

void Descriptor::Save(const std::string& path, Handler handler) {
    Start(kSaving, path, std::move(handler));
}

void Descriptor::Start(std::int32_t state, const std::string& path, Handler handler) {
    std::unique_lock lock(m_pShared->mutex);
    // Only a busy state refuses; after a failure, which is negative, a new operation may start.
    if (m_pShared->state > kIdle) {
        lock.unlock();
        Report(handler, INVALID_OPERATION, 0);
        return;
    }
    m_pShared->state = state;
    auto* operation = new Operation(m_pShared, path, std::move(handler));
    // Open can fail at once and reach Finish on this thread, which takes the same mutex.
    lock.unlock();
    operation->Open();
}

std::span<std::uint8_t> Descriptor::Allocate(std::uint32_t size) {
    const std::scoped_lock lock(m_pShared->mutex);
    Contents& contents = m_pShared->contents;
    if (m_pShared->state <= kIdle) {
        // Lets go of the old buffer first, so that its memory can serve the new one. It is
        // therefore lost even when the allocation fails.
        contents.owner.reset();
        contents.owner = AllocateBuffer(size);
        contents.size = contents.owner != nullptr ? size : 0;
        if (contents.owner == nullptr) {
            m_pShared->state = ALLOC_MEMORY_FAILED;
        }
    }
    return contents.Bytes();
}

void Descriptor::Reset() {
    const std::scoped_lock lock(m_pShared->mutex);
    if (m_pShared->state <= kIdle) {
        m_pShared->state = kIdle;
        m_pShared->contents = {};
    }
}

// The span owns nothing: it holds until the buffer is replaced or dropped, unless a copy of
// Owner() is kept.
std::span<std::uint8_t> Descriptor::Buffer() const {
    const std::scoped_lock lock(m_pShared->mutex);
    return m_pShared->contents.Bytes();
}

std::shared_ptr<void> Descriptor::Owner() const {
    const std::scoped_lock lock(m_pShared->mutex);
    return m_pShared->contents.owner;
}

std::int32_t Descriptor::State() const {
    const std::scoped_lock lock(m_pShared->mutex);
    return m_pShared->state;
}

bool Descriptor::IsComplete() const {
    const std::scoped_lock lock(m_pShared->mutex);
    // The counters are compared as well because an idle state alone also follows a load cut short,
    // such as 40000 bytes out of 70000.
    return m_pShared->state <= kIdle && m_pShared->contents.size == m_pShared->contents.progress;
}

}  // namespace Sys::Qo::File
