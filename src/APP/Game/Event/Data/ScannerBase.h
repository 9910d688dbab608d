// Reads the scene files' tag text: tags in angle brackets, each value the text from a tag's ">" to the next "<". It
// keeps a copy of the text and a cursor; searches start at the cursor, optionally only up to a limiting tag. It checks
// no nesting: the readers decide the structure by the order in which they look for tags. Any one thread.
//
//     scanner.SetText(bytes, size);
//     while (scanner.HasBefore("<SEED>", "</LIST>") && scanner.SkipTo("<SEED>")) { scanner.ReadInt(v, "<ID>",
//     "</SEED>"); }
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ScannerBase {
public:
    static constexpr std::size_t kValueSize = 512;  ///< Of a value or a tag, with its end; longer ones are cut.

    ScannerBase() = default;
    virtual ~ScannerBase() = default;

    void SetText(std::span<const std::uint8_t> bytes);
    void SetText(std::string_view text);
    void Rewind() { m_niCursor = 0; }
    int GetCursor() const { return m_niCursor; }
    int GetLength() const { return static_cast<int>(m_text.size()); }

    /// The index after the path's last tag, searched in [start, end). A path of several tags matches them in order
    /// with other tags between. A tag whose ">" is the last character before `end` is not found.
    std::optional<int> FindPath(std::string_view path, int start, int end) const;
    /// From the cursor (or from 0) to the end.
    std::optional<int> Find(std::string_view path, bool fromCursor = true) const;
    /// Moves the cursor past the path; false, with the cursor left, when it is not found.
    bool SkipTo(std::string_view path);
    /// Whether the path comes after the cursor and before the end of the limit; a limit not found is no limit.
    bool HasBefore(std::string_view path, const char* limit) const;
    /// The index after the path, searched from the cursor up to the end of the limit (or of the text).
    std::optional<int> Locate(std::string_view path, const char* limit) const;

    /// The characters after the path up to the next "<" (a value with no "<" after it is not found). The
    /// destination is left as it was on failure.
    bool ReadText(std::string& destination, std::string_view path, const char* limit) const;
    /// The same, into a field of `size` bytes: at most size - 1 characters, cut on a UTF-8 boundary.
    bool ReadText(char* destination, std::size_t size, std::string_view path, const char* limit) const;
    /// Base 10, leading white space skipped, up to the first character that is not part of the number; 0 without
    /// digits.
    bool ReadInt(std::int32_t& destination, std::string_view path, const char* limit) const;
    bool ReadFloat(float& destination, std::string_view path, const char* limit) const;

private:
    int m_niCursor = 0;
    std::vector<char> m_text;
};
