/*
 * Finds a code's text by a linear search of the rows, where the first match wins.
 */
#include "APP/System/Error/TableCategory.h"

#include <algorithm>

namespace Sys::Error {

std::string TableCategory::message(int value) const {
    const auto row = std::ranges::find(m_rows, value, &MessageRow::value);
    return row != m_rows.end() ? row->message : m_pOtherMessage;
}

}  // namespace Sys::Error
