/*
 * Sorts arrays by element, into a list of indices, or by several members in turn. A Sorter copies
 * the elements and gives each a record of its old index and a key; once a merge sort has ordered
 * the records, the elements, or just their indices, are read out in that order. Sorting by members
 * repeats this on the stretches of equal keys that the previous member left.
 */
#include <algorithm>
#include <cstring>

#include "ostrel/Script/Array.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
namespace detail {

/// One element being sorted.
struct sort_helper {
    ui32 index = 0;  ///< Its place before the sort.
    Any key;         ///< A float or a string.
};

}  // namespace detail

namespace {

using detail::sort_helper;
using Run = std::span<sort_helper>;

// Changes only the letters A to Z. The result is interned because have_equal_keys compares
// symbols, not characters.
const Symbol* lower_case(VM& vm, const Symbol* text) {
    String lowered(text->text(), &vm.alloc());
    for (char& letter : lowered) {
        if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<char>(letter - 'A' + 'a');
        }
    }
    return vm.intern(lowered);
}

// The numeric flag applies to numbers only; anything else still gets a string key, so one sort can
// mix both kinds. Integers become floats: 16777216 and 16777217 get the same key.
Any make_key(VM& vm, const Any& element, si32 flags) {
    if ((flags & kSortNumeric) != 0 && element.is_number()) {
        return vm.to_float(element);
    }
    const Symbol* text = vm.to_string(element);
    return (flags & kSortCaseInsensitive) != 0 ? lower_case(vm, text) : text;
}

bool have_equal_keys(const sort_helper& a, const sort_helper& b) {
    return a.key.is_same(b.key);
}

/// Sorts a copy of an array's elements, since scripts run in the middle of a sort and may change the array.
class Sorter {
public:
    Sorter(VM& vm, const Vector<Any>& elements, Any compare)
        : m_vm(vm),
          m_elements(elements),
          m_compare(std::move(compare)),
          m_records(elements.size(), &vm.alloc()),
          m_order(&vm.alloc()),
          m_merged(&vm.alloc()),
          m_moved(&vm.alloc()) {
        vm.spend(elements.size() * sizeof(sort_helper));
        for (ui32 index = 0; index < m_records.size(); ++index) {
            m_records[index].index = index;
        }
    }

    Run records() { return m_records; }

    /// False when the flags ask for unique keys and two are equal.
    bool sort_by_element(si32 flags) {
        // The compare function is given the keys, so they must stay the elements' plain strings,
        // neither lowered nor turned into floats.
        if (!m_compare.is_null()) {
            flags &= ~(kSortCaseInsensitive | kSortNumeric);
        }
        for (sort_helper& record : m_records) {
            record.key = make_key(m_vm, m_elements[record.index], flags);
        }
        sort(m_records, flags);
        // This looks at neighbouring keys, not at the compare function's answers: two different
        // strings that it calls equal still pass as unique.
        return (flags & kSortUnique) == 0 || std::ranges::adjacent_find(m_records, have_equal_keys) == m_records.end();
    }

    /// Sorts `run` by one member and adds the stretches that it leaves undecided to `ties`.
    void sort_by_member(Run run, const Symbol* name, si32 flags, Vector<Run>& ties) {
        for (sort_helper& record : run) {
            record.key = make_key(m_vm, m_vm.get_member(m_elements[record.index], name), flags);
        }
        sort(run, flags);
        for (auto first = run.begin(); first != run.end();) {
            const auto differs = [first](const sort_helper& record) { return !have_equal_keys(*first, record); };
            // Keys 1, 1, 2, 3, 3 give the ties [0, 2) and [3, 5). A key is the same as itself,
            // even NaN, so `last` always moves on.
            const auto last = std::find_if(first, run.end(), differs);
            if (last - first > 1) {
                ties.emplace_back(first, last);
            }
            first = last;
        }
    }

    Vector<Any> sorted_elements() const {
        Vector<Any> sorted(&m_vm.alloc());
        sorted.reserve(m_records.size());
        for (const sort_helper& record : m_records) {
            sorted.push_back(m_elements[record.index]);
        }
        return sorted;
    }

private:
    bool comes_before(const Any& a, const Any& b) {
        if (!m_compare.is_null()) {
            m_vm.push(b);
            m_vm.push(a);
            return m_vm.to_int(m_vm.call_value(m_compare, Any(), 2)) < 0;
        }
        // Floats come before strings, and two floats compare by value. Strings compare byte by
        // byte, so "10" precedes "9" and "Z" precedes "a".
        if (a.is_float() || b.is_float()) {
            return a.is_float() && (b.is_string() || a.rawf() < b.rawf());
        }
        return std::strcmp(a.symbol()->text(), b.symbol()->text()) < 0;
    }

    /// A merge sort, which stays in bounds whatever the order answers; the standard sorts do not. It merges the
    /// records' places back and forth between two lists and moves the records themselves once, at the end.
    void sort(Run run, si32 flags) {
        const auto count = static_cast<ui32>(run.size());
        m_order.resize(count);
        m_merged.resize(count);
        for (ui32 place = 0; place < count; ++place) {
            m_order[place] = place;
        }
        ui32* from = m_order.data();
        ui32* to = m_merged.data();
        // Each pass doubles the sorted stretches: five records take widths 1, 2 and 4. When spend
        // refuses, the loop ends early, but `from` still holds every place once, so no record is
        // lost.
        for (size_type width = 1; width < count && m_vm.spend(run.size() * sizeof(Any)); width *= 2) {
            for (size_type first = 0; first < count; first += 2 * width) {
                const size_type middle = std::min<size_type>(first + width, count);
                merge(run, from, first, middle, std::min<size_type>(middle + width, count), to);
            }
            std::swap(from, to);
        }
        if (from != m_order.data()) {
            std::copy_n(from, count, m_order.data());
        }
        m_moved.clear();
        m_moved.reserve(count);
        for (ui32 place = 0; place < count; ++place) {
            m_moved.push_back(std::move(run[m_order[place]]));
        }
        std::ranges::move(m_moved, run.begin());
        // Reversing also turns round records with equal keys, so they end in the opposite of their
        // earlier order.
        if ((flags & kSortDescending) != 0) {
            std::ranges::reverse(run);
        }
    }

    void merge(Run run, const ui32* from, size_type first, size_type middle, size_type last, ui32* to) {
        size_type left = first;
        size_type right = middle;
        for (size_type out = first; out < last; ++out) {
            // The right side goes first only when it is strictly before, so ties keep their order.
            // When the left is used up, `out < last` guarantees that the right still has a place.
            const bool take_right =
                left == middle || (right < last && comes_before(run[from[right]].key, run[from[left]].key));
            to[out] = from[take_right ? right++ : left++];
        }
    }

    VM& m_vm;
    const Vector<Any> m_elements;
    const Any m_compare;
    Vector<sort_helper> m_records;
    // What sort() works with, kept from one run to the next.
    Vector<ui32> m_order;
    Vector<ui32> m_merged;
    Vector<sort_helper> m_moved;
};

}  // namespace

bool Array::sort(const Any& compare, si32 flags) {
    Sorter sorter(vm(), m_elements, compare);
    if (!sorter.sort_by_element(flags)) {
        return false;
    }
    // This replaces whatever the array holds by now, including changes that scripts made during
    // the sort.
    assign(sorter.sorted_elements());
    return true;
}

bool Array::sort_indexed(const Any& compare, si32 flags, Array& result) {
    Sorter sorter(vm(), m_elements, compare);
    if (!sorter.sort_by_element(flags)) {
        return false;
    }
    // Emptied only after success, so a refused unique sort leaves `result` as it was.
    result.resize(0);
    for (const sort_helper& record : sorter.records()) {
        result.append(static_cast<si32>(record.index));
    }
    return true;
}

void Array::sort_on(Array& fields, Array& options) {
    verify(fields.size() == options.size(), "fields->size() == options->size()");
    if (size() < 2 || fields.size() == 0) {
        return;
    }

    Sorter sorter(vm(), m_elements, Any());
    // The runs are views into the sorter's records, whose number stays fixed. The first covers
    // them all; later fields sort only what is still tied.
    Vector<Run> runs(1, sorter.records(), &alloc());
    for (si32 depth = 0; depth < fields.size() && !runs.empty() && vm().spend(m_elements.size()); ++depth) {
        const si32 flags = vm().to_int(options.get(depth));
        const Symbol* name = vm().to_string(fields.get(depth));
        Vector<Run> ties(&alloc());
        for (const Run run : runs) {
            sorter.sort_by_member(run, name, flags, ties);
        }
        runs.swap(ties);
    }
    assign(sorter.sorted_elements());
}

}  // namespace ostrel
