/*
 * Runs two menu pages that feed words to the word filters and hold the results. The first page
 * starts reading two Lua tables in its constructor, polls them in IsInitDone, and then RunTest
 * hands each word to the filter of its language and stores the shared result next to the expected
 * verdict. Since verdicts arrive later, GetNgList removes only entries that are done and right.
 * The second page converts fixed words to Shift-JIS and keeps words and results in two lists that
 * must grow and shrink together.
 */
#include "APP/Mode/Debug/Devices/DebugPellY2xxxFilterTest2.h"

#include "APP/Mode/Debug/Devices/TableReader.h"
#include "APP/System/Filter/xxxFilter.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuabindPack.h"
#include "APP/System/Text/Encoding.h"

namespace Mode {
namespace {

using Sys::Utility::FilePack;
using Sys::xxxFilter::Language;
using Sys::xxxFilter::xxxFilter;

const char* Verdict(bool error) {
    return error ? "ERROR" : "OK";
}

/// The table's entries: those appended before a failure, or none when there is no ReadTable.
std::vector<TableReader::Entry> ReadTable(Sys::Lua::LuabindPack& pack) {
    // Making the reader registers its class with the pack's Lua state, which has to happen before
    // ReadTable is called with a pointer to it.
    try {
        TableReader reader(pack);
        pack.Call("ReadTable", &reader);
        // Copied out, since the entries belong to reader, which ends with this block.
        return reader.GetEntries();
    } catch (const std::exception& error) {
        Sys::Printf(Sys::kLogError, "ReadTable ERROR (%s)\n", error.what());
        return {};
    }
}

}  // namespace

const MenuItem<DebugPellY2xxxFilterTest2> DebugPellY2xxxFilterTest2::kItems[] = {
    {"Reload Files", &DebugPellY2xxxFilterTest2::ReloadFiles},
    {"GET NG LIST", &DebugPellY2xxxFilterTest2::GetNgList},
    {"Clear", &DebugPellY2xxxFilterTest2::Clear},
    {"EXIT", &DebugPellY2xxxFilterTest2::Exit},
};

std::shared_ptr<DebugPellY2xxxFilterTest2> DebugPellY2xxxFilterTest2::CreateInstance() {
    return CreatePage("DebugPellY2xxxFilterTest2", kItems, "DebugPellY2xxxFilterTest2").first;
}

// The tables are requested in Async mode, and IsInitDone takes up the wait for them. The filters
// are made here too, before RunTest needs them.
DebugPellY2xxxFilterTest2::DebugPellY2xxxFilterTest2()
    : m_spWordJapan(std::make_shared<Sys::Lua::LuabindPack>()),
      m_spWordEnglish(std::make_shared<Sys::Lua::LuabindPack>()) {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2xxxFilterTest2::DebugPellY2xxxFilterTest2()\n");
    m_spJapanese = xxxFilter::Create(Language::Japanese);
    m_spEnglish = xxxFilter::Create(Language::English);
    ReadFiles(static_cast<int>(FilePack::Mode::Async));
}

DebugPellY2xxxFilterTest2::~DebugPellY2xxxFilterTest2() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2xxxFilterTest2::~DebugPellY2xxxFilterTest2()\n");
}

// The mode travels as an int because the header only declares LuabindPack and does not know
// FilePack::Mode.
void DebugPellY2xxxFilterTest2::ReadFiles(int mode) {
    m_spWordJapan->AddFile(kJapanesePath, static_cast<FilePack::Mode>(mode));
    m_spWordEnglish->AddFile(kEnglishPath, static_cast<FilePack::Mode>(mode));
}

void DebugPellY2xxxFilterTest2::Init() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2xxxFilterTest2::Init()\n");
}

// Meant to be asked again and again until it returns true. m_bTested makes later calls return at
// once, so the words are not queued a second time.
bool DebugPellY2xxxFilterTest2::IsInitDone() {
    if (m_bTested) {
        return true;
    }
    // The English pack is asked only in a call where the Japanese one has finished, because ||
    // stops at the first that is still pending.
    if (!m_spWordJapan->ProcessPending() || !m_spWordEnglish->ProcessPending()) {
        return false;
    }
    Sys::Printf(Sys::kLogInfo, "m_spWordJapan IsReadFinish %s\n", Verdict(m_spWordJapan->IsError()));
    Sys::Printf(Sys::kLogInfo, "m_spWordEnglish IsReadFinish %s\n", Verdict(m_spWordEnglish->IsError()));
    // An error is logged but does not hold the page back: RunTest goes on with whatever words
    // ReadTable returns.
    if (m_spWordJapan->IsError() || m_spWordEnglish->IsError()) {
        Sys::Printf(Sys::kLogError, "DebugPellY2xxxFilterTest2: a test table is missing or broken: ERROR\n");
    }
    RunTest();
    m_bTested = true;
    return true;
}

// Starts from an empty list, so results of an earlier run do not mix with the new ones. Japanese
// words come first, then English, each in the order of its table.
void DebugPellY2xxxFilterTest2::RunTest() {
    m_results.clear();
    const std::vector<TableReader::Entry> japanese = ReadTable(*m_spWordJapan);
    const std::vector<TableReader::Entry> english = ReadTable(*m_spWordEnglish);
    Sys::Printf(Sys::kLogInfo, "m_spWordJapan callfunc %s\n", Verdict(m_spWordJapan->IsError()));
    Sys::Printf(Sys::kLogInfo, "m_spWordEnglish callfunc %s\n", Verdict(m_spWordEnglish->IsError()));
    if (m_spWordJapan->IsError() || m_spWordEnglish->IsError()) {
        Sys::Printf(Sys::kLogError,
                    "DebugPellY2xxxFilterTest2: ReadTable ERROR: the words read before it are judged\n");
    }
    for (const TableReader::Entry& entry : japanese) {
        // The result is shared with the filter and may still be open when it is stored; readers
        // have to look at done before acceptable.
        m_results.push_back({entry.text, entry.expected, m_spJapanese->CheckUtf8(entry.text)});
    }
    for (const TableReader::Entry& entry : english) {
        m_results.push_back({entry.text, entry.expected, m_spEnglish->CheckUtf8(entry.text)});
    }
}

// Replaces filters and packs by new ones, so nothing of the former tables is carried over. The
// reading is Sync because RunTest follows at once, without the polling of IsInitDone.
void DebugPellY2xxxFilterTest2::ReloadFiles(std::uint32_t) {
    m_spJapanese = xxxFilter::Create(Language::Japanese);
    m_spEnglish = xxxFilter::Create(Language::English);
    m_spWordJapan = std::make_shared<Sys::Lua::LuabindPack>();
    m_spWordEnglish = std::make_shared<Sys::Lua::LuabindPack>();
    ReadFiles(static_cast<int>(FilePack::Mode::Sync));
    RunTest();
}

// Keeps the words that need a look. Expected true and acceptable false means found as expected, so
// the entry goes; expected true and acceptable true stays. Entries without a verdict stay as well,
// so choosing the row again later can thin the list further.
void DebugPellY2xxxFilterTest2::GetNgList(std::uint32_t) {
    // The filter answers whether a text is acceptable: found is its opposite.
    m_results.remove_if(
        [](const ResultEntry& entry) { return entry.result->done && !entry.result->acceptable == entry.expected; });
}

bool DebugPellY2xxxFilterTest2::State_Entry() {
    m_state.Set(&DebugPellY2xxxFilterTest2::State_Idle);
    return false;
}

bool DebugPellY2xxxFilterTest2::Draw() {
    DrawMenu();
    return true;
}

const MenuItem<DebugPelly2xxxFilterTest> DebugPelly2xxxFilterTest::kItems[] = {
    {"Check1", &DebugPelly2xxxFilterTest::Check1},
    {"Check2", &DebugPelly2xxxFilterTest::Check2},
    {"Check3", &DebugPelly2xxxFilterTest::Check3},
    {"Check4", &DebugPelly2xxxFilterTest::Check4},
    {"Delete Word", &DebugPelly2xxxFilterTest::DeleteWord},
    {"Clear", &DebugPelly2xxxFilterTest::Clear},
    {"EXIT", &DebugPelly2xxxFilterTest::Exit},
};

std::shared_ptr<DebugPelly2xxxFilterTest> DebugPelly2xxxFilterTest::CreateInstance() {
    return CreatePage("DebugPelly2xxxFilterTest", kItems, "DebugPelly2xxxFilterTest").first;
}

// Two words are queued and the first is dropped again, so the page opens with one word and its
// result.
DebugPelly2xxxFilterTest::DebugPelly2xxxFilterTest()
    : m_spJapanese(xxxFilter::Create(Language::Japanese)), m_spEnglish(xxxFilter::Create(Language::English)) {
    Queue(*m_spJapanese, "イイヨマンテ");
    Queue(*m_spJapanese, "イヨマンテ");
    DeleteWord(0);
    Sys::Printf(Sys::kLogInfo, "DebugPelly2xxxFilterTest::DebugPelly2xxxFilterTest()\n");
}

DebugPelly2xxxFilterTest::~DebugPelly2xxxFilterTest() {
    Sys::Printf(Sys::kLogInfo, "DebugPelly2xxxFilterTest::~DebugPelly2xxxFilterTest()\n");
}

// Adds one element to each list, which keeps the n-th result with the n-th word. m_words holds the
// converted Shift-JIS bytes, not the UTF-8 text passed in.
void DebugPelly2xxxFilterTest::Queue(xxxFilter& filter, const char* utf8Word) {
    const std::string sjis = Sys::Utility::WideToSjis(Sys::Utility::Utf8ToWide(utf8Word));
    m_words.push_back(sjis);
    m_results.push_back(filter.Check(std::string_view(sjis)));
}

void DebugPelly2xxxFilterTest::Check1(std::uint32_t) {
    Queue(*m_spJapanese, "ハンバーグ");
}

void DebugPelly2xxxFilterTest::Check2(std::uint32_t) {
    Queue(*m_spJapanese, "０９０３３３３４４４４");
}

void DebugPelly2xxxFilterTest::Check3(std::uint32_t) {
    Queue(*m_spJapanese, "イシーナ");
}

// Queues seven words in one go, four for the Japanese filter and three for the English one. All
// land in the same two lists, which do not record the filter.
void DebugPelly2xxxFilterTest::Check4(std::uint32_t) {
    for (const char* word : {"イイヨマンテ", "イヨマンテ", "エエスキモー", "エスキモー"}) {
        Queue(*m_spJapanese, word);
    }
    for (const char* word : {"ＡＣＩＤ", "ＡＣＩＤＲＯＣＫ", "ＮＡＭＥ"}) {
        Queue(*m_spEnglish, word);
    }
}

// Takes the oldest word and its result together. The tests are needed because pop_front on an
// empty list is undefined. Dropping a result gives up only this page's share of it.
void DebugPelly2xxxFilterTest::DeleteWord(std::uint32_t) {
    if (!m_words.empty()) {
        m_words.pop_front();
    }
    if (!m_results.empty()) {
        m_results.pop_front();
    }
}

void DebugPelly2xxxFilterTest::Clear(std::uint32_t) {
    m_words.clear();
    m_results.clear();
}

bool DebugPelly2xxxFilterTest::State_Entry() {
    m_state.Set(&DebugPelly2xxxFilterTest::State_Idle);
    return false;
}

bool DebugPelly2xxxFilterTest::Draw() {
    DrawMenu();
    return true;
}

}  // namespace Mode
