/*
 * Judges texts in one language, with the word lists read in the background. Create registers an
 * impl with the update manager; its Update first polls the dictionaries and, once they are ready,
 * drives the queue: the front check gets a thread, and when that is done its verdict goes into the
 * shared Result and the next check can start. CheckBlocking passes the queue by and judges on the
 * calling thread. Both kinds of check read m_lists, which is filled once, before the first
 * judgement, and not written again.
 */
#include "APP/System/Filter/xxxFilter.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <queue>
#include <thread>

#include "APP/System/Filter/xxxFilterDictionary.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Text/Encoding.h"

namespace Sys::xxxFilter {
namespace {

constexpr const char* kCommonScript = "sim:data/Filter/xxxFilterCommon.lua";

// Ties one list of WordLists to its script in either language. The member pointer lets
// ReadDictionaries fill the lists in a loop.
struct DictionaryRow {
    WordList WordLists::*list;
    const char* japanesePath;
    const char* englishPath;
};

// The constructor walks this table to build m_dictionaries, so the same index means the same list
// in both.
constexpr DictionaryRow kDictionaries[] = {
    {&WordLists::main, "sim:data/Filter/xxxFilterDictionary_jp.lua", "sim:data/Filter/xxxFilterDictionary_eng.lua"},
    {&WordLists::alphanumeric, "sim:data/Filter/xxxFilterDictionaryAlphanumeric_jp.lua",
     "sim:data/Filter/xxxFilterDictionaryAlphanumeric_eng.lua"},
    {&WordLists::mail, "sim:data/Filter/xxxFilterDictionaryMail_jp.lua",
     "sim:data/Filter/xxxFilterDictionaryMail_eng.lua"},
    {&WordLists::permitted, "sim:data/Filter/xxxFilterDictionaryPermission_jp.lua",
     "sim:data/Filter/xxxFilterDictionaryPermission_eng.lua"},
    {&WordLists::phone, "sim:data/Filter/xxxFilterDictionaryPhone_jp.lua",
     "sim:data/Filter/xxxFilterDictionaryPhone_eng.lua"},
    {&WordLists::product, "sim:data/Filter/xxxFilterDictionaryKTR2_jp.lua",
     "sim:data/Filter/xxxFilterDictionaryKTR2_eng.lua"},
};

bool Judge(std::wstring_view text, const WordLists& lists, Language language) {
    switch (language) {
    case Language::Japanese:
        return CheckJp(text, lists);
    case Language::English:
        return CheckEng(text, lists);
    }
    // Reached only by a value outside the enumeration, whose texts are all refused.
    return false;
}

/// One check on a thread of its own. The lists must outlive it.
class CheckThread {
public:
    // The thread owns its text, but copies only the spans of the lists: the words stay in the
    // dictionaries. It also holds a pointer to this object, which therefore must not move.
    CheckThread(std::wstring text, const WordLists& lists, Language language)
        : m_thread([this, text = std::move(text), lists, language] {
              m_bAcceptable = Judge(text, lists, language);
              // The release store pairs with the acquire load in IsDone and publishes
              // m_bAcceptable, a plain bool. Hence IsAcceptable may be read only after IsDone has
              // answered true.
              m_bDone.store(true, std::memory_order_release);
          }) {}

    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }
    bool IsAcceptable() const { return m_bAcceptable; }

private:
    std::atomic<bool> m_bDone = false;
    bool m_bAcceptable = false;
    std::jthread m_thread;  ///< Last: it starts after the flags exist, and is joined before they go.
};

}  // namespace

class xxxFilter::impl final : public Utility::UpdateInterface {
public:
    explicit impl(Language language) : m_eLanguage(language) {
        Printf(kLogInfo, "******** xxxFilter::impl::impl() ********\n");
        // One reader serves all the dictionaries, so the common script is not requested again for
        // each.
        const auto commonScript = Utility::FilePack::CreateReader(kCommonScript, Utility::FilePack::Mode::Async);
        for (const DictionaryRow& row : kDictionaries) {
            m_dictionaries.emplace_back(commonScript,
                                        language == Language::Japanese ? row.japanesePath : row.englishPath);
        }
        Update();
    }

    ~impl() override {
        Printf(kLogInfo, "******** xxxFilter::impl::~impl() ********\n");
        // Callers may still hold results of queued checks, so these are all finished before the
        // members go.
        StepUntil([this] { return m_checks.empty(); });
    }

    bool Update() override {
        m_bReady = m_bReady || ReadDictionaries();
        if (m_bReady && !m_checks.empty()) {
            AdvanceFirstCheck();
        }
        return true;
    }

    std::shared_ptr<Result> Queue(std::wstring text) {
        // The queue keeps its own share of the result, so the verdict has somewhere to go even if
        // the caller drops his.
        m_checks.push({std::move(text), std::make_shared<Result>()});
        return m_checks.back().result;
    }

    bool CheckBlocking(std::wstring_view text) {
        // Only the dictionaries are waited for, not the queue, so this judgement can run beside
        // the check on the worker thread. Both only read the lists.
        StepUntil([this] { return m_bReady; });
        return Judge(text, m_lists, m_eLanguage);
    }

    bool IsReady() const { return m_bReady; }

private:
    struct QueuedCheck {
        std::wstring text;
        std::shared_ptr<Result> result;
    };

    bool ReadDictionaries() {
        // The spans are taken only when every dictionary is finished, since one into a vector that
        // still grows could be left dangling. The test stops at the first unfinished dictionary;
        // those behind it are polled in a later call.
        if (!std::ranges::all_of(m_dictionaries, &xxxFilterDictionary::Update)) {
            return false;
        }
        for (std::size_t index = 0; index < m_dictionaries.size(); ++index) {
            m_lists.*kDictionaries[index].list = m_dictionaries[index].GetWords();
        }
        return true;
    }

    void AdvanceFirstCheck() {
        const QueuedCheck& check = m_checks.front();
        if (!m_running) {
            m_running.emplace(check.text, m_lists, m_eLanguage);
        }
        if (m_running->IsDone()) {
            *check.result = {.done = true, .acceptable = m_running->IsAcceptable()};
            // The reset joins the thread, which has nothing left to do but return. The result is
            // written before the pop because `check` refers to the front element, which the pop
            // destroys.
            m_running.reset();
            m_checks.pop();
        }
    }

    /// The other services run too: the dictionaries may be waiting for their file jobs to make room.
    void StepUntil(const std::function<bool()>& isDone) {
        Utility::UpdateManager::RunUntil([&] {
            // Tested before the step, so that nothing runs when the condition already holds, and
            // again after it, so that the wait ends with the step that fulfils it.
            if (!isDone()) {
                Update();
            }
            return isDone();
        });
    }

    const Language m_eLanguage;
    std::vector<xxxFilterDictionary> m_dictionaries;  ///< As kDictionaries lists them.
    WordLists m_lists;                                ///< Their words, once ready.
    bool m_bReady = false;
    std::queue<QueuedCheck> m_checks;      ///< Not yet delivered, in the order of arrival.
    std::optional<CheckThread> m_running;  ///< Works on the first of them.
};

std::shared_ptr<xxxFilter> xxxFilter::Create(Language language) {
    const auto implementation = std::make_shared<impl>(language);
    Utility::UpdateManager::Register(implementation);
    // The constructor is private, so std::make_shared cannot call it.
    return std::shared_ptr<xxxFilter>(new xxxFilter(implementation));
}

std::shared_ptr<Result> xxxFilter::Check(std::wstring text) {
    return m_spImpl->Queue(std::move(text));
}

std::shared_ptr<Result> xxxFilter::Check(std::string_view sjisText) {
    return Check(Utility::SjisToWide(sjisText));
}

// Shift-JIS and UTF-8 texts have the same type, so the name tells them apart where an overload
// could not.
std::shared_ptr<Result> xxxFilter::CheckUtf8(std::string_view text) {
    return Check(Utility::Utf8ToWide(text));
}

bool xxxFilter::CheckBlocking(std::wstring_view text) {
    return m_spImpl->CheckBlocking(text);
}

bool xxxFilter::CheckBlocking(std::string_view sjisText) {
    return CheckBlocking(Utility::SjisToWide(sjisText));
}

bool xxxFilter::CheckBlockingUtf8(std::string_view text) {
    return CheckBlocking(Utility::Utf8ToWide(text));
}

bool xxxFilter::IsReady() const {
    return m_spImpl->IsReady();
}

}  // namespace Sys::xxxFilter
