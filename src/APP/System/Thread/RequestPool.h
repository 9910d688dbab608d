// Runs requests on a fixed set of worker threads: the highest priority first, and in order within a priority.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>

#include "APP/System/Thread/Thread.h"

namespace VXQ {

/// A piece of work. It must stay alive from Add until it is idle or failed again.
class Request {
public:
    enum class State { Idle = 0, Queued = 1, Running = 2, Failed = 3 };
    enum class Result { Failed = -1, Done = 0, Retry = 1 };

    virtual ~Request() = default;

    /// Runs on a worker. A retry goes to the back of the request's queue.
    virtual Result execute() = 0;

    /// Called when the request is taken out of its queue without having run.
    virtual void onCancel() {}

    State GetState() const { return m_eState; }
    void SetState(State state) { m_eState = state; }
    bool IsFinished() const;

    /// Links idle requests into a chain that one Add queues in order.
    void SetNext(Request* next) { m_pNext = next; }

private:
    friend class RequestPool;

    std::atomic<State> m_eState = State::Idle;
    Request* m_pNext = nullptr;
};

/// create and Destroy belong to the pool's owner; everything else may be called from any thread.
class RequestPool {
public:
    enum class Priority { Low = 0, Normal = 1, High = 2 };

    RequestPool() = default;
    ~RequestPool() { Destroy(); }

    /// False when already created or when a worker cannot be started. A pool without workers only collects requests.
    bool create(int threadCount, qoThreadClass priorityClass, std::size_t stackSize = 0);

    /// Lets running requests end, cancels the queued ones and joins the workers. The pool can be created again.
    void Destroy();

    /// Queues a request and those chained behind it. False when the pool is not created.
    bool Add(Request* request, Priority priority);

    /// False unless the request was still queued.
    bool Cancel(Request* request);

    void Wait(const Request* request);  ///< Until the request has finished.
    void Flush();                       ///< Until nothing is queued or running.

    void Pause();  ///< Returns once nothing is running; nothing starts until Resume.
    void Resume();

private:
    /// Linked through the requests, so that queuing never allocates.
    class Queue {
    public:
        Request* GetFront() const { return m_pHead; }
        void PushBack(Request* request);
        bool Remove(Request* request);

    private:
        Request* m_pHead = nullptr;
        Request* m_pTail = nullptr;
    };

    static constexpr std::size_t kPriorityCount = 3;

    void RunWorker();
    void RunNext(std::unique_lock<std::mutex>& lock, Queue& queue);
    void FinishCancel(std::unique_lock<std::mutex>& lock, Request* request);
    Queue* FindMostUrgentQueue();

    std::mutex m_mutex;  ///< Guards all below but the threads.
    std::condition_variable m_workAvailable;
    std::condition_variable m_requestEnded;
    std::array<Queue, kPriorityCount> m_queues;
    int m_niRunning = 0;
    bool m_bCreated = false;
    bool m_bResumed = false;
    bool m_bStop = false;
    std::list<VXL::Thread> m_threads;
};

}  // namespace VXQ
