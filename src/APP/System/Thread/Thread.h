// A named engine thread with a priority class.
#pragma once

#include <string>

#include "APP/System/Thread/EngineObject.h"
#include "engine/Thread/Thread.h"

namespace VXL {

class Thread {
public:
    Thread() = default;
    ~Thread() { Join(); }

    /// False when already started or when the system refuses. A stack size of 0 selects the engine's default.
    bool Start(qoThreadClass priorityClass, qoThreadEntry entry, std::size_t stackSize, void* argument,
               const char* name = nullptr);

    /// Waits for the thread's end; false when it was not started.
    bool Join();

    /// Lets the thread run on by itself. Its engine record stays allocated for it.
    void Detach();

    bool IsStarted() const { return m_pThread != nullptr; }
    const std::string& GetName() const { return m_name; }

private:
    static constexpr const char* kDefaultName = "anonymous";
    static constexpr std::size_t kMaxNameLength = 255;

    EngineObject<qoThread> m_pThread;
    std::string m_name = kDefaultName;
};

}  // namespace VXL
