/*
 * Keeps one shared, fixed-size list of tuning values, which callers fill at a chosen cell or at
 * the next row of column 0. The list stores the pointers it is given, so a value must outlive its
 * entry or the page must be reset first.
 */
#include "Vorna/Base/rkTunePage.h"

namespace rk {

CTunePage& CTunePage::Get() {
    static CTunePage page;
    return page;
}

void CTunePage::AddFloat(int column, int row, float* value, float min, float max, float step, const char* label) {
    if (!IsFull()) {
        m_items[m_itemCount++] = {value, min, max, step, label, column, row};
    }
}

void CTunePage::AddWithValue(int column, int row, float* value, float initial, float min, float max, float step,
                             const char* label) {
    // A full page leaves the value untouched as well: the initial value is written only together
    // with an entry.
    if (!IsFull()) {
        *value = initial;
        AddFloat(column, row, value, min, max, step, label);
    }
}

void CTunePage::AddNextRow(float* value, float min, float max, float step, const char* label) {
    AddFloat(0, m_nextRow++, value, min, max, step, label);
}

void CTunePage::AddNextRowWithValue(float* value, float initial, float min, float max, float step, const char* label) {
    AddWithValue(0, m_nextRow++, value, initial, min, max, step, label);
}

}  // namespace rk
