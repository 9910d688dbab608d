/*
 * Moves registers into a larger block when a file outgrows its storage, and tells the VM when a
 * scope node dies.
 */
#include "ostrel/Script/FunFrame.h"

#include "ostrel/Script/VM.h"

namespace ostrel {

const Any kUndefinedRegister = Any::undefined();

void RegisterFile::reallocate(ui32 capacity) {
    Any* data = static_cast<Any*>(allocate(*m_alloc, capacity * sizeof(Any)));
    std::uninitialized_move_n(m_data, m_size, data);
    // The moved-from values still need destroying before their storage goes.
    std::destroy_n(m_data, m_size);
    free_storage();
    m_data = data;
    m_capacity = capacity;
}

EnvList::~EnvList() {
    vm().note_property_change();
}

}  // namespace ostrel
