/*
 * Splits one block of the caller's memory into program slots and an index table, and builds
 * programs in place in the slots. The table decides what a lookup finds; the pool only lends the
 * memory.
 */
#include "engine/Program/Registry.h"

namespace QO::Shader {
namespace {

Registry g_registry;
Program g_emptyProgram;

}  // namespace

Registry& Registry::Get() {
    return g_registry;
}

void Registry::Init(std::byte* memory, std::size_t count) {
    m_pool.Init(memory, count);
    m_table.Init(memory + count * Pool::kSlotSize, count);
}

Program* Registry::Make(std::uint32_t index) {
    void* slot = m_pool.TakeFor(index);
    if (slot == nullptr) {
        return nullptr;
    }
    Program* program = new (slot) qoShaderProgram(index);
    if (!m_table.Insert(index, program)) {
        Recycle(program);
        return nullptr;
    }
    return program;
}

void Registry::Recycle(Program* program) {
    // Read first, since the destructor ends the object and the pool still needs its index.
    const std::uint32_t index = program->GetGlobalIndex();
    program->~Program();
    m_pool.GiveFor(index, program);
}

void Registry::DestroyRegistered() {
    while (Program* program = m_table.FindAny()) {
        // Each round unregisters the program it found, so the loop ends once FindAny has nothing
        // left.
        m_table.Remove(program->GetGlobalIndex());
        program->Destroy();
        Recycle(program);
    }
}

Program* Lookup(std::uint32_t index) {
    Program* program = g_registry.Find(index);
    return program == nullptr && Resource::IsFixedIndex(index) ? &g_emptyProgram : program;
}

Program* FindForFrame(std::uint32_t index) {
    return g_registry.FindForFrame(index);
}

}  // namespace QO::Shader
