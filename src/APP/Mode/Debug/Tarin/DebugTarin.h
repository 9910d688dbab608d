// Three tests on a menu that shows nothing: the bookkeeping check panel with editing on; a worker thread that writes
// error entries and asks for bookkeeping saves while the main thread writes error entries too; and a table of test
// words judged by the word filter, each result logged. Main thread only, but for the worker.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "APP/Mode/Debug/BookKeep/BookKeepCheckPanel.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/Filter/xxxFilter.h"
#include "engine/Thread/Thread.h"

namespace Mode {

class DebugTarin final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(66);

    enum State : int { kStateStart, kStateMenu, kStateRunning };
    enum Item : int { kItemBookKeep, kItemThread, kItemWords, kItemCount };

    enum Key : std::uint32_t {
        kKeySaveAll = 0x0001,  ///< In the thread test: the worker asks for every kind's bookkeeping file.
        kKeyDecide = 0x0002,
        kKeyCancel = 0x0004,
        kKeyWorkerError = 0x0008,  ///< In the thread test: the worker puts an error entry.
    };

    /// Five full-width characters each, padded with ideographic spaces.
    static constexpr int kTestWordCount = 36;
    static const std::array<const char*, kTestWordCount> kTestWords;

    DebugTarin();
    ~DebugTarin() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetState() const { return m_niState; }
    int GetCursor() const { return m_niCursor; }
    bool IsWorkerRunning() const { return m_bWorkerStarted; }
    const BookKeepCheckPanel& GetPanel() const { return m_panel; }

private:
    enum WordState : int { kWordsCreate, kWordsQueue, kWordsWait, kWordsLog, kWordsDone };

    static int TestThreadFunc(void* argument);
    void RunThreadTest(const PadWords& words);
    /// True when the word test is done.
    bool StepWords(const PadWords& words);
    void StopWorker();
    /// The bookkeeping belongs to the main thread: the saves that the worker asked for run here.
    void SaveRequestedBooks();

    bool m_bLeaving = false;
    int m_niState = kStateStart;
    int m_niSubStep = 0;
    int m_niCursor = 0;
    BookKeepCheckPanel m_panel;

    // Shared with the worker, under the mutex.
    std::recursive_mutex m_mutex;
    bool m_bStop = false;
    bool m_bFinished = false;
    std::uint32_t m_nInput = 0;  ///< This frame's newly pressed keys.
    int m_niSaveRequests = 0;    ///< Rounds of the worker that asked for the saves.
    qoThread m_worker;
    bool m_bWorkerStarted = false;

    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_pFilter;
    int m_niWordState = kWordsCreate;
    std::vector<std::shared_ptr<Sys::xxxFilter::Result>> m_results;
};

}  // namespace Mode
