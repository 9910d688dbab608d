/*
 * Keeps a list's cursor and scroll window in step: moving the cursor also settles the top item.
 */
#include "APP/Mode/Debug/Panels/CommonScrList2.h"

#include <algorithm>

void CommonScrList2::Init(int n) {
    m_niRows = n;
    m_niCount = n;
    m_niTop = 0;
}

void CommonScrList2::Move(int delta) {
    m_niCursor += delta;
    if (m_niCursor >= m_niCount) {
        m_niCursor = 0;
        m_niTop = 0;
    } else if (m_niCursor < 0) {
        m_niCursor = m_niCount - 1;
        // Puts the last item in the window's bottom row: count 20 and rows 5 give top 14, showing
        // items 14 to 19.
        m_niTop = m_niCount == m_niRows ? 0 : std::max(m_niCount - 1 - m_niRows, 0);
    } else if (m_niCursor > m_niTop + m_niRows) {
        m_niTop = m_niCursor - m_niRows;
    } else if (m_niCursor < m_niTop) {
        m_niTop = m_niCursor;
    }
}

void CommonScrList2::SetCursor(int item) {
    // The inner max keeps clamp's upper bound at 0 for an empty list.
    m_niCursor = std::clamp(item, 0, std::max(m_niCount - 1, 0));
    if (m_niCursor > m_niTop + m_niRows) {
        m_niTop = m_niCursor - m_niRows;
    } else if (m_niCursor < m_niTop) {
        m_niTop = m_niCursor;
    }
}
