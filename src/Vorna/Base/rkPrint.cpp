/*
 * Formats text into one shared buffer and passes it to standard output or to the debug page. The
 * vector and matrix printers build on Print and PagePrint. The page copies what it is given, so
 * the buffer is free for the next call, and its lines stay until Clear. Buffer, counters and page
 * are global and have no lock, so calls from several threads must not overlap.
 */
#include "Vorna/Base/rkPrint.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace rk {
namespace {

constexpr std::size_t kFormatSize = 256;

// Overwritten by each Format call, so its text must not be kept or passed as an argument to
// another print.
char g_formatted[kFormatSize];
// At 0, PrintCounted does nothing until SetPrintLimit raises it.
int g_printLimit = 0;
int g_printCount = 0;
bool g_consoleQuiet = false;

void PutConsole(const char* text) {
    if (!g_consoleQuiet) {
        std::fputs(text, stdout);
    }
}

[[gnu::format(printf, 1, 0)]] const char* Format(const char* format, std::va_list arguments) {
    std::vsnprintf(g_formatted, sizeof g_formatted, format, arguments);
    return g_formatted;
}

// Mtx stores its axes one after another; here they become columns, with the translation as the
// fourth. The constant last row is left out.
std::array<std::array<float, 4>, 3> RowsOf(const Mtx& m) {
    return {{{m.x.x, m.y.x, m.z.x, m.t.x}, {m.x.y, m.y.y, m.z.y, m.t.y}, {m.x.z, m.y.z, m.z.z, m.t.z}}};
}

}  // namespace

void SetConsoleQuiet(bool quiet) {
    g_consoleQuiet = quiet;
}

void Print(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    PutConsole(Format(format, arguments));
    va_end(arguments);
}

void PrintAt(int column, int row, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const char* text = Format(format, arguments);
    va_end(arguments);
    // Both must be negative: column -1 with row 5 still goes to the page.
    if (column < 0 && row < 0) {
        PutConsole(text);
    } else {
        PageAdd(column, row, text);
    }
}

void PagePrint(int column, int row, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    PageAdd(column, row, Format(format, arguments));
    va_end(arguments);
}

void PageAdd(int column, int row, const char* text) {
    CDebugPage::Get().Add(column, row, text);
}

void PrintCounted(const char* format, ...) {
    // With a limit of 3 and a count of 0, three calls format and the fourth returns at once.
    // SetPrintCount(0) starts over.
    if (g_printCount >= g_printLimit) {
        return;
    }
    ++g_printCount;
    std::va_list arguments;
    va_start(arguments, format);
    Format(format, arguments);
    va_end(arguments);
}

void SetPrintLimit(int limit) {
    g_printLimit = limit;
}

void SetPrintCount(int count) {
    g_printCount = count;
}

void PrintVector(const char* label, Vec2 v, bool newline) {
    Print("%s(%f, %f)%s", label, v.z, v.x, newline ? "\n" : "");
}

void PrintVector(const char* label, Vec3 v, bool newline) {
    Print("%s(%f, %f, %f)%s", label, v.x, v.y, v.z, newline ? "\n" : "");
}

void PrintMatrix(const char* label, const Mtx& m) {
    if (*label != '\0') {
        Print("%s\n", label);
    }
    for (const auto& r : RowsOf(m)) {
        Print("| %7.4f, %7.4f, %7.4f, %f |\n", r[0], r[1], r[2], r[3]);
    }
}

void PagePrintVector(int column, int row, const char* label, Vec2 v) {
    PagePrint(column, row, "%s(%7.1f, %7.1f)\n", label, v.z, v.x);
}

void PagePrintVector(int column, int row, const char* label, Vec3 v) {
    PagePrint(column, row, "%s(%7.1f, %7.1f, %7.1f)\n", label, v.x, v.y, v.z);
}

void PagePrintMatrix(int column, int row, const char* label, const Mtx& m) {
    if (*label != '\0') {
        // A label takes a row of its own: from row 10 the matrix fills 11 to 13, without a label
        // 10 to 12.
        PagePrint(column, row++, "%s\n", label);
    }
    for (const auto& r : RowsOf(m)) {
        PagePrint(column, row++, "| %7.4f, %7.4f, %7.4f, %7.1f |\n", r[0], r[1], r[2], r[3]);
    }
}

CDebugPage& CDebugPage::Get() {
    static CDebugPage page;
    return page;
}

// Old texts stay in the pool until overwritten, so a line taken from Next must not be used after
// this.
void CDebugPage::Clear() {
    m_pool.front() = '\0';
    m_fill = 0;
    m_lineCount = 0;
    m_cursor = 0;
}

void CDebugPage::Add(int column, int row, const char* text) {
    const std::size_t room = kPoolSize - 1 - m_fill;
    // The cut comes before the length check. With 30 bytes of room, a text of 100 characters keeps
    // its first 30; with ample room it is dropped whole, as 79 characters is the longest that
    // fits.
    const std::size_t size = std::min(std::strlen(text) + 1, room);
    if (m_lineCount == kMaxLines || room == 0 || size > kMaxLineBytes) {
        return;
    }
    char* copy = &m_pool[m_fill];
    std::memcpy(copy, text, size);
    m_fill += size;
    m_lines[m_lineCount++] = {column, row, copy};
}

}  // namespace rk
