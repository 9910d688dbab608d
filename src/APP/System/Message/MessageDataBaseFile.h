// One message table file: its loading, and its groups of id and text in file order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "APP/System/File/File.h"

namespace Sys {

class MessageDataBaseFile {
public:
    static constexpr std::int32_t kNoMessageID = -2;

    ~MessageDataBaseFile() { Release(); }

    /// Reads the file before it returns. Poll parses it.
    void Load(const char* path);
    /// True while busy, which a file that could not be read stays until it is released.
    bool Poll();
    void Release();

    /// Takes the groups from a file's text. A line that does not match its pattern is taken as it stands.
    void Parse(std::string_view text);
    bool IsParsed() const { return m_bParsed; }

    /// Null for an empty text. It is valid until the file is released.
    const char* GetMessage(int index) const;
    std::int32_t GetMessageID(int index) const;
    int GetMessageNum() const;
    std::int32_t GetMaxMessageID() const;  ///< The ids are compared as unsigned.

private:
    struct Group {
        std::int32_t id;
        std::string text;
    };

    static std::size_t GetMessageListTopLineRow(std::span<const std::string_view> lines);
    bool CheckParsed(const char* caller) const;
    const Group* FindGroup(int index, const char* caller) const;

    File::Handle m_handle;
    bool m_bParsed = false;
    std::vector<Group> m_groups;
    std::uint32_t m_uiMaxMessageID = 0;
};

}  // namespace Sys
