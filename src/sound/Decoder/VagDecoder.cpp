// Mono sound in blocks of 28 four-bit differences from a predicted value.
#include "sound/Decoder/Playhead.h"

namespace kvus {
namespace {

using namespace QO::Sound2;

// Unpacks one block at a time into m_samples and hands it out from there, so a call may stop in
// mid-block and the next one carries on. The last two samples serve as history for the next block;
// before the first block they are zeros.
class VagDecoder final : public Decoder {
public:
    qoSound2Result Open(const DecoderInput& input, DecoderInfo& info) override {
        common::ByteReader reader(input.descriptor);
        const auto format = reader.Read<VagDescriptor>();
        // Without separate data, the wave is whatever follows the 64-byte descriptor in the same
        // bytes.
        const common::ByteSpan data = input.data.empty() ? reader.ReadBytes(reader.Remaining()) : input.data;
        if (!IsPlayable(1, format.sampleRate) || !m_source.Open(data, input.ring, sizeof(VagBlock))) {
            return kBadWaveHeader;
        }
        if (format.loopLength != 0) {
            m_playhead = {.end = uint64_t{format.loopStart} + format.loopLength, .loopStart = format.loopStart};
        }
        info = {1, format.sampleRate, m_playhead.LoopLimit()};
        return kOk;
    }

    size_t Decode(std::span<Frame> frames, EndState& end) override {
        return DecodeWith(*this, m_playhead, frames, end);
    }

    size_t Fill(std::span<Frame> frames) {
        if (m_uiLeft == 0) {
            DecodeBlock();
        }
        const size_t count = std::min<size_t>(frames.size(), m_uiLeft);
        for (Frame& frame : frames.first(count)) {
            // With 28 left the index is 0, with 1 left it is 27. Subtracting a zero vector spreads
            // the one sample over all lanes.
            frame.lanes = m_samples[kVagSamplesPerBlock - m_uiLeft--] * kSampleScale - Lanes{};
        }
        return count;
    }

    /// The prediction carries on from the end of the loop.
    void OnLoop() {
        m_uiLeft = 0;
        // Rounded up, since decoding can begin only at a block's start: position 56 gives block 2,
        // 57 gives block 3.
        m_source.JumpToLoop((m_playhead.position + kVagSamplesPerBlock - 1) / kVagSamplesPerBlock);
    }

    bool IsOutOfData() const { return m_uiLeft == 0 && (m_bEndMarked || m_source.IsExhausted()); }

private:
    void DecodeBlock() {
        const common::ByteSpan bytes = m_source.Peek(1);
        const auto block = common::ByteReader(bytes).Read<VagBlock>();
        m_bEndMarked = block.flag == VagBlock::kEndOfData;
        // An end block is not released and stays next in line. As m_uiLeft remains 0, Fill then
        // hands out nothing.
        if (bytes.empty() || m_bEndMarked) {
            return;
        }
        // The block was copied above, so a stream may overwrite its place in the ring from here
        // on.
        m_source.Release(bytes);

        const size_t filterNumber = block.filterAndShift >> 4;
        const VagFilter filter = filterNumber < std::size(kVagFilters) ? kVagFilters[filterNumber] : VagFilter{};
        const int shift = block.filterAndShift & 0xF;
        float previous = m_samples[kVagSamplesPerBlock - 1];
        float beforePrevious = m_samples[kVagSamplesPerBlock - 2];
        for (size_t i = 0; i < kVagSamplesPerBlock; ++i) {
            const int nibble = block.values[i / 2] >> (i % 2 * 4);
            // Shifting to the top of 16 bits drops the neighbouring nibble and brings out the
            // sign: 0x3F yields 0xF000, which is -4096, and a shift of 4 makes it -256.
            const int difference = static_cast<int16_t>(nibble << 12) >> shift;
            m_samples[i] = difference + filter.previous * previous + filter.beforePrevious * beforePrevious;
            beforePrevious = previous;
            previous = m_samples[i];
        }
        m_uiLeft = kVagSamplesPerBlock;
    }

    Playhead m_playhead;
    std::array<float, kVagSamplesPerBlock> m_samples = {};  ///< The current block.
    uint32_t m_uiLeft = 0;                                  ///< Its samples that are not yet handed out.
    bool m_bEndMarked = false;
};

}  // namespace

void RegisterVagDecoder() {
    kvusCoreDecoderRegister({kVag, CreateDecoder<VagDecoder>});
}

}  // namespace kvus
