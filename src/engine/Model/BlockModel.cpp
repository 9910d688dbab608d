#include "engine/Model/BlockModel.h"

#include <algorithm>
#include <memory_resource>
#include <new>
#include <utility>

#include "engine/Display/DrawContext.h"
#include "engine/Display/GLContext.h"
#include "engine/Memory/Memory.h"
#include "engine/Program/Program.h"
#include "engine/Program/Shader.h"
#include "engine/Resource/Heap.h"
#include "engine/Texture/TexturePool.h"

namespace QO::Model {
namespace {

/// A fixed index may be emptied and filled again under the model, so it is looked up at every draw.
bool CanHold(std::uint32_t index, std::uint32_t firstGlobalIndex) {
    return index >= firstGlobalIndex && !Resource::IsFixedIndex(index);
}

void Hold(Resource::Object* resource) {
    if (resource != nullptr) {
        resource->AddRef();
    }
}

qoShaderParamBinder* FindParam(const Shader::Program& program, std::string_view text) {
    qoShaderParamBinder* param = program.FindVertexParamBySemantic(text);
    if (param == nullptr) {
        param = program.FindFragmentParamBySemantic(text);
    }
    return param != nullptr ? param : program.FindParamByName(text);
}

/// Room for the tables read from a block as they grow: one piece of scratch memory for most models. The sizes are the
/// head's, unchecked, so each is bounded by the image.
std::size_t ScratchSizeOf(common::ByteSpan image) {
    constexpr std::size_t kTableBytesPerDescriptorByte = 4;
    constexpr std::size_t kLeastScratch = 4096;
    const auto head = common::ByteReader(image).Read<BlockHead>();
    const std::size_t sections = std::size_t{head.descriptorSize} + head.indexSize + head.vertexSize + head.skinSize;
    const std::size_t strings = std::min<std::size_t>(head.totalSize, image.size()) -
                                std::min<std::size_t>({head.totalSize, image.size(), sizeof(BlockHead) + sections});
    return kLeastScratch + kTableBytesPerDescriptorByte * std::min<std::size_t>(head.descriptorSize, image.size()) +
           strings;
}

/// Where the scratch memory comes from: the main heap while it has room, else the C library, so that reading a model
/// never asks more of the main heap than its copies do.
class ScratchSource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t size, std::size_t alignment) override {
        void* block = qoMemoryAlloc(qoMemoryKind::Main, alignment, size);
        if (block == nullptr) {
            block = qoMemoryAlloc(qoMemoryKind::System, alignment, size);
        }
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return block;
    }
    void do_deallocate(void* block, std::size_t, std::size_t) override { qoMemoryFree(block); }
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

void Upload(BufferRecord::Section& section, GLenum target, const LoadSettings& settings) {
    if (!section.bytes.empty()) {
        System::DrawContext::Get().statistics.bufferBytes += System::UploadSliced(
            section.buffer, section.bytes.data(), target, section.bytes.size(), settings.pause, settings.chunkSize);
    }
}

}  // namespace

bool BlockModel::CopyIn(common::ByteSpan image, const LoadSettings& settings, std::pmr::memory_resource& dataHeap) {
    // Models load while the race runs, so the tables are read into scratch memory of the engine's main heap rather
    // than the C library's, and then copied into the model's heap at their final sizes. The scratch is gone before the
    // vertices are copied into the main heap, so that they lie where they would without it.
    BlockSections sections;
    {
        ScratchSource source;
        std::pmr::monotonic_buffer_resource scratch(ScratchSizeOf(image), &source);
        BlockTables tables(scratch);
        if (!ReadBlock(image, tables, sections)) {
            return false;
        }
        m_tables.emplace(tables, dataHeap);
    }
    if (!(settings.flags & kInPlace)) {
        // The vertices follow the indices in the image.
        const common::ByteSpan both(sections.indices.data(), sections.indices.size() + sections.vertices.size());
        const common::ByteSpan copy = m_indexAndVertexCopy.emplace(both.begin(), both.end(), &Resource::MainHeap());
        sections.vertices = copy.subspan(sections.indices.size());
        sections.indices = copy.first(sections.indices.size());
        sections.skin = m_skinCopy.emplace(sections.skin.begin(), sections.skin.end(), &dataHeap);
    }
    m_buffers = {.indices = {sections.indices}, .vertices = {sections.vertices}, .skin = {sections.skin}};
    if (settings.flags & kGpuBuffers) {
        CreateGpuBuffers(settings);
    }
    return true;
}

void BlockModel::CreateGpuBuffers(const LoadSettings& settings) {
    Upload(m_buffers.indices, GL_ELEMENT_ARRAY_BUFFER, settings);
    Upload(m_buffers.vertices, GL_ARRAY_BUFFER, settings);
    if (settings.flags & kGpuSkinBuffer) {
        Upload(m_buffers.skin, GL_ARRAY_BUFFER, settings);
    }
    qoGLWait();
}

void BlockModel::FreeData() {
    for (BufferRecord::Section* section : {&m_buffers.skin, &m_buffers.vertices, &m_buffers.indices}) {
        if (section->buffer != 0) {
            System::DrawContext::Get().statistics.bufferBytes -= section->bytes.size();
            System::DeleteBuffer(section->buffer);
        }
    }
}

void BlockModel::HoldResources() {
    for (Binding& binding : m_tables->bindings) {
        if (CanHold(binding.record.textureIndex, Texture::kFirstAbsoluteIndex)) {
            Texture::Object* texture = qoTextureObjectFind(binding.record.textureIndex);
            binding.held = texture != nullptr && texture->IsComplete() ? texture : nullptr;
            Hold(binding.held);
        }
    }
    for (Layer& layer : m_tables->layers) {
        if (CanHold(layer.record.shaderIndex, Shader::kFirstGlobalIndex)) {
            layer.held = Shader::Lookup(layer.record.shaderIndex);
            Hold(layer.held);
        }
    }
}

/// The references go at once, so that the indices can be loaded anew; queued draws still follow the pointers.
void BlockModel::ReleaseResources() {
    const auto release = [isInFlight = IsInFlight()](Resource::Object* resource) {
        if (resource == nullptr) {
            return;
        }
        if (isInFlight) {
            resource->MarkUsed();
        }
        resource->Release();
    };
    for (const Binding& binding : m_tables->bindings) {
        release(binding.held);
    }
    for (const Layer& layer : m_tables->layers) {
        release(layer.held);
    }
}

void BlockModel::ForEachProgram(std::span<const std::uint32_t> bases, const TakeProgram& take) const {
    for (const Layer& layer : m_tables->layers) {
        const std::uint32_t index = layer.record.shaderIndex;
        if (index >= Shader::kFirstGlobalIndex) {
            take(index);
            continue;
        }
        for (const std::uint32_t base : bases) {
            take(index + base);
        }
    }
}

/// The layer's program, with the layer's values set in it; null when there is none.
Shader::Program* BlockModel::PrepareProgram(Layer& layer) {
    const std::uint32_t index = layer.record.shaderIndex;
    const std::uint32_t base = index < Shader::kFirstGlobalIndex ? qoShaderGetIndexBase() : 0;
    Shader::Program* program = layer.held != nullptr ? layer.held : Shader::FindForFrame(index + base);
    if (program == nullptr) {
        return nullptr;
    }
    const bool areHandlesStale = std::exchange(layer.handlesSerial, program->GetSerial()) != program->GetSerial();
    for (Parameter& parameter : layer.parameters.In(m_tables->parameters)) {
        if (areHandlesStale) {
            parameter.handle = FindParam(*program, m_tables->NameOf(parameter));
        }
        if (parameter.handle != nullptr && parameter.handle->GetFloatCount() <= parameter.floatCount) {
            parameter.handle->SetValue(parameter.value.data());
        }
    }
    return program;
}

}  // namespace QO::Model
