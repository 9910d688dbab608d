// The 64-bit word that tells a sampler parameter how to read its texture. Polygons and models have codes of their own.
#pragma once

#include <cstdint>

namespace QO::Shader {

/// One field to four bits, in this order from bit 0; `compare` is the first of the high word.
struct SamplerState {
    enum class Wrap : std::uint8_t {
        Repeat,
        MirroredRepeat,
        Clamp,
        ClampToEdge,
        MirrorClamp,
        MirrorClampToEdge,
        ClampToBorder,
        MirrorClampToBorder,
    };

    /// Codes 2 and 3 mean nearest and linear too.
    enum class Filter : std::uint8_t { Linear, Nearest };

    /// Code 3 means none too.
    enum class MipFilter : std::uint8_t { Linear, Nearest, None };

    Wrap wrapS = Wrap::Repeat;
    Wrap wrapT = Wrap::Repeat;
    Wrap wrapR = Wrap::Repeat;
    Filter magnify = Filter::Linear;
    Filter minify = Filter::Linear;
    MipFilter mip = MipFilter::Linear;
    std::uint8_t anisotropy = 0;  ///< 0 to 15, for limits from 1 to 16.
    std::uint8_t compare = 0;     ///< The depth comparison, counted from GL_NEVER.

    static constexpr int kFieldBits = 4;

    constexpr std::uint32_t LowWord() const {
        const auto field = [](auto value, int n) { return static_cast<std::uint32_t>(value) << (n * kFieldBits); };
        return field(wrapS, 0) | field(wrapT, 1) | field(wrapR, 2) | field(magnify, 3) | field(minify, 4) |
               field(mip, 5) | field(anisotropy, 6);
    }

    /// Codes outside a field's table lose their high bits.
    static constexpr SamplerState FromWords(std::uint32_t low, std::uint32_t high) {
        const auto field = [low](int n, std::uint32_t codes) { return (low >> (n * kFieldBits)) % codes; };
        const auto filter = [&](int n) { return field(n, 4) % 3 == 0 ? Filter::Linear : Filter::Nearest; };
        return {
            .wrapS = static_cast<Wrap>(field(0, 8)),
            .wrapT = static_cast<Wrap>(field(1, 8)),
            .wrapR = static_cast<Wrap>(field(2, 8)),
            .magnify = filter(3),
            .minify = filter(4),
            .mip = field(5, 4) < 2 ? static_cast<MipFilter>(field(5, 4)) : MipFilter::None,
            .anisotropy = static_cast<std::uint8_t>(field(6, 16)),
            .compare = static_cast<std::uint8_t>(high % 8),
        };
    }
};

}  // namespace QO::Shader
