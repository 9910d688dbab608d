// The script array, with joining and sorting.
#pragma once

#include <span>

#include "ostrel/Script/Object.h"

namespace ostrel {

/// Bits of a sort's options.
enum SortFlag : si32 {
    kSortCaseInsensitive = 1,
    kSortDescending = 2,
    kSortUnique = 4,  ///< The sort fails, changing nothing, when two keys are equal.
    kSortReturnIndexedArray = 8,
    kSortNumeric = 16,
};

/// Whatever would make an array longer than kMaxSize is reported and changes nothing.
class Array final : public Object {
public:
    static constexpr TypeDescriptor kType{SOTYPE_ARRAY, &Object::kType};
    static constexpr const char* kTypeText = "Array*";
    static constexpr size_type kMaxSize = 1 << 20;

    explicit Array(VM& vm);
    /// `count` null elements. A negative count gives none, and that length.
    Array(VM& vm, si32 count);

    /// The number of elements.
    si32 size() const { return static_cast<si32>(m_elements.size()); }
    /// What scripts see: size(), except while a negative length that they asked for stands.
    si32 length() const { return m_length; }
    /// Valid until the array changes size, so until a script runs.
    std::span<Any> elements() { return m_elements; }

    /// Undefined beyond the end. A negative index names a property.
    Any get(si32 index);
    /// Grows the array with nulls as far as needed. A negative index names a property.
    void set(si32 index, Any value);

    /// Each of these sets the length and says whether there was room. A negative `length` empties the array and stands.
    bool resize(si32 length, const Any& fill = {});
    bool append(Any value);
    /// Opens a gap of `count` nulls; `index` is at most size().
    bool insert(si32 index, si32 count);

    /// These three return the elements that they take out. Ranges are cut to the array.
    Ptr<Array> remove_range(si32 index, si32 count);
    /// Inserts the running native's arguments from the third on.
    Ptr<Array> replace_range(si32 index, si32 delete_count, si32 insert_count);
    /// Leaves exactly `index` elements.
    Ptr<Array> truncate(si32 index);

    /// An array that contains itself counts as the empty text there.
    const Symbol* join(const Symbol* separator);

    /// `compare` is a function, which receives the elements' strings, or null. Both say whether they sorted.
    bool sort(const Any& compare, si32 flags);
    /// Leaves this array alone and fills `result` with the indices in sorted order.
    bool sort_indexed(const Any& compare, si32 flags, Array& result);
    /// Sorts by the members named in `fields`, each with the flags at the same index of `options`.
    void sort_on(Array& fields, Array& options);

    void finalise() override;
    void mark_texts() const override;

private:
    bool has_room_for(size_type size) const;
    Ptr<Array> copy_range(si32 index, si32 count) const;
    void assign(Vector<Any> elements);

    Vector<Any> m_elements;
    si32 m_length = 0;
    bool m_joining = false;
};

}  // namespace ostrel
