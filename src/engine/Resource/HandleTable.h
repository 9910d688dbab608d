// The map from a global index to its resource, over nodes that the owner supplies. Not locked.
#pragma once

#include <array>
#include <cstdint>
#include <new>

#include "engine/Resource/BlockPool.h"

namespace QO {

/// A hash of binary search trees. A table of capacity c holds at most c - 1 keys.
template <typename Value>
class HandleTable {
public:
    struct Node {
        Node* smaller;
        Node* larger;
        std::uint32_t key;
        Value* value;
    };

    /// `nodes` has room for `capacity` nodes; with none the table refuses every key.
    void Init(std::size_t capacity, void* nodes) {
        m_uiCapacity = nodes != nullptr ? capacity : 0;
        m_nodes.Init(sizeof(Node), capacity, nodes);
        Reset();
    }

    void Reset() {
        m_nodes.Reset();
        m_buckets.fill(nullptr);
        m_uiCount = 0;
    }

    Value* Find(std::uint32_t key) {
        const Node* node = LinkTo(key);
        return node != nullptr ? node->value : nullptr;
    }

    bool Contains(std::uint32_t key) { return LinkTo(key) != nullptr; }

    /// False when the key is present (its value stays) or the table is full.
    bool Insert(std::uint32_t key, Value* value) {
        Node*& link = LinkTo(key);
        if (link != nullptr || m_uiCount + 1 >= m_uiCapacity) {
            return false;
        }
        link = new (m_nodes.Take()) Node{nullptr, nullptr, key, value};
        ++m_uiCount;
        return true;
    }

    /// False when the key is absent.
    bool Remove(std::uint32_t key) {
        Node*& link = LinkTo(key);
        Node* node = link;
        if (node == nullptr) {
            return false;
        }
        link = Merge(node->smaller, node->larger);
        m_nodes.Give(node);
        --m_uiCount;
        return true;
    }

    std::size_t Count() const { return m_uiCount; }
    std::size_t Capacity() const { return m_uiCapacity; }

    /// One of the values, or null when the table is empty.
    Value* Any() const {
        for (const Node* root : m_buckets) {
            if (root != nullptr) {
                return root->value;
            }
        }
        return nullptr;
    }

private:
    static constexpr std::uint32_t kBucketCount = 101;

    /// The link that points to the key's node, or the empty link where that node would hang.
    Node*& LinkTo(std::uint32_t key) {
        Node** link = &m_buckets[key % kBucketCount];
        while (*link != nullptr && (*link)->key != key) {
            link = key < (*link)->key ? &(*link)->smaller : &(*link)->larger;
        }
        return *link;
    }

    /// Joins the two subtrees of a removed node under the largest node of the smaller one.
    static Node* Merge(Node* smaller, Node* larger) {
        if (smaller == nullptr) {
            return larger;
        }
        Node** link = &smaller;
        while ((*link)->larger != nullptr) {
            link = &(*link)->larger;
        }
        Node* root = *link;
        *link = root->smaller;
        root->smaller = smaller;
        root->larger = larger;
        return root;
    }

    BlockPool m_nodes;
    std::array<Node*, kBucketCount> m_buckets{};
    std::size_t m_uiCapacity = 0;
    std::size_t m_uiCount = 0;
};

}  // namespace QO
