/*
 * Turns meshes, materials and groups into the bytes of a model file. The ModelMesh methods gather
 * vertices and join strips into one index list; WriteModel then runs a BlockWriter over the
 * groups. Layers and mesh records go straight into the block, while indices, vertices, skin data
 * and strings grow in writers of their own and are appended at the end. Sizes, the node range and
 * the enclosing sphere are known only then, so the head is patched last.
 */
#include "tools/Model/ModelWriter.h"

#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>

#include "common/ByteWriter.h"
#include "engine/Resource/HalfFloat.h"

namespace tools {
namespace {

using namespace QO::Model;
using common::ByteWriter;

constexpr std::size_t kAlignment = 16;

void Require(bool condition, const char* rule) {
    if (!condition) {
        throw std::invalid_argument(rule);
    }
}

std::uint16_t Fit16(std::size_t value, const char* rule) {
    Require(value <= std::numeric_limits<std::uint16_t>::max(), rule);
    return static_cast<std::uint16_t>(value);
}

// Gives four components for a location, with zeros where the vertex has fewer; WriteElement takes
// as many as the layout asks for. A location without a case of its own counts as a UV set.
std::array<float, 4> ComponentsAt(const ModelVertex& vertex, int location) {
    const auto of = [](const qoVector3& vector) { return std::array{vector.x, vector.y, vector.z, 0.0f}; };
    switch (location) {
    case kPositionLocation:
        return of(vertex.position);
    case kNormalLocation:
        return of(vertex.normal);
    case kTangentLocation:
        return of(vertex.tangent);
    case kBinormalLocation:
        return of(vertex.binormal);
    case kColorLocation:
        return {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a};
    default:
        return {vertex.uv[location - kFirstUvLocation].u, vertex.uv[location - kFirstUvLocation].v};
    }
}

/// Each packed float is a half float without its sign and its last bits.
std::uint32_t PackVector(const std::array<float, 4>& components) {
    constexpr int kHalfBits = 15;
    constexpr std::array kBits = {11, 11, 10};
    std::uint32_t word = 0;
    int shift = 0;
    for (std::size_t i = 0; i < kBits.size(); shift += kBits[i++]) {
        Require(components[i] >= 0.0f, "a packed vector has no negative component");
        // For 1.0 the half is 0x3C00, which gives 0x3C0 in an 11-bit field and 0x1E0 in the 10-bit
        // one; the fields start at bits 0, 11 and 22. Minus zero passes the check, and abs drops
        // its sign bit, which would otherwise spill out of the field.
        word |= std::uint32_t{QO::FloatToHalf(std::abs(components[i]))} >> (kHalfBits - kBits[i]) << shift;
    }
    return word;
}

void WriteElement(ByteWriter& out, const Element& element, const std::array<float, 4>& components) {
    if (element.encoding == Encoding::Packed) {
        out.Write(PackVector(components));
        return;
    }
    for (const float value : std::span(components).first(element.components)) {
        if (element.encoding == Encoding::Float) {
            out.Write(value);
        } else if (element.encoding == Encoding::Half) {
            out.Write(QO::FloatToHalf(value));
        } else {
            // Clamping comes first because a value above 1 would wrap in a byte; 0.5 gives 127.5
            // and is stored as 128.
            out.Write(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)));
        }
    }
}

void WritePart(ByteWriter& out, const PartLayout& layout, const ModelVertex& vertex) {
    const std::size_t start = out.Size();
    for (const Element& element : layout.Elements()) {
        // Elements must come in order of offset and not overlap: the difference is unsigned, and a
        // negative one would turn into a huge count of zeros.
        out.WriteZeros(start + element.offset - out.Size());
        WriteElement(out, element, ComponentsAt(vertex, element.location));
    }
    out.WriteZeros(start + layout.stride - out.Size());
}

/// Around the middle of the spheres' box.
Sphere Enclose(const std::vector<Sphere>& spheres) {
    if (spheres.empty()) {
        return {};
    }
    const auto middle = [&spheres](float Sphere::*axis) {
        const auto [low, high] = std::ranges::minmax(spheres, {}, axis);
        return std::midpoint(low.*axis, high.*axis);
    };
    // The middle comes from the centres alone, and the radius then grows to reach the far side of
    // each sphere. Centres at x 0 and 10 with radii 1 and 2 give x 5 and the radius max(5 + 1, 5 +
    // 2) = 7.
    Sphere whole = {middle(&Sphere::x), middle(&Sphere::y), middle(&Sphere::z)};
    for (const Sphere& part : spheres) {
        const float distance = std::hypot(part.x - whole.x, part.y - whole.y, part.z - whole.z);
        whole.radius = std::max(whole.radius, distance + part.radius);
    }
    return whole;
}

// Takes the vertices as spheres of radius 0; a sphere given with the group goes before the
// computed one.
Sphere SphereOf(const ModelGroup& group) {
    std::vector<Sphere> points;
    for (const ModelMesh& mesh : group.meshes) {
        for (const ModelVertex& vertex : mesh.vertices) {
            points.push_back({vertex.position.x, vertex.position.y, vertex.position.z});
        }
    }
    return group.sphere.value_or(Enclose(points));
}

// Serves for one model: its writers and maps fill up during Write, which takes the result out of
// m_block at the end.
class BlockWriter {
public:
    common::Bytes Write(const std::vector<ModelGroup>& groups) {
        BlockHead head = {.groupCount = Fit16(groups.size(), "too many groups")};
        m_strings.WriteTerminatedText("");  // Offset 0 means no string.
        // The head and the group records hold values known only later, so their room is reserved
        // here and patched. Reserving it first also keeps the group records side by side, whatever
        // AddGroup appends.
        m_block.WriteZeros(sizeof(head) + groups.size() * sizeof(GroupRecord));
        std::vector<Sphere> spheres;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const GroupRecord record = AddGroup(groups[i]);
            m_block.Patch(sizeof(head) + i * sizeof(record), record);
            spheres.push_back(record.sphere);
        }
        // Each section begins and ends at a multiple of 16, so the sizes in the head are enough to
        // find the next one. descriptorSize leaves out the head; the strings have no size of their
        // own and count only in totalSize.
        m_block.Align(kAlignment);
        head.descriptorSize = m_block.Size() - sizeof(head);
        head.indexSize = AppendSection(m_indices);
        head.vertexSize = AppendSection(m_vertices);
        head.skinSize = AppendSection(m_skin);
        AppendSection(m_strings);
        head.totalSize = m_block.Size();
        head.firstNode = m_firstNode.value_or(0);
        head.lastNode = m_uiLastNode;
        head.sphere = Enclose(spheres);
        m_block.Patch(0, head);
        return m_block.Take();
    }

private:
    std::uint32_t AppendSection(ByteWriter& section) {
        section.Align(kAlignment);
        m_block.WriteBytes(section.View());
        return section.Size();
    }

    // Widens the range of nodes that Write puts in the head. Nodes 5 and 3 give 3 to 5; without
    // any, both ends are 0.
    void UseNode(std::uint32_t number) {
        const std::uint16_t node = Fit16(number, "a node number has 16 bits");
        m_firstNode = std::min(m_firstNode.value_or(node), node);
        m_uiLastNode = std::max(m_uiLastNode, node);
    }

    std::uint32_t AddString(const std::string& text) {
        // The size before writing is the place where a new text will start; a known text keeps its
        // offset.
        const auto [known, isNew] = m_stringOffsets.try_emplace(text, m_strings.Size());
        if (isNew) {
            m_strings.WriteTerminatedText(text);
        }
        return known->second;
    }

    GroupRecord AddGroup(const ModelGroup& group) {
        if (group.flags & kGroupOwnMatrix) {
            UseNode(group.node);
        }
        // The records are gathered here because AddMesh appends layers to m_block in between;
        // written directly, they would not lie side by side.
        std::vector<MeshRecord> meshes;
        for (const ModelMesh& mesh : group.meshes) {
            meshes.push_back(AddMesh(mesh, group.flags & kGroupSkinned));
        }
        return {
            .sphere = SphereOf(group),
            .sortOffset = group.sortOffset,
            .nameOffset = group.name.empty() ? 0 : AddString(group.name),
            .flags = group.flags,
            .node = group.node,
            .meshCount = Fit16(meshes.size(), "too many meshes in a group"),
            .meshOffset = static_cast<std::uint32_t>(m_block.WriteArray(meshes)),
        };
    }

    MeshRecord AddMesh(const ModelMesh& mesh, bool isSkinned) {
        Require(mesh.fallbackPass < kPassCount, "the fallback pass is 0 to 3");
        for (const std::uint16_t index : mesh.indices) {
            Require(index < mesh.vertices.size() || index == kRestartIndex,
                    "an index names a vertex that is not there");
        }
        // A split mesh keeps its base part in m_skin and its attributes in m_vertices. A skinned
        // mesh is split whatever isTwoStream says, and its bones follow the base part of each
        // vertex.
        const bool isSplit = isSkinned || mesh.isTwoStream;
        MeshRecord record;
        record.indexOffset = m_indices.WriteArray(mesh.indices);
        record.indexCount = Fit16(mesh.indices.size(), "too many indices in a mesh");
        // Both offsets are taken before AddVertices makes the sections grow.
        record.vertexOffset = m_vertices.Size();
        record.skinOffset = isSplit ? m_skin.Size() : 0;
        record.vertexCount = Fit16(mesh.vertices.size(), "too many vertices in a mesh");
        record.base = mesh.base;
        record.skin = isSkinned ? SkinLayout::FourBones : SkinLayout::None;
        record.attributes = mesh.attributes;
        record.uvSets = mesh.uvSets;
        record.flags = mesh.fallbackPass | (isSplit ? kMeshTwoStream : 0);
        for (int pass = 0; pass < kPassCount; ++pass) {
            // Offset 0 is the head's own place, so no layer can have it and it can mark a pass
            // without a material.
            record.layerOffset[pass] = mesh.passes[pass] ? AddLayer(*mesh.passes[pass]) : 0;
        }
        AddVertices(mesh, isSplit ? m_skin : m_vertices, isSkinned);
        return record;
    }

    void AddVertices(const ModelMesh& mesh, ByteWriter& positions, bool isSkinned) {
        const PartLayout base = DescribeBase(mesh.base);
        const PartLayout attributes = DescribeAttributes(mesh.attributes, mesh.uvSets);
        Require(base.stride != 0 && attributes.stride != 0, "a mesh has known layouts and 1 to 4 UV sets");
        for (const ModelVertex& vertex : mesh.vertices) {
            WritePart(positions, base, vertex);
            if (isSkinned) {
                positions.Write(vertex.bones);
                // Each listed node widens the range, whatever its weight.
                std::ranges::for_each(vertex.bones.nodes, [this](std::uint32_t node) { UseNode(node); });
            }
            WritePart(m_vertices, attributes, vertex);
        }
        // The next mesh takes its offsets from these sizes, so it begins at a multiple of 16.
        m_vertices.Align(kAlignment);
        m_skin.Align(kAlignment);
    }

    std::uint32_t AddLayer(const Material& material) {
        Require(material.textures.size() <= kMaxBindings, "too many textures in a material");
        ByteWriter layer;
        layer.Write(LayerRecord{
            .shaderIndex = material.shader,
            .flags = material.flags,
            .textureCount = static_cast<std::uint16_t>(material.textures.size()),
            .blendCode = material.blendCode,
            .alphaTest = material.alphaTest,
            .alphaReference = material.alphaReference,
            .cullFace = material.cullFace,
            .offsetFactor = material.offsetFactor,
            .offsetUnits = material.offsetUnits,
        });
        layer.WriteArray(material.textures);
        for (auto [name, value] : material.parameters) {
            constexpr std::size_t kFloatsInARow = kAlignment / sizeof(float);
            // Rounds up to whole rows of four floats: 3 become 4, and 5 become 8. The value is a
            // copy, so the caller's material stays as it is.
            value.resize((value.size() + kFloatsInARow - 1) / kFloatsInARow * kFloatsInARow);
            const std::uint32_t size = sizeof(ParameterRecord) + std::span(value).size_bytes();
            // The offset counts from this record to the next, and so covers the record and its
            // padded values.
            layer.Write(ParameterRecord{.nextOffset = size, .nameOffset = AddString(name)});
            layer.WriteArray(value);
        }
        layer.Write(ParameterRecord{});  // Closing with an empty record gives every value a stated length.

        // AddString gives equal names equal offsets, so equal materials come out as equal bytes
        // and share the layer written first.
        const auto [known, isNew] =
            m_layerOffsets.try_emplace(std::string(common::AsText(layer.View())), m_block.Size());
        if (isNew) {
            m_block.WriteBytes(layer.View());
        }
        return known->second;
    }

    ByteWriter m_block;  ///< The head and the descriptors, until the sections are appended.
    ByteWriter m_indices;
    ByteWriter m_vertices;
    ByteWriter m_skin;
    ByteWriter m_strings;
    std::map<std::string, std::uint32_t> m_stringOffsets;
    std::map<std::string, std::uint32_t> m_layerOffsets;  ///< By the layer's bytes.
    std::optional<std::uint16_t> m_firstNode;
    std::uint16_t m_uiLastNode = 0;
};

}  // namespace

void ModelMesh::AddTriangle(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c) {
    AddStrip(std::array{a, b, c});
}

// The corners run around the quad while a strip zigzags, so the last two are swapped: a, b, d, c
// makes the triangles a b d and d b c, which turn the same way.
void ModelMesh::AddQuad(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c, const ModelVertex& d) {
    AddStrip(std::array{a, b, d, c});
}

void ModelMesh::AddStrip(std::span<const ModelVertex> strip) {
    // Checked before anything changes. The numbers are also taken before the insertion, as they
    // start at the old vertex count.
    Fit16(vertices.size() + strip.size(), "too many vertices in a mesh");
    std::vector<std::uint16_t> numbers(strip.size());
    std::iota(numbers.begin(), numbers.end(), vertices.size());
    vertices.insert(vertices.end(), strip.begin(), strip.end());
    AddIndexedStrip(numbers);
}

void ModelMesh::AddIndexedStrip(std::span<const std::uint16_t> strip) {
    if (strip.empty()) {
        return;
    }
    // Strips are joined by triangles without area rather than by restarts: a software renderer pays for a restart
    // like a draw of its own. The next strip starts at an even place, so that its triangles keep their turn.
    if (!indices.empty()) {
        // After 0 1 2, a strip 3 4 5 is joined by 2 2 3; after 0 1 2 3, a strip 4 5 6 is joined by
        // 3 4. Both strips then start at place 6.
        const std::uint16_t last = indices.back();
        indices.push_back(last);
        if (indices.size() % 2 == 0) {
            indices.push_back(last);
        }
        indices.push_back(strip.front());
    }
    indices.insert(indices.end(), strip.begin(), strip.end());
}

common::Bytes WriteModel(const Model& model) {
    ByteWriter file;
    if (model.index) {
        file.Write(ContainerHead{.globalIndex = *model.index});
    }
    file.WriteBytes(BlockWriter().Write(model.groups));
    return file.Take();
}

}  // namespace tools
