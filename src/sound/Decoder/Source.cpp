/*
 * Hands a decoder its bytes in whole units, from a complete wave or from a ring that is fed while
 * it plays. For a ring, the read and written counts are running totals: their difference is what
 * is available, and their remainder by the ring's size is the place in it.
 */
#include "sound/Decoder/Source.h"

namespace kvus {

bool Source::Open(common::ByteSpan data, std::span<uint8_t> ring, size_t unitSize) {
    m_unitSize = unitSize;
    if (ring.empty()) {
        m_data = data;
        m_written = data.size();
        m_bFinal = true;
        return true;
    }
    // In whole units, so that none straddles the ring's end.
    m_ring = ring.first(ring.size() - ring.size() % unitSize);
    m_data = m_ring;
    return m_ring.size() >= 2 * unitSize;
}

size_t Source::Available() const {
    const uint64_t read = m_read;
    const uint64_t written = m_written;
    return written > read ? written - read : 0;
}

common::ByteSpan Source::Peek(size_t count) const {
    const size_t available = Available();
    if (available == 0) {
        return {};
    }
    const size_t position = m_read % m_data.size();
    // Stops at the ring's end: with 16 bytes, units of 4, 12 read and 20 written, this gives one
    // unit, and the next call the other.
    const size_t units = std::min(count, std::min(available, m_data.size() - position) / m_unitSize);
    return m_data.subspan(position, units * m_unitSize);
}

void Source::JumpToLoop(size_t unit) {
    if (!IsStream()) {
        m_read = unit * m_unitSize;
    }
}

bool Source::IsExhausted() const {
    return m_bFinal && Available() < m_unitSize;
}

size_t Source::FreeSpace() const {
    return m_bFinal ? 0 : m_ring.size() - Available();
}

size_t Source::Feed(common::ByteSpan bytes, FeedEnd end) {
    if (m_bFinal || bytes.size() > FreeSpace()) {
        return 0;
    }
    const size_t position = m_written % m_ring.size();
    const size_t beforeEnd = std::min(bytes.size(), m_ring.size() - position);
    std::copy_n(bytes.begin(), beforeEnd, m_ring.begin() + position);
    std::copy(bytes.begin() + beforeEnd, bytes.end(), m_ring.begin());
    m_written += bytes.size();
    // Set after the count; otherwise IsExhausted could be true before the last bytes are counted.
    m_bFinal = end == FeedEnd::Final;
    return bytes.size();
}

}  // namespace kvus
