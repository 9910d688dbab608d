// A job that reads or writes one whole file. Main thread only.
//
// At most eight asynchronous jobs run at once; further ones start as these end. A job runs to its end even when its
// caller drops it, driven by the update manager. Failures are never thrown.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string_view>

#include "APP/System/Frame/UpdateManager.h"

namespace Sys::Utility {

class FilePack {
public:
    enum class Mode { Sync = 0, Async = 1 };

    static std::shared_ptr<FilePack> CreateReader(std::string_view path, Mode mode);

    /// Copies the bytes. The file will hold exactly them.
    static std::shared_ptr<FilePack> CreateWriter(std::string_view path, std::span<const std::uint8_t> bytes,
                                                  Mode mode);

    ~FilePack();

    /// Moves the job on; true once it has ended, well or not.
    bool Update();
    bool IsError() const;

    /// What a reader has loaded (nothing before its end), or what a writer writes.
    std::span<const std::uint8_t> GetBytes() const;
    const std::uint8_t* GetData() const { return GetBytes().data(); }
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(GetBytes().size()); }

private:
    class impl;
    class Reader;
    class Writer;

    explicit FilePack(std::unique_ptr<impl> job);
    static std::shared_ptr<FilePack> Launch(std::unique_ptr<impl> job);

    std::unique_ptr<impl> m_pImpl;
};

/// Polls the unfinished jobs once a frame. It exists only while there are any.
class FilePackManager final : public UpdateInterface {
public:
    static std::shared_ptr<FilePackManager> GetInstance();

    FilePackManager();
    ~FilePackManager() override;

    void Add(std::shared_ptr<FilePack> job);
    bool Update() override;

private:
    std::list<std::shared_ptr<FilePack>> m_jobs;
};

}  // namespace Sys::Utility
