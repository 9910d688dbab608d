// Bit streams for packed save data. Bit i of a stream is bit i mod 32 of word i / 32, counted from the least
// significant; its byte form is the words in order, each little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class BitVector {
public:
    static constexpr std::size_t kWordBits = 32;

    BitVector() = default;
    /// From the byte form. A last partial word is completed with zeros, which count as bits.
    explicit BitVector(std::span<const std::uint8_t> bytes);

    void PushBack(bool bit);

    /// False beyond the end.
    bool Test(std::size_t position) const;

    std::size_t GetBitCount() const { return m_uiBitCount; }
    std::span<const std::uint32_t> GetWords() const { return m_words; }

    /// Whole words: the bits beyond the count are 0.
    std::vector<std::uint8_t> ToBytes() const;

private:
    std::vector<std::uint32_t> m_words;
    std::size_t m_uiBitCount = 0;
};

/// Collects the fields of a record that is being saved.
class SaveBitWriter {
public:
    BitVector& GetBits() { return m_bits; }

    /// The byte form.
    std::string ToString() const;

private:
    BitVector m_bits;
};

/// Holds a saved image while its fields are applied to a record. The record's owner moves the position and notes
/// errors.
class ApplyBitWriter {
public:
    explicit ApplyBitWriter(std::span<const std::uint8_t> bytes);

    const BitVector& GetBits() const { return m_bits; }

    std::size_t GetPosition() const { return m_uiPosition; }
    void Advance(std::size_t bitCount) { m_uiPosition += bitCount; }

    bool HasError() const { return m_bError; }
    void SetError() { m_bError = true; }

private:
    bool m_bError = false;
    std::size_t m_uiPosition = 0;
    BitVector m_bits;
};
