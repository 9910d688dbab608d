/*
 * Runs a small menu of three developer tests, one Step a frame, from a start state to the menu and
 * on to the chosen test. The cursor picks the test and stays put while it runs; the sub-step and
 * the word state carry its progress from frame to frame. The thread test shares its flags, the
 * pressed keys and a counter of save requests with a worker under one mutex. The worker raises
 * that counter and the main thread does the saving. Both term and the destructor stop the worker
 * before anything else.
 */
#include "APP/Mode/Debug/Tarin/DebugTarin.h"

#include <cstdlib>
#include <ctime>

#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Sleep.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

// A frame at 60 Hz lasts about 16.7 ms, so the worker makes about two rounds in it and one key
// press can act more than once.
constexpr std::uint32_t kWorkerPause = 8000;  // Microseconds between the worker's rounds.
constexpr double kResultPause = 1.0 / 60.0;   // Seconds.
constexpr const char* kCaught = "ＯＫ";       // The filter found a word that it refuses.
// Logged for a word that the filter accepts: the mark rates the catch, not the word.
constexpr const char* kPassed = "ＮＧ";

/// A code from 1 to 2498 whose last two digits are never 00 or 99, into both error lists.
void PutRandomError() {
    // Both callers hold the mutex, so the two draws are not mixed with those of the other thread.
    // Draws of 57 and 200 give 7 * 100 + 4 + 1 = 705.
    const int high = std::rand();
    const int low = std::rand();
    const auto code = static_cast<std::uint32_t>((high % 25) * 100 + low % 98 + 1);
    if (const auto errors = Sys::ErrorLog::Manager::GetInstance()) {
        errors->Put(code, static_cast<std::uint32_t>(std::time(nullptr)), Sys::ErrorLog::kBothLists);
    }
}

}  // namespace

// A word's position is its number in the log and pairs it with the result at the same index.
const std::array<const char*, DebugTarin::kTestWordCount> DebugTarin::kTestWords = {
    "ポポロン　", "ＦＵＣＫ　", "Ｆ！ＣＫ　", "Ｆ＠ＣＫ　", "Ｆ＊ＣＫ　", "Ｆ＿ＣＫ　", "Ｆ１ＣＫ　", "Ｆ★ＣＫ　",
    "Ｆ　ＵＣＫ", "ＦＵッＣＫ", "ＳＨＩＴ　", "ＳＨ！Ｔ　", "ＳＨ１Ｔ　", "Ｓ＠ＨＩＴ", "Ｓ＊ＩＴ　", "ＳＨ＿Ｔ　",
    "ＳＨ★Ｔ　",  "Ｓ　ＨＩＴ", "ＤＡＭＮ　", "Ｄ＠ＭＮ　", "ＤＡ＊Ｎ　", "Ｄ＿ＭＮ　", "ＤＡＭ！　", "Ｄ★ＭＮ　",
    "Ｄ　ＡＭＮ", "ダＡＭＮ　", "ＢＩＴＣＨ", "Ｂ！ＴＣＨ", "Ｂ１ＴＣＨ", "Ｂ＊ＴＣＨ", "Ｂ＠ＴＣＨ", "ＢＩ＿ＣＨ",
    "ＢＩ★ＣＨ",  "Ｂ　ＩＴＣ", "ＫＩＬＬ　", "ＩＤＩＯＴ",
};

DebugTarin::DebugTarin() {
    m_panel.Init();
}

DebugTarin::~DebugTarin() {
    // The worker shares the mutex and the flags: it ends before they go.
    StopWorker();
    LogLifeCycle(LifeStep::Delete, "DebugTarin");
    m_results.clear();
    m_pFilter.reset();
}

void DebugTarin::init() {
    m_panel.SetEditable(true);
}

void DebugTarin::term() {
    // The destructor stops the worker again; that second call finds m_bWorkerStarted false and
    // returns.
    StopWorker();
    LogLifeCycle(LifeStep::Term, "DebugTarin");
}

bool DebugTarin::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugTarin");
    return true;
}

ModeId DebugTarin::Step(const PadWords& words) {
    // The exit chord is read at the end of a Step, so the change of mode comes one frame later and
    // no test is stepped in that frame.
    if (m_bLeaving) {
        return kModeDebugMenu;
    }
    switch (m_niState) {
    case kStateStart:
        m_niState = kStateMenu;
        break;
    case kStateMenu:
        if ((words.repeat & Pad::kPadUp) != 0) {
            // The cursor wraps: with three items, up from 0 gives 2 and down from 2 gives 0. Up
            // wins if both repeat at once.
            m_niCursor = m_niCursor == 0 ? kItemCount - 1 : m_niCursor - 1;
        } else if ((words.repeat & Pad::kPadDown) != 0) {
            m_niCursor = m_niCursor == kItemCount - 1 ? 0 : m_niCursor + 1;
        } else if ((words.pressed & kKeyDecide) != 0) {
            m_niState = kStateRunning;
            // The thread and word tests do their setup at sub-step 0; a value left by an earlier
            // run would skip it.
            m_niSubStep = 0;
        }
        break;
    default:
        switch (m_niCursor) {
        case kItemBookKeep:
            if (m_panel.Step(words) != 0) {
                m_niState = kStateMenu;
            }
            break;
        case kItemThread:
            RunThreadTest(words);
            break;
        default:
            // The first frame only rewinds the word test and drops old results, so the test can be
            // chosen again after it has ended.
            if (m_niSubStep == 0) {
                m_niWordState = kWordsCreate;
                m_results.clear();
                m_niSubStep = 1;
            } else if (StepWords(words)) {
                m_niState = kStateMenu;
            }
            break;
        }
        break;
    }
    if (DeveloperInput::IsExitChord(words)) {
        m_bLeaving = true;
    }
    return kModeNone;
}

// Works in three steps: start the worker, hand it each frame's keys until cancel, then poll until
// it has finished. Polling lets the main thread keep its frames while the worker ends.
void DebugTarin::RunThreadTest(const PadWords& words) {
    switch (m_niSubStep) {
    case 0:
        // No worker runs yet, so these are set without the mutex. They must be cleared before the
        // start, or a stop flag left by the last run would end the new worker at once.
        m_bStop = false;
        m_bFinished = false;
        m_niSaveRequests = 0;
        // The platform's own stack size: smaller ones are refused.
        m_bWorkerStarted = qoThreadStart(&m_worker, &DebugTarin::TestThreadFunc, this, qoThreadClass::Highest, 0,
                                         nullptr, "TestThreadFunc");
        if (!m_bWorkerStarted) {
            Sys::Printf(Sys::kLogError, "DebugTarin: the test thread did not start\n");
            m_niState = kStateMenu;
            return;
        }
        m_niSubStep = 1;
        break;
    case 1: {
        const std::lock_guard lock(m_mutex);
        // Replaces the keys of the frame before, so the worker sees a press until the next Step.
        // Cancel raises the stop flag under the same lock, and the worker tests that flag first,
        // so it ignores keys pressed together with cancel.
        m_nInput = words.pressed;
        if ((words.pressed & kKeyCancel) != 0) {
            m_bStop = true;
            m_niSubStep = 2;
        } else if ((words.pressed & kKeyDecide) != 0) {
            PutRandomError();
        }
        SaveRequestedBooks();
        break;
    }
    default: {
        bool finished = false;
        {
            // The worker raises m_bFinished after its last round. Once it reads true here, the
            // saves made under the same lock include that round's request.
            const std::lock_guard lock(m_mutex);
            finished = m_bFinished;
            SaveRequestedBooks();
        }
        if (finished) {
            qoThreadRelease(&m_worker);
            m_bWorkerStarted = false;
            m_niState = kStateMenu;
        }
        break;
    }
    }
}

int DebugTarin::TestThreadFunc(void* argument) {
    auto* mode = static_cast<DebugTarin*>(argument);
    for (;;) {
        {
            // The lock covers one round and is dropped before the sleep, which lets the main
            // thread take it between rounds.
            const std::lock_guard lock(mode->m_mutex);
            if (mode->m_bStop) {
                break;
            }
            if ((mode->m_nInput & kKeyWorkerError) != 0) {
                PutRandomError();
            }
            if ((mode->m_nInput & kKeySaveAll) != 0) {
                ++mode->m_niSaveRequests;
            }
        }
        VXL::Sleep(kWorkerPause);
    }
    const std::lock_guard lock(mode->m_mutex);
    mode->m_bFinished = true;
    return 0;
}

// The caller must hold the mutex, as the worker raises the same counter. Each request saves every
// kind once, so two requests save each kind twice. Without a manager the requests are still
// counted down and thus dropped.
void DebugTarin::SaveRequestedBooks() {
    const auto books = Sys::BookKeep::Manager::GetInstance();
    for (; m_niSaveRequests > 0; --m_niSaveRequests) {
        for (int kind = 0; books && kind < Sys::BookKeep::kKindCount; ++kind) {
            books->Save(static_cast<Sys::BookKeep::Kind>(kind));
        }
    }
}

void DebugTarin::StopWorker() {
    if (!m_bWorkerStarted) {
        return;
    }
    {
        // The lock ends before the release, because the worker needs the mutex to see the flag and
        // to report that it has finished.
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    qoThreadRelease(&m_worker);
    m_bWorkerStarted = false;
}

// Handles one state a call. Cancel counts only in the logging state, and the call after it returns
// true.
bool DebugTarin::StepWords(const PadWords& words) {
    switch (m_niWordState) {
    case kWordsCreate:
        m_pFilter = Sys::xxxFilter::xxxFilter::Create(Sys::xxxFilter::Language::Japanese);
        m_niWordState = kWordsQueue;
        break;
    case kWordsQueue:
        for (const char* word : kTestWords) {
            // The verdict is read later, once the result's done flag is set. Pushing in table
            // order keeps the indices of words and results equal.
            m_results.push_back(m_pFilter->CheckUtf8(word));
        }
        m_niWordState = kWordsWait;
        break;
    case kWordsWait: {
        bool done = true;
        for (const auto& result : m_results) {
            done = done && result->done;
        }
        if (done) {
            m_niWordState = kWordsLog;
        }
        break;
    }
    case kWordsLog:
        for (std::size_t n = 0; n < m_results.size(); ++n) {
            while (!m_results[n]->done) {
                Sys::Utility::Sleep(kResultPause);
                Sys::Utility::UpdateManager::Update();
            }
            Sys::Printf(Sys::kLogInfo, "%2d:%s:%s\n", static_cast<int>(n), kTestWords[n],
                        m_results[n]->acceptable ? kPassed : kCaught);
        }
        // With the list empty, later frames log nothing and only wait for cancel.
        m_results.clear();
        if ((words.pressed & kKeyCancel) != 0) {
            m_niWordState = kWordsDone;
        }
        break;
    default:
        return true;
    }
    return false;
}

void DebugTarin::draw() {
    // The running panel draws in place of the menu page, not over it.
    if (m_niState == kStateRunning && m_niCursor == kItemBookKeep) {
        m_panel.Draw();
        return;
    }
    static constexpr const char* kItemNames[kItemCount] = {"the bookkeeping panel", "the thread test",
                                                           "the word filter"};
    ToolPage page("BOOKKEEPING, THREADS AND WORDS");
    for (int item = 0; item < kItemCount; ++item) {
        page.AddRow(kItemNames[item], m_niState == kStateRunning && item == m_niCursor ? "running" : "",
                    item == m_niCursor);
    }
    if (m_niState == kStateRunning && m_niCursor == kItemThread) {
        page.AddLine("");
        page.AddLine("ENTER an error from this thread  X one from the worker  Z the saves  SPACE end");
    }
    ToolPage::DrawText(page.GetText());
}

}  // namespace Mode
