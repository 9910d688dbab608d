#include "APP/System/File/LoadRequest.h"

#include <utility>

#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Sleep.h"
#include "engine/Memory/Memory.h"

namespace {

LoadRequest* g_pInstance = nullptr;
LoadRequestGraphics g_graphics;
std::atomic<LoadRequestCourseLoader*> g_pCourseLoader = nullptr;

/// Answers the pause that the loader asks for.
std::uint32_t RunCourseStep(LoadCommand step) {
    LoadRequestCourseLoader* const loader = g_pCourseLoader;
    if (loader == nullptr) {
        Sys::Printf(Sys::kLogInfoD, "LoadManager::GetInstance() : No Generated !\n");
        return 0;
    }
    loader->ClearPendingStep();
    loader->RunStep(step);
    return loader->GetStepPause();
}

}  // namespace

bool LoadRequestNode::Queue(VXQ::RequestPool& pool, LoadCommand command, LoadRequestExecute* object) {
    const std::lock_guard lock(m_mutex);
    if (GetState() != State::Idle || m_eCommand != LoadCommand::None ||
        !pool.Add(this, VXQ::RequestPool::Priority::Normal)) {
        return false;
    }
    m_eCommand = command;
    m_pObject = object;
    return true;
}

bool LoadRequestNode::IsIdle() const {
    const std::lock_guard lock(m_mutex);
    return GetState() == State::Idle && m_eCommand == LoadCommand::None;
}

VXQ::Request::Result LoadRequestNode::execute() {
    std::unique_lock lock(m_mutex);
    const LoadCommand command = m_eCommand;
    LoadRequestExecute* const object = m_pObject;
    lock.unlock();

    const std::uint32_t pause = Run(command, object);
    if (m_spContext && m_graphics.wait != nullptr) {
        m_graphics.wait();
    }
    VXL::Sleep(pause);

    lock.lock();
    m_eCommand = LoadCommand::None;
    m_pObject = nullptr;
    return Result::Done;
}

std::uint32_t LoadRequestNode::Run(LoadCommand command, LoadRequestExecute* object) {
    switch (command) {
    case LoadCommand::Execute:
        object->execute();
        // A race streams its course meanwhile and leaves its memory to the change of mode, so that no frame of it
        // waits for the heaps to be walked.
        if (g_pCourseLoader == nullptr) {
            ++m_niLoadsToGiveBack;
        }
        return 0;
    case LoadCommand::ReturnFree:
        qoMemoryReturnFree();
        return 0;
    case LoadCommand::CreateContext:
        if (!m_spContext && m_graphics.createContext != nullptr) {
            m_spContext = m_graphics.createContext();
        }
        return 0;
    case LoadCommand::ReleaseContext:
        m_spContext.reset();
        return 0;
    default:
        return RunCourseStep(command);
    }
}

void LoadRequest::SetGraphics(const LoadRequestGraphics& graphics) {
    g_graphics = graphics;
}

void LoadRequest::SetCourseLoader(LoadRequestCourseLoader* loader) {
    g_pCourseLoader = loader;
}

bool LoadRequest::Initialize() {
    if (g_pInstance != nullptr) {
        return false;
    }
    std::unique_ptr<LoadRequest> service(new LoadRequest(g_graphics));
    if (!service->m_pool.create(1, qoThreadClass::Lowest)) {
        return false;
    }
    service->RunAndWait(LoadCommand::CreateContext, "LoadRequest::Initialize Waiting... \n");
    g_pInstance = service.release();
    return true;
}

void LoadRequest::Finalize() {
    if (g_pInstance != nullptr) {
        g_pInstance->RunAndWait(LoadCommand::ReleaseContext, "LoadRequest::Finalize Waiting... \n");
        delete std::exchange(g_pInstance, nullptr);
    }
}

LoadRequest* LoadRequest::GetInstance() {
    return g_pInstance;
}

bool LoadRequest::Request(LoadRequestExecute* object) {
    return object != nullptr && !m_bSuspended && m_node.Queue(m_pool, LoadCommand::Execute, object);
}

bool LoadRequest::RequestCommand(LoadCommand command) {
    if (command == LoadCommand::None || command == LoadCommand::Execute || command == LoadCommand::ReturnFree) {
        return false;
    }
    return !m_bSuspended && m_node.Queue(m_pool, command, nullptr);
}

void LoadRequest::Update() {
    const bool isIdle = IsIdle();
    if (m_bSuspended && isIdle) {
        m_bSuspended = false;
    }
    GiveBackAfterLoads(isIdle);
}

/// A load frees its transient blocks (the pixels' transfer buffers, the driver's staging) among the textures and
/// documents that live on, and the allocator keeps those pages resident: given back, they do not pile up over a day of
/// screens. But a walk of the heaps holds up every thread that allocates meanwhile, and a screen may load a file a
/// frame for seconds; so the pages go back once, when the worker has had nothing to load for a few frames.
void LoadRequest::GiveBackAfterLoads(bool isIdle) {
    const std::uint64_t loads = m_node.CountLoadsToGiveBack();
    const bool isResting = isIdle && loads == m_niLoadsSeen;
    m_niLoadsSeen = loads;
    m_niIdleUpdates = isResting ? m_niIdleUpdates + 1 : 0;
    if (m_niIdleUpdates < kIdleUpdatesBeforeGivingBack || loads == m_niLoadsGivenBack || m_bSuspended ||
        g_pCourseLoader != nullptr) {
        return;
    }
    if (m_node.Queue(m_pool, LoadCommand::ReturnFree, nullptr)) {
        m_niLoadsGivenBack = loads;
    }
}

void LoadRequest::Suspend() {
    m_bSuspended = true;
    m_pool.Flush();
}

/// Start and stop go past a suspension and a failed node: no frame will come to lift either.
void LoadRequest::RunAndWait(LoadCommand command, const char* waitingText) {
    while (!m_node.Queue(m_pool, command, nullptr)) {
        Sys::Printf(Sys::kLogWarning, "%s", waitingText);
        m_pool.Flush();
        m_node.SetState(VXQ::Request::State::Idle);
    }
    m_pool.Flush();
}
