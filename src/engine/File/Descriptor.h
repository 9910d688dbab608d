// Loads a whole file into memory, or saves a buffer as a whole file, without blocking the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/File/FileCategory.h"
#include "engine/File/FileTypes.h"

namespace Sys::Qo::File {

/// Poll IsBusy, or give a handler. Once it is no longer busy the file is closed and all results are final.
class Descriptor {
public:
    /// Runs on the file request thread, or at once on the caller's when the operation cannot start. The error's
    /// category is FileCategory, and the size is that of Buffer().
    using Handler = std::function<void(const boost::system::error_code& error, std::uint32_t size)>;

    /// The values of State() that are not a failure's negative QO::File::Code.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kLoading = 1;
    static constexpr std::int32_t kSaving = 2;

    Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    /// A running operation goes on to its end, and its handler then gets FATAL.
    virtual ~Descriptor();

    /// While the descriptor is busy, both are refused: the handler gets INVALID_OPERATION.
    void Load(const std::string& path, Handler handler = {});
    /// Replaces the file by the buffer that Allocate returned. An empty buffer is an INVALID_ARGUMENT, though the file
    /// has then been created empty.
    void Save(const std::string& path, Handler handler = {});

    /// Replaces the buffer by one from the main heap; empty, with the state ALLOC_MEMORY_FAILED, when there is no room.
    /// While the descriptor is busy it only returns the current buffer.
    std::span<std::uint8_t> Allocate(std::uint32_t size);
    /// Drops the buffer and forgets a failure. Does nothing while the descriptor is busy.
    void Reset();

    std::span<std::uint8_t> Buffer() const;
    /// A copy keeps the buffer alive when the descriptor is reused or gone.
    std::shared_ptr<void> Owner() const;

    std::int32_t State() const;
    bool IsBusy() const { return State() > kIdle; }
    bool IsFailed() const { return State() < kIdle; }
    bool IsEmpty() const { return Buffer().empty(); }
    /// Whether every byte of the file was loaded, or every byte of the buffer saved.
    bool IsComplete() const;

private:
    struct Shared;
    class Operation;

    void Start(std::int32_t state, const std::string& path, Handler handler);

    const std::shared_ptr<Shared> m_pShared;  ///< A running operation is its second owner.
};

}  // namespace Sys::Qo::File
