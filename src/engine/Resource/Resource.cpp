#include "engine/Resource/Resource.h"

#include <limits>
#include <mutex>
#include <utility>

#include "engine/Display/DriverLock.h"

namespace QO::Resource {

/// The released objects that queued frames still use.
class RetiredList {
public:
    /// Keeps the object when a frame needs it, else destroys it.
    void KeepOrDestroy(Object& object) {
        if (!object.IsInFlight()) {
            object.Recycle();
            return;
        }
        const std::scoped_lock guard(m_mutex);
        object.m_pNextRetired = std::exchange(m_pFirst, &object);
    }

    /// Holds the lock throughout, so that a resource buffer is never freed under another thread's sweep. The draw
    /// thread sweeps holding the driver lock, and keeps it across the destroys' waits: given back there, it could go to
    /// a thread that then waits for this list while the sweep waits for the driver lock.
    void DestroyUpTo(std::uint64_t frame) {
        const System::DriverLock::Keep keep;
        const std::scoped_lock guard(m_mutex);
        Object** link = &m_pFirst;
        while (Object* object = *link) {
            if (object->m_uiLastFrame <= frame) {
                *link = object->m_pNextRetired;
                object->Recycle();
            } else {
                link = &object->m_pNextRetired;
            }
        }
    }

private:
    std::mutex m_mutex;
    Object* m_pFirst = nullptr;
};

namespace {

std::atomic<std::uint64_t> g_recordingFrame = 1;
std::atomic<std::uint64_t> g_executedFrame = 0;
RetiredList g_retired;
thread_local const char* t_refusal = "";

}  // namespace

int Object::Release() {
    const int remaining = --m_niReferences;
    if (remaining == 0) {
        Retire();
    }
    return remaining;
}

void Object::Retire() {
    Unregister();
    g_retired.KeepOrDestroy(*this);
}

void Object::MarkUsed() {
    // The draw thread marks objects too, and must not lower the mark that a recording thread has just raised.
    const std::uint64_t frame = g_recordingFrame;
    std::uint64_t marked = m_uiLastFrame.load();
    while (marked < frame && !m_uiLastFrame.compare_exchange_weak(marked, frame)) {
    }
}

bool Object::IsInFlight() const {
    return m_uiLastFrame > g_executedFrame;
}

void FrameSubmitted() {
    ++g_recordingFrame;
}

void FrameExecuted() {
    g_retired.DestroyUpTo(++g_executedFrame);
}

std::uint64_t GetRecordingFrame() {
    return g_recordingFrame;
}

bool WasExecuted(std::uint64_t frame) {
    return g_executedFrame >= frame;
}

void DestroyRetired() {
    g_retired.DestroyUpTo(std::numeric_limits<std::uint64_t>::max());
}

bool Refuse(const char* reason) {
    t_refusal = reason;
    return false;
}

void ClearRefusal() {
    t_refusal = "";
}

}  // namespace QO::Resource

const char* qoResourceGetRefusal() {
    return QO::Resource::t_refusal;
}
