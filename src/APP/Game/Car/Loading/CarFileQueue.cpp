/*
 * Reads queued files one after another through a single file object and passes each to its
 * consumer. The front entry belongs to the read under way; update removes it once it has been
 * consumed, then starts the next.
 */
#include "APP/Game/Car/Loading/CarFileQueue.h"

#include <algorithm>

#include "APP/System/Log/Log.h"

bool CarFileQueue::contains(const Key& key) const {
    return std::ranges::find(m_reads, key, &Read::key) != m_reads.end();
}

void CarFileQueue::push(Read read) {
    m_reads.push_back(std::move(read));
    startNext();
}

bool CarFileQueue::update() {
    if (m_file.isInUse() && !m_file.isLoading()) {
        // The read stays at the front, and the file in use, while its consumer queues further ones.
        if (m_file.checkResult()) {
            // The consumer may push: the file is still in use, so no second read starts, and
            // appending to a deque leaves references to its front valid.
            m_reads.front().consume(m_file);
        }
        m_reads.pop_front();
        m_file.release();
        startNext();
    }
    return isEmpty();
}

void CarFileQueue::term() {
    m_file.release();
    const int count = static_cast<int>(m_reads.size());
    if (count > 0) {
        Sys::Printf(Sys::kLogInfo, m_termTexts.count, count);
    }
    for (int dropped = 0; dropped < count; ++dropped) {
        Sys::Printf(Sys::kLogInfo, m_termTexts.dropped, dropped);
    }
    m_reads.clear();
}

void CarFileQueue::startNext() {
    // Unwanted reads are dropped here until one starts or the queue is empty.
    while (!m_file.isInUse() && !m_reads.empty()) {
        const Read& next = m_reads.front();
        if (!next.isWanted || next.isWanted()) {
            m_file.readFileAsync(next.path);
        } else {
            m_reads.pop_front();
        }
    }
}
