/*
 * Does the slower work of a value stack kept in one buffer: making room, clearing what lies above
 * the top and failing.
 */
#include "ostrel/Script/Stack.h"

#include <algorithm>

namespace ostrel {
namespace {

constexpr size_type kLargestUpsize = 0x0FFFFFFF;
constexpr size_type kGrowthSlack = 4;

}  // namespace

void Stack::upsize(size_type count) {
    require(count <= kLargestUpsize, "current_+us>=current_");
    if (size() + count > capacity()) {
        grow(count);
    }
    m_end += count;
}

void Stack::release_unused() {
    std::fill(m_end, m_limit, Any());
}

void Stack::fail(const char* expression) {
    fail_assertion(expression);
}

void Stack::grow(size_type extra) {
    const size_type used = size();
    const size_type old = capacity();
    // A full stack of 10 asked for one more goes to 1 + 10 + 5 + 4 = 20.
    const size_type wanted = old == 0 ? extra : extra + old + old / 2 + kGrowthSlack;
    m_storage.reserve(wanted);
    m_storage.resize(wanted);
    // Resizing may move the values, so both pointers are made anew.
    m_end = m_storage.data() + used;
    m_limit = m_storage.data() + wanted;
}

}  // namespace ostrel
