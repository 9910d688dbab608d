/*
 * Packs single bits into 32-bit words and converts them to and from bytes, for writing save images
 * and for applying them.
 */
#include "APP/System/Data/BitBuffers.h"

#include <algorithm>

#include "APP/System/Log/Log.h"
#include "common/ByteWriter.h"

// Rounds up to whole words: 5 bytes give 2 words and a count of 64. The count reads m_words, so
// m_words must stay declared first.
BitVector::BitVector(std::span<const std::uint8_t> bytes)
    : m_words((bytes.size() + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t)),
      m_uiBitCount(m_words.size() * kWordBits) {
    std::ranges::copy(bytes, reinterpret_cast<std::uint8_t*>(m_words.data()));
}

void BitVector::PushBack(bool bit) {
    const std::size_t place = m_uiBitCount % kWordBits;
    // Bit 37 lands at place 5 of word 1, which bit 32 opened with place 0.
    if (place == 0) {
        m_words.push_back(0);
    }
    m_words.back() |= std::uint32_t{bit} << place;
    ++m_uiBitCount;
}

bool BitVector::Test(std::size_t position) const {
    return position < m_uiBitCount && (m_words[position / kWordBits] >> position % kWordBits & 1) != 0;
}

std::vector<std::uint8_t> BitVector::ToBytes() const {
    common::ByteWriter writer;
    writer.WriteArray(m_words);
    return writer.Take();
}

std::string SaveBitWriter::ToString() const {
    return std::string(common::AsText(m_bits.ToBytes()));
}

ApplyBitWriter::ApplyBitWriter(std::span<const std::uint8_t> bytes) {
    Sys::Printf(Sys::kLogInfo, "constract ApplyBitWriter\n");
    m_bits = BitVector(bytes);
    Sys::Printf(Sys::kLogInfo, "constract ApplyBitWriter OK\n");
}
