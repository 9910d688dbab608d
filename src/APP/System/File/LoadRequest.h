// The one background loader for work that must not stall the frame. It carries one command at a time, on a worker
// with a GL context of its own, so that the work may create textures and buffers. Driven from the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "APP/System/Thread/RequestPool.h"

/// An object with a loading step. It must stay alive until the service is idle again.
class LoadRequestExecute {
public:
    explicit LoadRequestExecute(const char* name = "Unknown") : m_pName(name) {}
    virtual ~LoadRequestExecute() = default;

    /// Runs on the worker, with its GL context current. The result is not used.
    virtual int execute() = 0;

    const char* GetName() const { return m_pName; }

private:
    const char* m_pName;
};

enum class LoadCommand {
    None = 0,

    // The course loader's steps.
    BankSet = 1,
    StageBankSet = 2,
    EntrySkydome = 3,
    EntryModels = 4,
    SeqEntryModels = 5,
    SeqReleaseModels = 6,
    StageBankRelease = 7,

    Execute = 8,
    CreateContext = 9,
    ReleaseContext = 10,
    ReturnFree = 11,  ///< Gives what the loads before freed back to the system.
};

/// What the worker needs of the race's course loader. All three calls come from the worker.
class LoadRequestCourseLoader {
public:
    virtual ~LoadRequestCourseLoader() = default;

    /// Before each step: the step that was waiting for the worker has been taken up.
    virtual void ClearPendingStep() = 0;
    virtual void RunStep(LoadCommand step) = 0;
    /// How long the worker sleeps after each step, in microseconds.
    virtual std::uint32_t GetStepPause() const = 0;
};

/// The engine's shared GL contexts, which this library does not link. Without them the worker has no context.
struct LoadRequestGraphics {
    /// qoGLContextCreateShared, held by an owner that calls qoGLContextDestroy.
    std::shared_ptr<void> (*createContext)() = nullptr;
    /// qoGLWait.
    void (*wait)() = nullptr;
};

/// The command in flight.
class LoadRequestNode final : public VXQ::Request {
public:
    explicit LoadRequestNode(const LoadRequestGraphics& graphics) : m_graphics(graphics) {}

    /// False while another command is in flight.
    bool Queue(VXQ::RequestPool& pool, LoadCommand command, LoadRequestExecute* object);
    bool IsIdle() const;
    /// Loads run outside a race since the service started.
    std::uint64_t CountLoadsToGiveBack() const { return m_niLoadsToGiveBack; }

    Result execute() override;

private:
    /// Answers the pause that follows the command, in microseconds.
    std::uint32_t Run(LoadCommand command, LoadRequestExecute* object);

    const LoadRequestGraphics m_graphics;
    std::shared_ptr<void> m_spContext;  ///< The worker's.

    mutable std::mutex m_mutex;  ///< Guards the command and its object.
    LoadCommand m_eCommand = LoadCommand::None;
    LoadRequestExecute* m_pObject = nullptr;
    std::atomic<std::uint64_t> m_niLoadsToGiveBack = 0;
};

class LoadRequest {
public:
    /// Updates in a row in which the worker has been idle, with no load run, before what the loads freed goes back.
    static constexpr int kIdleUpdatesBeforeGivingBack = 4;

    /// For the start-up code, before Initialize.
    static void SetGraphics(const LoadRequestGraphics& graphics);

    /// The course loader announces itself when it is created. It withdraws, with null, once the service is idle.
    static void SetCourseLoader(LoadRequestCourseLoader* loader);

    /// Starts the worker and waits for its context. False when the service exists already.
    static bool Initialize();
    /// Lets the command in flight end, then releases the context and the worker.
    static void Finalize();
    /// Null outside Initialize and Finalize.
    static LoadRequest* GetInstance();

    /// Both refuse while the service is busy or suspended; the caller asks again in a later frame. The loads and the
    /// give-back after them are the service's own commands, which RequestCommand refuses.
    bool Request(LoadRequestExecute* object);
    bool RequestCommand(LoadCommand command);

    bool IsIdle() const { return m_node.IsIdle(); }

    /// Once a frame: ends a suspension when the worker is idle. Once the loads of a batch outside a race are over, the
    /// worker gives what they freed back to the system.
    void Update();

    /// Waits for the command in flight, and refuses new ones until the next Update.
    void Suspend();

    VXQ::Request::State GetNodeState() const { return m_node.GetState(); }
    void SetNodeState(VXQ::Request::State state) { m_node.SetState(state); }

private:
    explicit LoadRequest(const LoadRequestGraphics& graphics) : m_node(graphics) {}

    void RunAndWait(LoadCommand command, const char* waitingText);
    void GiveBackAfterLoads(bool isIdle);

    LoadRequestNode m_node;
    VXQ::RequestPool m_pool;
    std::atomic<bool> m_bSuspended = false;
    std::uint64_t m_niLoadsSeen = 0;       ///< Of the node's count, at the last Update.
    std::uint64_t m_niLoadsGivenBack = 0;  ///< Of the node's count, when the last give-back was queued.
    int m_niIdleUpdates = 0;
};
