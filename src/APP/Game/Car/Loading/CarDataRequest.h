// Registers one texture file on the load-request worker. It serves one job; `reset` readies it for another.
#pragma once

#include <mutex>
#include <string>

#include "APP/System/File/LoadRequest.h"
#include "engine/Memory/Memory.h"

class CarDataRequest final : public LoadRequestExecute {
public:
    CarDataRequest() : LoadRequestExecute("CarDataRequest") {}
    ~CarDataRequest() override { reset(); }

    /// Both are ignored while a job is pending. The path starts with "sim:".
    void CallCreateFileName(const std::string& path, int firstIndex, std::uint32_t flags, int bank);
    /// Takes the file out of `file` when it accepts the job.
    void SetTextureParm(qoMemoryPtr<>& file, std::size_t size, int firstIndex, std::uint32_t flags, int bank);

    /// Once a frame: offers the job to the worker until it is taken.
    void Update();

    /// The worker has the job.
    bool isLoading() const;
    bool isDone() const;

    /// Waits for a job that the worker has.
    void reset();

    int execute() override;

private:
    struct Job {
        qoMemoryPtr<> file = {};
        std::size_t size = 0;
        std::string path = {};  ///< Without a file.
        int firstIndex = 0;
        std::uint32_t flags = 0;
        int bank = -1;
    };

    mutable std::mutex m_mutex;  ///< Guards everything, and is held throughout the job.
    Job m_job;
    bool m_bPending = false;
    bool m_bDone = false;
    bool m_bExecuting = false;
};
