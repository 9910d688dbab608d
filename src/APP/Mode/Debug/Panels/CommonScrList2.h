// The cursor and scroll window of a vertical list in the developer tools. Main thread only.
#pragma once

#include <string>
#include <string_view>

class CommonScrList2 {
public:
    virtual ~CommonScrList2() = default;

    /// rows = count = n, the window at the top; the cursor keeps its place.
    void Init(int n);
    void SetCount(int count) { m_niCount = count; }
    /// Moves by delta, wrapping at both ends and scrolling so that top <= cursor <= top + rows.
    void Move(int delta);
    /// Moves by a page of rows, as the long lists' left and right do.
    void Page(int direction) { Move(direction * m_niRows); }

    int GetCursor() const { return m_niCursor; }
    int GetTop() const { return m_niTop; }
    int GetRows() const { return m_niRows; }
    int GetCount() const { return m_niCount; }
    /// Puts the cursor on an item (clamped into the list) and scrolls the window to show it.
    void SetCursor(int item);
    void Reset() { SetCursor(0); }

    /// "> " before the cursor's item and two blanks before any other.
    std::string_view Mark(int item) const { return item == m_niCursor ? "> " : "  "; }

private:
    int m_niRows = 0;  ///< The window shows rows + 1 items from top.
    int m_niCount = 0;
    int m_niCursor = 0;
    int m_niTop = 0;
};
