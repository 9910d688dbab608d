// The lists of the frame being recorded. The side lists and the sorted list are spliced into the main list when their
// bracket closes, so the draw thread only ever follows one chain. Not locked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Draw/DrawCommand.h"

namespace QO::Draw {

class CommandChain {
public:
    void Append(qoDrawCommand* command);

    /// Moves the other chain's commands to the end of this one.
    void Splice(CommandChain& other);

    qoDrawCommand* GetFirst() const { return m_pFirst; }

private:
    qoDrawCommand* m_pFirst = nullptr;
    qoDrawCommand* m_pLast = nullptr;
};

class SortedList {
public:
    static constexpr std::size_t kCapacity = 4095;

    /// Dropped when the list is full.
    void Add(qoDrawCommand* command, float key);

    /// Empties the list into the chain, by ascending key; equal keys keep their order.
    void MoveTo(CommandChain& chain);
    void Clear() { m_uiCount = 0; }

private:
    struct Entry {
        qoDrawCommand* command;
        float key;
    };

    void MergeSort(Entry* entries, std::size_t count);

    std::size_t m_uiCount = 0;
    std::array<Entry, kCapacity> m_entries;
    std::array<Entry, kCapacity / 2> m_leftHalf;
};

/// Puts together the draws of a chain that share a state key, each set where its first member was; the draws of a set
/// keep their order, none moves past a command without a key, and the draws over one surface keep theirs.
class StateGroups {
public:
    static constexpr std::size_t kCapacity = 4095;  ///< A longer chain keeps its order.

    void Regroup(CommandChain& chain);

private:
    static constexpr std::uint16_t kNone = 0xFFFF;

    struct Entry {
        qoDrawCommand* command;
        std::uint64_t key;
        const void* surface;
        std::uint16_t sameSurfaceBefore;  ///< The index of the last draw before it over the same surface, or kNone.
    };

    void FindSameSurfaces(std::size_t count);

    std::array<Entry, kCapacity> m_entries;
    std::array<bool, kCapacity> m_placed;
    std::array<std::uint16_t, kCapacity> m_bySurface;
};

class FrameLists {
public:
    /// Only the main list takes commands while no bracket is open.
    void Append(qoDrawList list, qoDrawCommand* command, float key);

    /// `depthTested` says whether the bracket's surface has a depth buffer: without one, every draw covers the one
    /// before it, and the early list keeps its order.
    void Open(bool depthTested) {
        m_bOpen = true;
        m_bRegroupsEarly = depthTested;
    }
    void Close();

    /// Closes a bracket that is still open, plans the frame's clears, and starts anew. Returns the first command, null
    /// when there was none. The frame begins on the screen.
    qoDrawCommand* Take();

    /// Starts anew without touching any command.
    void Forget();

private:
    bool m_bOpen = false;
    bool m_bRegroupsEarly = true;
    CommandChain m_main;
    CommandChain m_early;
    StateGroups m_earlyGroups;
    CommandChain m_middle;
    CommandChain m_late;
    SortedList m_sorted;
};

}  // namespace QO::Draw
