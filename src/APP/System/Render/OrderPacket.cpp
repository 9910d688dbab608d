/*
 * Stores each callback as a node with its captured data right behind it in a linear pool, and
 * links the nodes into a list that gives the order of execution. Until Create succeeds the
 * capacity is 0 and Append refuses everything. Sort relinks nodes without moving them, and Reset
 * empties the pool in one step.
 */
#include "APP/System/Render/OrderPacket.h"

#include <utility>

namespace GFX {

bool OrderPacket::Create(std::size_t capacity, std::uint32_t userWord) {
    Release();
    // Keeps the product below from wrapping round to a small allocation.
    if (capacity > SIZE_MAX / kEntrySize) {
        return false;
    }
    m_pPool.reset(static_cast<Node*>(qoMemoryAlloc(qoMemoryKind::Main, alignof(Node), capacity * kEntrySize)));
    if (!m_pPool) {
        return false;
    }
    m_uiCapacity = capacity;
    m_uiUserWord = userWord;
    return true;
}

void OrderPacket::Release() {
    Reset();
    m_pPool.reset();
    m_uiCapacity = 0;
    m_uiUserWord = 0;
}

void OrderPacket::Reset() {
    m_uiUsed = 0;
    m_pHead = nullptr;
    m_pTail = nullptr;
}

void* OrderPacket::Append(Function function, std::size_t argumentSize, float key) {
    // One entry for the node plus the argument rounded up: 40 bytes take 1 + (40 + 31) / 32 = 3
    // entries.
    const std::size_t entries = 1 + (argumentSize + kEntrySize - 1) / kEntrySize;
    if (entries > m_uiCapacity - m_uiUsed) {
        return nullptr;
    }
    Node* const node = new (m_pPool.get() + m_uiUsed) Node{.function = function, .key = key};
    m_uiUsed += entries;
    (m_pTail != nullptr ? m_pTail->next : m_pHead) = node;
    m_pTail = node;
    return node + 1;
}

void OrderPacket::Sort(bool descending) {
    const auto precedes = [descending](const Node* a, const Node* b) {
        return descending ? a->key > b->key : a->key < b->key;
    };
    Node* unsorted = std::exchange(m_pHead, nullptr);
    m_pTail = nullptr;
    while (unsorted != nullptr) {
        Node* const node = std::exchange(unsorted, unsorted->next);

        // Nearly every callback has the default key, so the end is tried first.
        Node** link = m_pTail != nullptr && !precedes(node, m_pTail) ? &m_pTail->next : &m_pHead;
        // Stepping past equal keys as well is what keeps their order. From the tail's link the
        // loop ends at once.
        while (*link != nullptr && !precedes(node, *link)) {
            link = &(*link)->next;
        }
        node->next = std::exchange(*link, node);
        if (node->next == nullptr) {
            m_pTail = node;
        }
    }
}

void OrderPacket::Execute() {
    for (Node* node = m_pHead; node != nullptr; node = node->next) {
        node->function(node + 1);
    }
}

}  // namespace GFX
