// The script classes that are a few floats: Matrix, Point, Rectangle and ColorTransform.
#pragma once

#include "ostrel/Library/Binding.h"
#include "ostrel/Support/Geometry.h"

namespace ostrel::as20 {

/// (x, y) is the top left corner.
struct Area {
    flt x = 0;
    flt y = 0;
    flt width = 0;
    flt height = 0;

    flt right() const { return x + width; }
    flt bottom() const { return y + height; }
    bool operator==(const Area&) const = default;
};

/// Red, green, blue, alpha. A multiplier of 1 changes nothing.
struct Tint {
    std::array<flt, 4> multipliers{};
    std::array<flt, 4> offsets{};
};

/// `Fields` is a struct of floats, in the order of the constructor's arguments.
template <class Fields, library::BindingName TypeText>
class ValueObject final : public Object {
public:
    static inline const TypeDescriptor kType = TypeDescriptor::draw();
    static constexpr const char* kTypeText = TypeText.text;

    ValueObject(VM& vm, const Fields& fields) : Object(vm, kType), value(fields) {}

    /// The factory. A field without an argument is 0, even where that makes a useless value.
    static ObjectPtr construct(VM& vm) {
        std::array<flt, sizeof(Fields) / sizeof(flt)> numbers{};
        for (ui32 index = 0; index < numbers.size() && index < vm.argument_count(); ++index) {
            numbers[index] = VM::to_float(vm.argument(index + 1));
        }
        return vm.make<ValueObject>(std::bit_cast<Fields>(numbers));
    }

    Fields value;
};

using Matrix = ValueObject<ostrel::Matrix, "as20::Matrix*">;
using Point = ValueObject<Position, "as20::Point*">;
using Rectangle = ValueObject<Area, "as20::Rectangle*">;
using ColorTransform = ValueObject<Tint, "as20::ColorTransform*">;

}  // namespace ostrel::as20

namespace ostrel::library {

template <class Self, class Other>
Any call_with_argument(Any (*body)(Self&, const Other&), Call& call) {
    Self* self = call.self<Self>();
    const Ptr<Other> other = self != nullptr ? call.object<Other>(1, "arg1") : nullptr;
    return other ? body(*self, *other) : call.no_result();
}

template <auto Body>
Any with_argument(Call& call) {
    return call_with_argument(Body, call);
}

/// The native for `Any body(T& self, const U& argument)`, which runs only when both are of their classes.
template <auto Body, BindingName Name>
inline constexpr Native bind_pair = bind<with_argument<Body>, Name>;

template <class T>
void define_value_class(Object& holder, const char* name, std::span<const Member> members,
                        std::span<const Member> statics = {}) {
    define_class(holder,
                 {.name = name, .type = T::kType.id, .members = members, .factory = T::construct, .statics = statics});
}

}  // namespace ostrel::library
