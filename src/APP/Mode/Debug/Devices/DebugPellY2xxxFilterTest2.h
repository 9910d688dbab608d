// The word filter's test pages. The newer one judges the words of two test tables, one for each language, and keeps
// only the words whose verdict differs from the table's; the older one judges a few words of its own.
// Main thread only; the filters judge on their own threads and fill the results in later.
#pragma once

#include <list>
#include <string>

#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Sys::Lua {
class LuabindPack;
}
namespace Sys::xxxFilter {
class xxxFilter;
struct Result;
}  // namespace Sys::xxxFilter

namespace Mode {

class DebugPellY2xxxFilterTest2 final : public MenuPage<DebugPellY2xxxFilterTest2> {
public:
    static constexpr const char* kJapanesePath = "sim:data/Filter/xxxFilterTest_jp.lua";
    static constexpr const char* kEnglishPath = "sim:data/Filter/xxxFilterTest_eng.lua";

    struct ResultEntry {
        std::string text;
        bool expected;  ///< A forbidden word should be found.
        std::shared_ptr<Sys::xxxFilter::Result> result;
    };

    static std::shared_ptr<DebugPellY2xxxFilterTest2> CreateInstance();

    DebugPellY2xxxFilterTest2();
    ~DebugPellY2xxxFilterTest2() override;

    void Init() override;
    /// Ready once both tables have been read; then their words are handed to the filters.
    bool IsInitDone() override;
    void Update() override { m_state.Run(*this); }
    bool Draw() override;

    const std::list<ResultEntry>& GetResults() const { return m_results; }

private:
    bool State_Entry();
    bool State_Idle() { return false; }

    void ReloadFiles(std::uint32_t);
    void GetNgList(std::uint32_t);
    void Clear(std::uint32_t) { m_results.clear(); }
    void Exit(std::uint32_t) { PopTopMenu(); }

    void ReadFiles(int mode);
    void RunTest();

    static const MenuItem<DebugPellY2xxxFilterTest2> kItems[];

    PageState<DebugPellY2xxxFilterTest2> m_state{&DebugPellY2xxxFilterTest2::State_Entry};
    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_spJapanese;
    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_spEnglish;
    std::list<ResultEntry> m_results;
    std::shared_ptr<Sys::Lua::LuabindPack> m_spWordJapan;
    std::shared_ptr<Sys::Lua::LuabindPack> m_spWordEnglish;
    bool m_bTested = false;  ///< The tables of the first reading have been run.
};

class DebugPelly2xxxFilterTest final : public MenuPage<DebugPelly2xxxFilterTest> {
public:
    static std::shared_ptr<DebugPelly2xxxFilterTest> CreateInstance();

    DebugPelly2xxxFilterTest();
    ~DebugPelly2xxxFilterTest() override;

    void Update() override { m_state.Run(*this); }
    bool Draw() override;

    const std::list<std::string>& GetWords() const { return m_words; }
    const std::list<std::shared_ptr<Sys::xxxFilter::Result>>& GetResults() const { return m_results; }

private:
    bool State_Entry();
    bool State_Idle() { return false; }

    void Check1(std::uint32_t);
    void Check2(std::uint32_t);
    void Check3(std::uint32_t);
    void Check4(std::uint32_t);
    void DeleteWord(std::uint32_t);
    void Clear(std::uint32_t);
    void Exit(std::uint32_t) { PopTopMenu(); }

    void Queue(Sys::xxxFilter::xxxFilter& filter, const char* utf8Word);

    static const MenuItem<DebugPelly2xxxFilterTest> kItems[];

    PageState<DebugPelly2xxxFilterTest> m_state{&DebugPelly2xxxFilterTest::State_Entry};
    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_spJapanese;
    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_spEnglish;
    std::list<std::string> m_words;                                ///< As handed to the filter.
    std::list<std::shared_ptr<Sys::xxxFilter::Result>> m_results;  ///< The n-th belongs to the n-th word.
};

}  // namespace Mode
