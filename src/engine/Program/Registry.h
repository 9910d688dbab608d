// Where shader programs live, and how they are found by global index. Any thread.
#pragma once

#include "engine/Program/Program.h"
#include "engine/Resource/Directory.h"

namespace QO::Shader {

class Registry {
public:
    static Registry& Get();

    static constexpr std::size_t BytesFor(std::size_t count) { return count * (Pool::kSlotSize + Table::kNodeSize); }

    /// Forgets every program but those under fixed indices.
    void Init(std::byte* memory, std::size_t count);

    /// Null when the index is not registered.
    Program* Find(std::uint32_t index) { return m_table.Find(index); }
    Program* FindForFrame(std::uint32_t index) { return m_table.FindForFrame(index); }

    /// A registered program that is still to be created, without a reference; null when there is no room.
    Program* Make(std::uint32_t index);

    void Remove(std::uint32_t index) { m_table.Remove(index); }
    void Recycle(Program* program);

    /// Destroys the programs still registered, but those under fixed indices, whoever holds them: they live in the
    /// buffer that is about to go. No frame may be running.
    void DestroyRegistered();

private:
    using Pool = Resource::SlotPool<sizeof(qoShaderProgram)>;
    using Table = Resource::Directory<Program>;

    Pool m_pool;
    Table m_table;
};

}  // namespace QO::Shader
