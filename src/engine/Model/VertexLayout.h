// How the vertices of a model block are laid out: a position part, perhaps a bone block, and an attribute part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace QO::Model {

/// What shaders name with `layout(location = N)`.
enum Location : std::uint8_t {
    kPositionLocation = 0,
    kNormalLocation = 2,
    kColorLocation = 3,    ///< 0 to 255 when stored as bytes, 0 to 1 when stored as half floats.
    kFirstUvLocation = 8,  ///< Up to four sets.
    kBinormalLocation = 14,
    kTangentLocation = 15,
};

/// `Packed` is three unsigned floats of 11, 11 and 10 bits in one word.
enum class Encoding : std::uint8_t { Float, Half, Byte, Packed };

struct Element {
    std::uint8_t location = 0;
    std::uint8_t components = 0;
    Encoding encoding = Encoding::Float;
    std::uint8_t offset = 0;
};

/// One part of a vertex.
struct PartLayout {
    std::size_t stride = 0;  ///< 0 for a code that names no layout.
    std::size_t elementCount = 0;
    std::array<Element, 5> elements{};

    constexpr std::span<const Element> Elements() const { return {elements.data(), elementCount}; }
};

/// The position part. A frame is a normal, a tangent and a binormal.
enum class BaseLayout : std::uint8_t {
    Position,
    Normal,
    Tangent,
    Frame,
    PackedNormal,
    PackedFrame,
    HalfNormal,
    HalfFrame,
    AllHalf,
};

/// Only `FourBones` can be skinned; the other two are known by their size alone.
enum class SkinLayout : std::uint8_t { None, FourBones, Extra16, Extra32 };

/// Follows the position part of a vertex with SkinLayout::FourBones. The weights are used as they are.
struct BoneBlock {
    std::array<std::uint32_t, 4> nodes{};
    std::array<float, 4> weights{};
};

/// The attribute part: an optional colour, then the UV sets.
enum class AttributeEncoding : std::uint8_t {
    HalfUv,
    FloatUv,
    ByteColorHalfUv,
    ByteColorFloatUv,
    HalfColorHalfUv,
    HalfColorFloatUv,
};

inline constexpr int kMaxUvSets = 4;

constexpr PartLayout DescribeBase(BaseLayout layout) {
    using enum Encoding;
    constexpr Element kPosition = {kPositionLocation, 3, Float, 0};
    const auto normal = [](Encoding type, std::uint8_t offset) { return Element{kNormalLocation, 3, type, offset}; };
    const auto tangent = [](Encoding type, std::uint8_t offset) { return Element{kTangentLocation, 3, type, offset}; };
    const auto binormal = [](Encoding type, std::uint8_t offset) {
        return Element{kBinormalLocation, 3, type, offset};
    };
    const PartLayout layouts[] = {
        {16, 1, {kPosition}},
        {32, 2, {kPosition, normal(Float, 16)}},
        {48, 3, {kPosition, normal(Float, 16), tangent(Float, 32)}},
        {64, 4, {kPosition, normal(Float, 16), tangent(Float, 32), binormal(Float, 48)}},
        {16, 2, {kPosition, normal(Packed, 12)}},
        {24, 4, {kPosition, normal(Packed, 12), tangent(Packed, 16), binormal(Packed, 20)}},
        {20, 2, {kPosition, normal(Half, 12)}},
        {36, 4, {kPosition, normal(Half, 12), tangent(Half, 20), binormal(Half, 28)}},
        {16, 2, {Element{kPositionLocation, 3, Half, 0}, normal(Half, 8)}},
    };
    return layout <= BaseLayout::AllHalf ? layouts[static_cast<std::size_t>(layout)] : PartLayout{};
}

/// The bytes behind the position part, for a code up to SkinLayout::Extra32.
constexpr std::size_t SkinExtraSize(SkinLayout layout) {
    constexpr std::size_t kSizes[] = {0, sizeof(BoneBlock), 16, 32};
    return kSizes[static_cast<std::size_t>(layout)];
}

constexpr PartLayout DescribeAttributes(AttributeEncoding encoding, int uvSets) {
    using enum AttributeEncoding;
    PartLayout layout;
    if (encoding > HalfColorFloatUv || uvSets < 1 || uvSets > kMaxUvSets) {
        return layout;
    }
    const auto add = [&layout](int location, std::uint8_t components, Encoding type) {
        layout.elements[layout.elementCount++] = {static_cast<std::uint8_t>(location), components, type,
                                                  static_cast<std::uint8_t>(layout.stride)};
        layout.stride += components * (type == Encoding::Float ? 4 : type == Encoding::Half ? 2 : 1);
    };
    if (encoding >= ByteColorHalfUv) {
        add(kColorLocation, 4, encoding >= HalfColorHalfUv ? Encoding::Half : Encoding::Byte);
    }
    const bool hasFloatUvs = encoding == FloatUv || encoding == ByteColorFloatUv || encoding == HalfColorFloatUv;
    for (int set = 0; set < uvSets; ++set) {
        add(kFirstUvLocation + set, 2, hasFloatUvs ? Encoding::Float : Encoding::Half);
    }
    return layout;
}

}  // namespace QO::Model
