// The bytes that a decoder reads: a whole wave in memory, or a ring that a stream's thread fills.
#pragma once

#include "common/ByteReader.h"
#include "sound/Support/Shared.h"

namespace kvus {

/// What follows the bytes that are being fed.
enum class FeedEnd { More, Loop, Final };

/// Hands out whole units: frames or blocks. A stream sends its bytes in the order in which they are played, the loop
/// again and again, so its ring is a plain queue with one writer and one reader and needs no lock.
class Source {
public:
    /// A stream when `ring` is not empty. False when that cannot hold two units.
    [[nodiscard]] bool Open(common::ByteSpan data, std::span<uint8_t> ring, size_t unitSize);

    bool IsStream() const { return !m_ring.empty(); }
    size_t UnitCount() const { return m_data.size() / m_unitSize; }  ///< Of a whole wave.

    // The decoder's side.

    /// The next units, at most `count`, as far as they are at hand in one piece. Release them when they have been used.
    common::ByteSpan Peek(size_t count) const;
    void Release(common::ByteSpan units) { m_read += units.size(); }
    void JumpToLoop(size_t unit);
    bool IsExhausted() const;

    // The stream's side.

    size_t Available() const;  ///< Fed and not yet read.
    size_t FreeSpace() const;

    /// Takes all of `bytes` or, when they do not fit, nothing. Answers the number taken.
    size_t Feed(common::ByteSpan bytes, FeedEnd end);

private:
    common::ByteSpan m_data;  ///< The wave, or the ring again.
    std::span<uint8_t> m_ring;
    size_t m_unitSize = 1;
    QO::Sound2::Shared<uint64_t> m_read;     ///< A position in a wave; for a ring, all the bytes ever read.
    QO::Sound2::Shared<uint64_t> m_written;  ///< The wave's size; for a ring, all the bytes ever fed.
    QO::Sound2::Shared<bool> m_bFinal;       ///< Nothing more will be fed.
};

}  // namespace kvus
