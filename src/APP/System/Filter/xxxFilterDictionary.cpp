/*
 * Builds one word list by running Lua scripts. The constructors only start the readers; Update is
 * polled until all files have finished, then runs the scripts in order in one Lua state and lets
 * the readers go. The script calls back into Append, which stores each word as wide text.
 */
#include "APP/System/Filter/xxxFilterDictionary.h"

#include <algorithm>

#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuabindPack.h"
#include "APP/System/Text/Encoding.h"
#include "common/ByteReader.h"

namespace Sys::xxxFilter {
namespace {

using Utility::FilePack;

/// The announced size is only a hint, and comes from a file.
constexpr int kMaxReservedWords = 100000;

std::shared_ptr<FilePack> StartReading(std::string_view path) {
    return FilePack::CreateReader(path, FilePack::Mode::Async);
}

}  // namespace

xxxFilterDictionary::xxxFilterDictionary(std::string_view path) : m_scripts{StartReading(path)} {}

xxxFilterDictionary::xxxFilterDictionary(std::string_view commonPath, std::string_view path)
    : xxxFilterDictionary(StartReading(commonPath), path) {}

xxxFilterDictionary::xxxFilterDictionary(std::shared_ptr<FilePack> commonScript, std::string_view path)
    : m_scripts{std::move(commonScript), StartReading(path)} {}

bool xxxFilterDictionary::Update() {
    if (!std::ranges::all_of(m_scripts, &FilePack::Update)) {
        return false;
    }
    // The scripts are empty after the first completed call, so later calls answer true without
    // running them again. If any file failed, none is run.
    if (!m_scripts.empty() && std::ranges::none_of(m_scripts, &FilePack::IsError)) {
        RunScripts();
    }
    m_scripts.clear();
    return true;
}

void xxxFilterDictionary::Append(std::string_view utf8Word) {
    m_words.push_back(Utility::Utf8ToWide(utf8Word));
}

void xxxFilterDictionary::RunScripts() {
    Lua::LuabindPack pack;
    for (const std::shared_ptr<FilePack>& script : m_scripts) {
        pack.DoString(common::AsText(script->GetBytes()));
    }
    // The class must be known to the Lua state before ReadTable_xxxFilter is handed this object.
    Lua::Class<xxxFilterDictionary>(pack.GetState(), "xxxFilterDictionary")
        .Constructor<std::string_view>()
        .Method("Append", &xxxFilterDictionary::Append);

    if (const std::vector<Lua::Value> size = pack.Call("GetTableSize"); !size.empty()) {
        // Without the lower bound, a negative size would turn into a huge unsigned one.
        m_words.reserve(std::clamp(size.front().ToInt(), 0, kMaxReservedWords));
    }
    pack.Call("ReadTable_xxxFilter", this);
    if (pack.IsError()) {
        Printf(kLogError, "xxxFilterDictionary: ReadTable_xxxFilter failed\n");
    }
}

}  // namespace Sys::xxxFilter
