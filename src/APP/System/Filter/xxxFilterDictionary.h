// One word list of the filter, read from Lua in the background. Main thread only.
//
// A common script and the dictionary's own script run in one state. Together they define GetTableSize(), the number of
// words, and ReadTable_xxxFilter(dictionary), which calls dictionary:Append(word) for each of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "APP/System/File/FilePack.h"
#include "APP/System/Filter/WordCheck.h"

namespace Sys::xxxFilter {

class xxxFilterDictionary {
public:
    /// No script and no words.
    xxxFilterDictionary() = default;
    /// One script that does the work of both.
    explicit xxxFilterDictionary(std::string_view path);
    xxxFilterDictionary(std::string_view commonPath, std::string_view path);
    xxxFilterDictionary(std::shared_ptr<Utility::FilePack> commonScript, std::string_view path);

    /// True once the words are usable. A dictionary that lacks either file is empty; one whose script fails keeps the
    /// words that it has by then.
    bool Update();

    void Append(std::string_view utf8Word);

    WordList GetWords() const { return m_words; }

private:
    void RunScripts();

    std::vector<std::shared_ptr<Utility::FilePack>> m_scripts;  ///< In running order; released once read.
    std::vector<std::wstring> m_words;
};

}  // namespace Sys::xxxFilter
