// Decoders for blocks of sampled motion. Frames and channels are not checked against the block's counts.
#pragma once

namespace QO::Motion {

/// The base decoder understands no format: it reports each count that it is asked for, and decodes nothing.
class Decoder {
public:
    virtual ~Decoder() = default;

    /// The number of channels.
    virtual int DecodeNbAtom(const void* block) const;
    virtual int DecodeNbFrame(const void* block) const;
    virtual void DecodeSample(float* out, const void* block, int frame, int channel) const;
    /// Decodes the frame's first `count` channels.
    virtual void DecodeFrame(float* out, const void* block, int frame, int count) const;
};

/// Signed 16-bit words: the frame count, the count of three-channel groups, then the samples frame by frame.
class Int16Decoder final : public Decoder {
public:
    int DecodeNbAtom(const void* block) const override;
    int DecodeNbFrame(const void* block) const override;
    void DecodeSample(float* out, const void* block, int frame, int channel) const override;
    void DecodeFrame(float* out, const void* block, int frame, int count) const override;
};

/// The engine's decoder: the 16-bit one, except between TermDecoder (qoTerm) and the next InitDecoder (qoInit).
const Decoder& GetDecoder();
void InitDecoder();
void TermDecoder();

}  // namespace QO::Motion
