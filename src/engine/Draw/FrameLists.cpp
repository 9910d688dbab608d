/*
 * Links recorded commands into chains and folds a bracket's side lists into the main one. Append
 * files a command under its list, Close regroups the early chain and then joins everything to the
 * main chain, and Take closes and passes the head to PlanScreenClears. A chain runs through the
 * commands' own next pointers, so a command can be in one chain at a time; the sorted list holds
 * its commands in an array until MoveTo links them.
 */
#include "engine/Draw/FrameLists.h"

#include <algorithm>
#include <functional>
#include <span>

#include "engine/Target/TargetCommands.h"

namespace QO::Draw {

void CommandChain::Append(qoDrawCommand* command) {
    command->SetNext(nullptr);
    if (m_pLast != nullptr) {
        m_pLast->SetNext(command);
    } else {
        m_pFirst = command;
    }
    m_pLast = command;
}

void CommandChain::Splice(CommandChain& other) {
    // Without this return an empty chain would overwrite the tail with null, and the next Append
    // would lose the whole list.
    if (other.m_pFirst == nullptr) {
        return;
    }
    if (m_pLast != nullptr) {
        m_pLast->SetNext(other.m_pFirst);
    } else {
        m_pFirst = other.m_pFirst;
    }
    m_pLast = other.m_pLast;
    other = {};
}

void SortedList::Add(qoDrawCommand* command, float key) {
    if (m_uiCount < kCapacity) {
        m_entries[m_uiCount++] = {command, key};
    }
}

void SortedList::MoveTo(CommandChain& chain) {
    MergeSort(m_entries.data(), m_uiCount);
    for (const Entry& entry : std::span(m_entries).first(m_uiCount)) {
        chain.Append(entry.command);
    }
    Clear();
}

// Unlike std::stable_sort this allocates nothing, and a key that is not a number does no harm.
void SortedList::MergeSort(Entry* entries, std::size_t count) {
    if (count < 2) {
        return;
    }
    // The left half is the smaller one, at most 4095 / 2 = 2047 entries, which is what m_leftHalf
    // holds. The recursive calls share that buffer, so it is filled only after both have returned.
    const std::size_t leftCount = count / 2;
    Entry* right = entries + leftCount;
    Entry* const rightEnd = entries + count;
    MergeSort(entries, leftCount);
    MergeSort(right, count - leftCount);
    // The halves already follow each other. A key that is not a number fails this test and merely
    // leads to a merge.
    if (right[-1].key <= right->key) {
        return;
    }

    Entry* left = m_leftHalf.data();
    Entry* const leftEnd = std::copy_n(entries, leftCount, left);
    Entry* out = entries;
    // On equal keys the left entry goes first, which keeps the order of recording. What remains of
    // the right half at the end is already in its place.
    while (left != leftEnd && right != rightEnd) {
        *out++ = right->key < left->key ? *right++ : *left++;
    }
    std::copy(left, leftEnd, out);
}

// Sorts the indices by surface and then by position, so draws over one surface become neighbours
// and each finds its predecessor beside it. Indices stay below 4095 and never equal kNone.
void StateGroups::FindSameSurfaces(std::size_t count) {
    std::size_t withSurface = 0;
    for (std::size_t index = 0; index < count; ++index) {
        m_entries[index].sameSurfaceBefore = kNone;
        if (m_entries[index].surface != nullptr) {
            m_bySurface[withSurface++] = static_cast<std::uint16_t>(index);
        }
    }
    const auto bySurface = std::span(m_bySurface).first(withSurface);
    std::ranges::sort(bySurface, [this](std::uint16_t left, std::uint16_t right) {
        // std::less orders pointers to unrelated objects, for which a plain < promises no
        // consistent result.
        const std::less<const void*> before;
        const void* const leftSurface = m_entries[left].surface;
        const void* const rightSurface = m_entries[right].surface;
        return before(leftSurface, rightSurface) || (leftSurface == rightSurface && left < right);
    });
    for (std::size_t at = 1; at < bySurface.size(); ++at) {
        if (m_entries[bySurface[at]].surface == m_entries[bySurface[at - 1]].surface) {
            m_entries[bySurface[at]].sameSurfaceBefore = bySurface[at - 1];
        }
    }
}

void StateGroups::Regroup(CommandChain& chain) {
    std::size_t count = 0;
    for (qoDrawCommand* command = chain.GetFirst(); command != nullptr; command = command->GetNext()) {
        // Nothing has been relinked yet, so the chain is still whole.
        if (count == kCapacity) {
            return;
        }
        m_entries[count++] = {.command = command, .key = command->GetStateKey(), .surface = command->GetSurface()};
    }
    FindSameSurfaces(count);
    std::fill_n(m_placed.begin(), count, false);
    CommandChain grouped;
    // Keys 5, 7, 5, 0, 5 come out as 5, 5, 7, 0, 5: the last one stays behind the keyless command.
    // Append overwrites next pointers, so this walks the copied entries and not the chain.
    for (std::size_t first = 0; first < count; ++first) {
        if (m_placed[first]) {
            continue;
        }
        const std::uint64_t key = m_entries[first].key;
        grouped.Append(m_entries[first].command);
        m_placed[first] = true;
        // The rest of the set, up to the next command that keeps its place, but for the draws that would move past
        // another over their surface: where two depths are equal, the later draw shows.
        for (std::size_t later = first + 1; key != 0 && later < count && m_entries[later].key != 0; ++later) {
            if (m_placed[later] || m_entries[later].key != key) {
                continue;
            }
            const std::uint16_t before = m_entries[later].sameSurfaceBefore;
            // Checking the nearest predecessor is enough, since it was itself placed only after
            // its own. A draw held back here is taken up when a later pass reaches it.
            if (before != kNone && !m_placed[before]) {
                continue;
            }
            grouped.Append(m_entries[later].command);
            m_placed[later] = true;
        }
    }
    chain = grouped;
}

void FrameLists::Append(qoDrawList list, qoDrawCommand* command, float key) {
    if (list != qoDrawList::Main && !m_bOpen) {
        return;
    }
    switch (list) {
    case qoDrawList::Main:
        m_main.Append(command);
        break;
    case qoDrawList::Early:
        m_early.Append(command);
        break;
    case qoDrawList::Middle:
        m_middle.Append(command);
        break;
    case qoDrawList::Sorted:
        m_sorted.Add(command, key);
        break;
    case qoDrawList::Late:
        m_late.Append(command);
        break;
    }
}

// With no bracket open the side lists are empty and this changes nothing, so Take can call it
// every time.
void FrameLists::Close() {
    if (m_bRegroupsEarly) {
        m_earlyGroups.Regroup(m_early);
    }
    m_main.Splice(m_early);
    m_main.Splice(m_middle);
    m_sorted.MoveTo(m_main);
    m_main.Splice(m_late);
    m_bOpen = false;
}

qoDrawCommand* FrameLists::Take() {
    Close();
    return PlanScreenClears(std::exchange(m_main, {}).GetFirst());
}

void FrameLists::Forget() {
    m_bOpen = false;
    m_main = {};
    m_early = {};
    m_middle = {};
    m_late = {};
    m_sorted.Clear();
}

}  // namespace QO::Draw
