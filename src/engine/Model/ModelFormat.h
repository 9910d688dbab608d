// The layouts of a model file (".qod"): the model block, the index container around one, and the older primitive block.
//
// A model block is its head and five sections: descriptors (groups, then meshes and layers), 16-bit indices, vertices,
// skin data and strings. Fields named `runTime` are 0 in a file; the engine keeps such state in tables of its own.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Model/VertexLayout.h"
#include "engine/Resource/Tag.h"

namespace QO::Model {

inline constexpr Tag kBlockMagic = TagOf("QDLX");
inline constexpr Tag kContainerMagic = TagOf("GIDX");
inline constexpr Tag kPrimitiveMagic = TagOf("3POQ");  ///< The word QOP3.

inline constexpr int kPassCount = 4;

/// The texture units that a layer or a primitive may bind.
inline constexpr std::size_t kMaxBindings = 16;

/// Ends one triangle strip and begins the next.
inline constexpr std::uint16_t kRestartIndex = 0xFFFF;

struct Sphere {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
};

/// Gives the model block behind it a global index.
struct ContainerHead {
    Tag magic = kContainerMagic;
    std::uint32_t reserved0 = 0;
    std::uint32_t globalIndex = 0;
    std::uint32_t reserved1 = 0;
};

struct BlockHead {
    Tag magic = kBlockMagic;
    std::uint32_t totalSize = 0;
    std::uint8_t majorVersion = 2;
    std::uint8_t minorVersion = 0;
    std::uint16_t groupCount = 0;
    std::uint16_t firstNode = 0;  ///< The range of the caller's node matrices that the model uses.
    std::uint16_t lastNode = 0;
    std::uint32_t descriptorSize = 0;
    std::uint32_t indexSize = 0;
    std::uint32_t vertexSize = 0;
    std::uint32_t skinSize = 0;
    Sphere sphere;
};

/// Also those of a primitive block's objects, from kGroupOwnMatrix on.
enum GroupFlag : std::uint16_t {
    kGroupHidden = 0x01,
    kGroupSkinned = 0x04,
    kGroupOwnMatrix = 0x08,  ///< Its node's matrix replaces the current one.
    kGroupNeverCull = 0x10,
    kGroupSortAsOne = 0x20,  ///< Its own matrix then serves only for culling and the sort depth.
};

/// The groups follow the head.
struct GroupRecord {
    Sphere sphere;
    std::array<std::uint32_t, 3> reserved0{};
    float sortOffset = 0.0f;       ///< Added to the view depth of the sphere's centre.
    std::uint32_t nameOffset = 0;  ///< In the strings; not read.
    std::uint16_t reserved1 = 0;
    std::uint16_t flags = 0;
    std::uint16_t node = 0;
    std::uint16_t meshCount = 0;
    std::uint32_t meshOffset = 0;  ///< From the start of the block; a group's meshes are consecutive.
};

enum MeshFlag : std::uint16_t {
    kMeshFallbackPassMask = 0x03,  ///< The pass whose layer serves the passes without one.
    kMeshTwoStream = 0x04,         ///< The position parts lie in the skin section, as those of a skinned group do.
};

/// One triangle strip.
struct MeshRecord {
    std::uint32_t indexOffset = 0;  ///< These three: bytes into their sections.
    std::uint32_t vertexOffset = 0;
    std::uint32_t skinOffset = 0;
    std::uint16_t vertexCount = 0;
    BaseLayout base : 4 = BaseLayout::Position;
    SkinLayout skin : 4 = SkinLayout::None;
    AttributeEncoding attributes : 4 = AttributeEncoding::HalfUv;
    std::uint8_t uvSets : 4 = 1;
    std::array<std::uint32_t, kPassCount> layerOffset{};  ///< From the start of the block; 0 for none.
    std::uint16_t indexCount = 0;
    std::uint16_t flags = 0;
    std::uint32_t reserved = 0;
    std::array<std::uint32_t, 2> runTime{};
};

enum LayerFlag : std::uint16_t {
    kLayerTranslucent = 0x01,  ///< Drawn in the depth-sorted list, not in the early one.
    kLayerUnsorted = 0x02,     ///< With kLayerTranslucent: in the middle list instead.
    kLayerNoDepthWrite = 0x04,
    kLayerLate = 0x08,  ///< With both kLayerTranslucent and kLayerUnsorted: in the late list.
    kLayerHidden = 0x10,
    kLayerStencilMask = 0xE0,  ///< The number of a stencil preset.
};
inline constexpr int kLayerStencilShift = 5;

/// The values are GL's.
enum class AlphaTest : std::uint16_t {
    Off = 0,
    Never = 0x200,
    Less,
    Equal,
    LessOrEqual,
    Greater,
    NotEqual,
    GreaterOrEqual,
    Always,
};
enum class CullFace : std::uint16_t { Unchanged = 0, Front = 0x404, Back = 0x405, Both = 0x408 };

/// A mesh's material in one pass. Its bindings follow, then a chain of at least one parameter.
struct LayerRecord {
    std::uint32_t shaderIndex = 0;
    std::uint32_t runTime = 0;
    std::uint16_t flags = 0;
    std::uint16_t textureCount = 0;
    std::uint16_t blendCode = 0;  ///< 0 off; else the colour preset, and above its four bits the alpha preset.
    AlphaTest alphaTest = AlphaTest::Off;
    std::uint16_t alphaReference = 0;  ///< 0 to 255.
    CullFace cullFace = CullFace::Unchanged;
    std::uint32_t reserved = 0;
    float offsetFactor = 0.0f;  ///< The polygon offset applies only when neither is 0.
    float offsetUnits = 0.0f;
};

enum class Wrap : std::uint8_t {
    Default,  ///< Repeats.
    Repeat,
    MirroredRepeat,
    ClampToEdge,
    ClampToBorder,
    Clamp,
    MirrorClamp,
    MirrorClampToBorder,
    MirrorClampToEdge,
};

enum class Filter : std::uint8_t {
    Default,  ///< Linear.
    Nearest,
    Linear,
    NearestMipNearest,
    LinearMipNearest,
    NearestMipLinear,
    LinearMipLinear,
};

/// A layer's n-th binding goes to texture unit n.
struct BindingRecord {
    std::uint32_t textureIndex = 0;
    std::array<std::uint32_t, 2> runTime{};
    Wrap wrapS = Wrap::Default;
    Wrap wrapT = Wrap::Default;
    Wrap wrapR = Wrap::Default;
    Filter magnify = Filter::Default;
    Filter minify = Filter::Default;
    std::uint8_t reserved0 = 0;
    std::uint8_t anisotropy = 0;  ///< 0 leaves the texture's setting.
    std::uint8_t reserved1 = 0;
    float lodBias = 0.0f;
};

/// The floats of the value follow.
struct ParameterRecord {
    std::uint32_t nextOffset = 0;  ///< From this record; 0 for the last.
    std::uint32_t nameOffset = 0;  ///< In the strings, of a semantic or a name; 0 for a record without effect.
    std::array<std::uint32_t, 2> runTime{};
};

static_assert(sizeof(ContainerHead) == 16 && sizeof(BlockHead) == 48 && sizeof(GroupRecord) == 48);
static_assert(sizeof(MeshRecord) == 48 && sizeof(LayerRecord) == 32 && sizeof(BindingRecord) == 24);
static_assert(sizeof(ParameterRecord) == 16);

// The primitive block: its head, then each object with its primitives, each of those with its stages. Offsets count
// from the start of the image.

struct PrimitiveHead {
    Tag magic = kPrimitiveMagic;
    std::uint32_t reserved = 0;
    std::uint16_t version = 2;  ///< Or 1, which reads the same.
    std::uint16_t objectCount = 0;
    std::uint16_t firstNode = 0;
    std::uint16_t lastNode = 0;
    Sphere sphere;
};

struct ObjectRecord {
    std::uint8_t flags = 0;
    std::array<std::uint8_t, 3> reserved0{};
    std::uint16_t node = 0;
    std::uint16_t reserved1 = 0;
    std::uint32_t primitiveCount = 0;
    float sortOffset = 0.0f;
    Sphere sphere;
};

/// A translucent primitive with this flag is drawn in the middle list, not in the depth-sorted one.
inline constexpr std::uint16_t kPrimitiveUnsorted = 0x02;
inline constexpr std::uint16_t kPrimitiveBlendMask = 0x0F;

struct PrimitiveRecord {
    std::uint32_t indexOffset = 0;
    std::uint32_t vertexOffset = 0;
    std::uint32_t materialOffset = 0;
    std::uint32_t shaderIndex = 0;
    std::uint32_t reserved0 = 0;
    std::uint32_t stageCount = 0;
    std::uint16_t flags = 0;
    std::array<std::uint16_t, 2> reserved1{};
    std::uint16_t blendCode = 0;  ///< The colour preset; 0 is opaque.
};

struct StageRecord {
    std::uint32_t textureIndex = 0;  ///< Always global.
    std::array<std::uint32_t, 5> reserved0{};
    float lodBias = 0.0f;
    std::uint8_t doubledAnisotropy = 0;
    std::array<std::uint8_t, 3> reserved1{};
};

/// The indices of one triangle strip follow.
struct IndexBlockHead {
    std::uint16_t indexCount = 0;
    std::array<std::uint16_t, 3> reserved{};
};

/// The vertices follow: position, normal, colour, tangent, binormal and one or two UV sets as the type has them, then
/// for a skinned type a PrimitiveBones.
struct VertexBlockHead {
    std::uint16_t vertexCount = 0;
    std::uint8_t vertexType = 0;
    std::array<std::uint8_t, 5> reserved{};
};

/// By the number of the engine's built-in vertex format; a skinned type has kSkinnedVertexType set as well.
inline constexpr std::array<std::uint8_t, 16> kVertexTypes = {128, 129, 130, 131, 132, 133, 152, 153,
                                                              134, 135, 136, 137, 138, 139, 158, 159};
inline constexpr std::uint8_t kSkinnedVertexType = 0x40;

/// What the vertices of one of those formats hold.
struct PrimitiveVertex {
    constexpr explicit PrimitiveVertex(std::size_t format) {
        constexpr std::size_t kVectorCounts[] = {1, 2, 1, 2, 3, 3, 4, 4};
        constexpr bool kHasColor[] = {false, false, true, true, false, true, false, true};
        vectorCount = kVectorCounts[format % std::size(kVectorCounts)];
        hasColor = kHasColor[format % std::size(kHasColor)];
        uvSets = 1 + format / std::size(kVectorCounts);
    }

    std::size_t vectorCount;  ///< Of position, normal, tangent and binormal, in this order.
    bool hasColor;
    std::size_t uvSets;
};

/// This node number stands for the model's first node.
inline constexpr std::uint8_t kFirstNodeAlias = 255;

struct PrimitiveBones {
    std::array<std::uint8_t, 4> nodes{};
    std::array<float, 4> weights{};
};

/// Only the primitive hook gives it a meaning.
using MaterialBlock = std::array<std::uint8_t, 48>;

static_assert(sizeof(PrimitiveHead) == 32 && sizeof(ObjectRecord) == 32 && sizeof(PrimitiveRecord) == 32);
static_assert(sizeof(StageRecord) == 32 && sizeof(IndexBlockHead) == 8 && sizeof(VertexBlockHead) == 8);
static_assert(sizeof(PrimitiveBones) == 20);

}  // namespace QO::Model
