#include "engine/Draw/FrameLists.h"

#include <algorithm>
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
    const std::size_t leftCount = count / 2;
    Entry* right = entries + leftCount;
    Entry* const rightEnd = entries + count;
    MergeSort(entries, leftCount);
    MergeSort(right, count - leftCount);
    if (right[-1].key <= right->key) {
        return;
    }

    Entry* left = m_leftHalf.data();
    Entry* const leftEnd = std::copy_n(entries, leftCount, left);
    Entry* out = entries;
    while (left != leftEnd && right != rightEnd) {
        *out++ = right->key < left->key ? *right++ : *left++;
    }
    std::copy(left, leftEnd, out);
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

void FrameLists::Close() {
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
