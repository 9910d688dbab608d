/*
 * Stores a script array's elements in a vector and keeps beside it the length that scripts see,
 * which differs from the element count only while a negative length stands. Growth is checked
 * against kMaxSize before anything changes and is charged to the VM through spend. Operations that
 * take elements out copy the range first, then erase or resize, so the removed elements live on in
 * the returned array.
 */
#include "ostrel/Script/Array.h"

#include <algorithm>

#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

/// splice(start, deleteCount, ...items).
constexpr ui32 kFirstInsertedArgument = 3;

}  // namespace

Array::Array(VM& vm) : Object(vm, kType), m_elements(&vm.alloc()) {}

Array::Array(VM& vm, si32 count) : Array(vm) {
    resize(count);
}

Any Array::get(si32 index) {
    if (index < 0) {
        const Property* property = lookup(vm().to_string(index));
        return property != nullptr && !property->is_accessor() ? property->value : Any::undefined();
    }
    return index < size() ? m_elements[static_cast<size_type>(index)] : Any::undefined();
}

void Array::set(si32 index, Any value) {
    if (index < 0) {
        put(vm().to_string(index), std::move(value));
        return;
    }
    const auto position = static_cast<size_type>(index);
    // The room check must come before index + 1: the largest si32 is refused there, so the
    // addition cannot overflow.
    if (index < size() || (has_room_for(position + 1) && resize(index + 1))) {
        m_elements[position] = std::move(value);
    }
}

bool Array::resize(si32 length, const Any& fill) {
    const si32 new_size = std::max(length, 0);
    if (!has_room_for(static_cast<size_type>(new_size))) {
        return false;
    }
    vm().spend(static_cast<size_type>(std::max(new_size - size(), 0)) * sizeof(Any));
    m_elements.resize(static_cast<size_type>(new_size), fill);
    // The length is kept as asked for, not as new_size: resize(-3) leaves no elements and a
    // length() of -3.
    m_length = length;
    return true;
}

bool Array::append(Any value) {
    if (!resize(size() + 1)) {
        return false;
    }
    m_elements.back() = std::move(value);
    return true;
}

bool Array::insert(si32 index, si32 count) {
    const auto added = static_cast<size_type>(std::max(count, 0));
    if (!has_room_for(m_elements.size() + added)) {
        return false;
    }
    vm().spend(m_elements.size() + added * sizeof(Any));
    m_elements.insert(m_elements.begin() + std::clamp(index, 0, size()), added, Any());
    m_length = size();
    return true;
}

Ptr<Array> Array::remove_range(si32 index, si32 count) {
    Ptr<Array> removed = copy_range(index, count);
    if (removed->size() > 0) {
        vm().spend(m_elements.size());
        // The copy has already cut the range: on five elements, index -2 and count 3 remove
        // elements 0 to 2.
        const auto first = m_elements.begin() + std::max(index, 0);
        m_elements.erase(first, first + removed->size());
        m_length = size();
    }
    return removed;
}

Ptr<Array> Array::replace_range(si32 index, si32 delete_count, si32 insert_count) {
    index = std::clamp(index, 0, size());
    delete_count = std::clamp(delete_count, 0, size() - index);
    insert_count = std::max(insert_count, 0);
    // Checked on the final size before anything is removed, so that a refusal leaves the array
    // whole. With five elements, index 3, delete_count 4 and one insertion, the delete is cut to 2
    // and the final size is 4.
    if (!has_room_for(static_cast<size_type>(size() - delete_count) + static_cast<size_type>(insert_count))) {
        return vm().make<Array>();
    }

    Ptr<Array> removed = remove_range(index, delete_count);
    insert(index, insert_count);
    for (si32 item = 0; item < insert_count; ++item) {
        set(index + item, vm().argument(kFirstInsertedArgument + static_cast<ui32>(item)));
    }
    return removed;
}

Ptr<Array> Array::truncate(si32 index) {
    // A negative index takes out everything and then stands as the length; one past the end
    // returns an empty array and grows this one.
    Ptr<Array> removed = copy_range(index, size());
    resize(index);
    return removed;
}

const Symbol* Array::join(const Symbol* separator) {
    const VM::Nesting nesting(vm());
    if (m_joining || !nesting.allowed()) {
        return vm().intern("");
    }

    // An element's toString may change the array, or drop the last reference to it.
    const Ptr<Array> self = this;
    String text(&alloc());
    m_joining = true;
    // size() is read afresh each time, since a toString may shrink the array. When the text grows
    // too long or spend refuses, the text so far is the result.
    for (si32 index = 0; index < size() && text.size() <= VM::kMaxStringLength && vm().spend(1); ++index) {
        if (index > 0) {
            text += separator->view();
        }
        text += vm().to_string(get(index))->view();
    }
    m_joining = false;
    return vm().intern(text);
}

void Array::mark_texts() const {
    Object::mark_texts();
    for (const Any& element : m_elements) {
        mark_text(element);
    }
}

void Array::finalise() {
    Object::finalise();
    resize(0);
}

bool Array::has_room_for(size_type size) const {
    if (size > kMaxSize) {
        report_error("Script error: an array cannot hold %zu elements.\n", size);
    }
    return size <= kMaxSize;
}

Ptr<Array> Array::copy_range(si32 index, si32 count) const {
    index = std::clamp(index, 0, size());
    count = std::clamp(count, 0, size() - index);
    Ptr<Array> copy = vm().make<Array>(count);
    std::copy_n(m_elements.begin() + index, count, copy->m_elements.begin());
    return copy;
}

void Array::assign(Vector<Any> elements) {
    // A negative length stands until the number of elements changes.
    if (elements.size() != m_elements.size()) {
        m_length = static_cast<si32>(elements.size());
    }
    // The old elements leave with the parameter, so they are released only once the new ones are
    // in place.
    m_elements.swap(elements);
}

}  // namespace ostrel
