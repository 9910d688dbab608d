// The actions on single strings and numbers. Strings are counted in bytes throughout.
#include <algorithm>
#include <cstdlib>

#include "ostrel/Interpreter/Interpreter.h"

namespace ostrel {

void Interpreter::extract_string() {
    const si32 count = pop_int();
    const si32 index = pop_int();
    const std::string_view text = pop_string()->view();
    const size_type start = std::min(static_cast<size_type>(std::max(index, 1) - 1), text.size());
    push(m_vm.intern(text.substr(start, count < 0 ? text.npos : static_cast<size_type>(count))));
}

void Interpreter::first_byte() {
    push(si32{static_cast<signed char>(pop_string()->text()[0])});
}

void Interpreter::byte_to_string() {
    const char text[] = {static_cast<char>(pop_int()), '\0'};
    push(m_vm.intern(text));
}

void Interpreter::random_number() {
    // In 64 bits: for a range of 1 the divisor is 2^31.
    const std::int64_t divisor = std::int64_t{kIntMax} / std::max(pop_int(), 1) + 1;
    push(static_cast<si32>(std::rand() / divisor));
}

}  // namespace ostrel
