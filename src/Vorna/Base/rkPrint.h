// Text output of the race library: standard output, and a page of positioned debug lines that lasts one frame.
#pragma once

#include "Vorna/Base/rkMath.h"

#include <array>
#include <cstddef>

namespace rk {

/// As column and row of PrintAt: standard output instead of the page.
inline constexpr int kConsole = -127;

/// While set, what would go to standard output is dropped; the page still takes its lines. For a caller that sets the
/// same race up again in every frame, whose set-up would otherwise fill the log sixty times a second.
void SetConsoleQuiet(bool quiet);

// A formatted text is cut to 255 characters, and no newline is added.
[[gnu::format(printf, 1, 2)]] void Print(const char* format, ...);
/// To standard output when both column and row are negative, else to the page.
[[gnu::format(printf, 3, 4)]] void PrintAt(int column, int row, const char* format, ...);
[[gnu::format(printf, 3, 4)]] void PagePrint(int column, int row, const char* format, ...);
void PageAdd(int column, int row, const char* text);

/// Formats, without any output, for as many calls as the limit allows: a place for a breakpoint.
[[gnu::format(printf, 1, 2)]] void PrintCounted(const char* format, ...);
void SetPrintLimit(int limit);
void SetPrintCount(int count);

void PrintVector(const char* label, Vec2 v, bool newline = true);
void PrintVector(const char* label, Vec3 v, bool newline = true);
void PrintMatrix(const char* label, const Mtx& m);
void PagePrintVector(int column, int row, const char* label, Vec2 v);
void PagePrintVector(int column, int row, const char* label, Vec3 v);
void PagePrintMatrix(int column, int row, const char* label, const Mtx& m);

/// Makes the answer of a name getter safe to print.
constexpr const char* NameOrNone(const char* name) {
    return name != nullptr ? name : "NONE";
}
constexpr const char* BoolName(bool value) {
    return value ? "true" : "false";
}

/// The debug lines of the current frame. Lines that are too long, or too many, are dropped.
class CDebugPage {
public:
    struct SLine {
        int column = 0;
        int row = 0;
        const char* text = "";
    };

    static CDebugPage& Get();

    void Clear();
    void Add(int column, int row, const char* text);

    void Rewind() { m_cursor = 0; }
    /// An empty line once all were read.
    SLine Next() { return IsEnd() ? SLine{} : m_lines[m_cursor++]; }
    bool IsEnd() const { return m_cursor >= m_lineCount; }

private:
    static constexpr std::size_t kPoolSize = 2048;
    static constexpr std::size_t kMaxLines = 96;
    static constexpr std::size_t kMaxLineBytes = 80;  ///< With the end mark.

    std::array<char, kPoolSize> m_pool{};  ///< Its last byte stays 0 and ends a text that the pool cut short.
    std::size_t m_fill = 0;
    std::array<SLine, kMaxLines> m_lines{};
    std::size_t m_lineCount = 0;
    std::size_t m_cursor = 0;
};

}  // namespace rk
