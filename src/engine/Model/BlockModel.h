// A model made from a model block.
#pragma once

#include "engine/Model/BlockTables.h"
#include "engine/Model/MeshPacket.h"
#include "engine/Model/ModelObject.h"
#include "engine/Model/Skinning.h"

namespace QO::Model {

class BlockModel final : public Object {
public:
    explicit BlockModel(std::uint32_t index) : Object(index) {}
    ~BlockModel() override { FreeData(); }

    void HoldResources() override;
    void Draw(std::uint32_t pass) override;
    void DrawWithMatrices(std::span<const qoMatrix> nodes, std::uint32_t pass, SkinMode mode,
                          qoSkinCapture& capture) override;
    void DrawMorph(const Morph& morph, std::uint32_t pass) override;
    void DrawMorphWithMatrices(std::span<const qoMatrix> nodes, const Morph& morph, std::uint32_t pass) override;
    void ForEachProgram(std::span<const std::uint32_t> bases, const TakeProgram& take) const override;
    const BlockTables* GetData() const override { return &*m_tables; }

private:
    /// How one kind of draw reads the groups' flags.
    struct Walk {
        std::uint16_t ignoredFlags = 0;
        std::uint16_t addedFlags = 0;
        std::uint16_t requiredFlags = 0;
        bool cullsModel = false;  ///< Node matrices can move groups out of the model's sphere.
    };

    // BlockModel.cpp
    bool CopyIn(common::ByteSpan image, const LoadSettings& settings, std::pmr::memory_resource& dataHeap) override;
    void CreateGpuBuffers(const LoadSettings& settings);
    void FreeData();
    void ReleaseResources() override;
    Shader::Program* PrepareProgram(Layer& layer);

    // BlockModelDraw.cpp
    template <typename Deform>
    void DrawGroups(std::uint32_t pass, const Walk& walk, Deform deform);
    /// The run of the mesh's strip from its first piece that may be in sight to its last; none where nothing may.
    std::optional<StripRun> FindRunInSight(const Mesh& mesh, DrawItem& item) const;
    Layer* FindVisibleLayer(const Mesh& mesh, std::uint32_t pass);
    void QueueMesh(const Mesh& mesh, const StripRun& run, Layer& layer, const std::byte* result, DrawItem& item);
    void SetUpPalette(std::span<const qoMatrix> nodes);
    const std::uint8_t* SourceOf(const Mesh& mesh) const;
    VertexRun RunOf(const Mesh& mesh, std::byte* result) const;
    const std::byte* SkinMesh(const Mesh& mesh);
    const std::byte* MorphMesh(const Mesh& mesh, const Morph& morph, const MatrixPalette* palette);
    const std::byte* SkinAllMeshes();
    template <typename Visitor>
    std::size_t ForEachSkinnedMesh(Visitor visit);

    std::optional<BlockTables> m_tables;
    BufferRecord m_buffers;
    std::optional<std::pmr::vector<std::uint8_t>> m_indexAndVertexCopy;  ///< Unless the image is used in place.
    std::optional<std::pmr::vector<std::uint8_t>> m_skinCopy;

    /// The last palette, with the frame and the draw list in which it may be used again.
    std::optional<MatrixPalette> m_palette;
    std::uint64_t m_uiPaletteFrame = 0;
    std::uint32_t m_uiPaletteList = 0;
    const std::byte* m_pCapturedResult = nullptr;  ///< Every mesh as skinned with that palette.
};

}  // namespace QO::Model
