// A frame's draw callbacks, run in the order of their keys. Main thread only.
//
//     packet.Push([sprite] { qoDrawSprite(&sprite); });
//     packet.Push([this] { DrawOnTop(); }, -100.0f);
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "engine/Memory/Memory.h"

namespace GFX {

class OrderPacket {
public:
    /// Bytes of one unit of capacity. A callback takes one entry, and as many more as hold what it has captured.
    static constexpr std::size_t kEntrySize = 32;

    OrderPacket() = default;
    OrderPacket(const OrderPacket&) = delete;
    OrderPacket& operator=(const OrderPacket&) = delete;
    virtual ~OrderPacket() = default;

    /// False when the engine's memory is short.
    bool Create(std::size_t capacity, std::uint32_t userWord = 0);
    void Release();

    /// Forgets the callbacks.
    void Reset();

    /// Copies the callback into the pool; false, and it is dropped, when the pool is full. One that is pushed while
    /// the packet is being executed runs at the end of that same pass.
    template <class Callback>
    bool Push(const Callback& callback, float key = 0.0f) {
        static_assert(std::is_trivially_destructible_v<Callback>, "the pool runs no destructors");
        static_assert(alignof(Callback) <= alignof(Node));
        void* const copy = Append([](void* stored) { (*static_cast<Callback*>(stored))(); }, sizeof(Callback), key);
        if (copy != nullptr) {
            new (copy) Callback(callback);
        }
        return copy != nullptr;
    }

    /// Callbacks with equal keys keep their order.
    void Sort(bool descending);
    void Execute();

    bool IsEmpty() const { return m_pHead == nullptr; }
    std::uint32_t GetUserWord() const { return m_uiUserWord; }

private:
    using Function = void (*)(void* argument);

    /// The function's argument lies behind it.
    struct alignas(16) Node {
        Node* next = nullptr;
        Function function = nullptr;
        float key = 0.0f;
    };
    static_assert(sizeof(Node) == kEntrySize);

    /// Answers the room for the argument, or null.
    void* Append(Function function, std::size_t argumentSize, float key);

    qoMemoryPtr<Node> m_pPool;
    std::size_t m_uiCapacity = 0;  ///< Entries, as the next.
    std::size_t m_uiUsed = 0;
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    std::uint32_t m_uiUserWord = 0;
};

}  // namespace GFX
