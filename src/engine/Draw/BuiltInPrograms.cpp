#include "engine/Draw/BuiltInPrograms.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <span>
#include <string_view>

#include "engine/Core/Print.h"
#include "engine/Draw/BumpAllocator.h"
#include "engine/Draw/PrimitiveCommand.h"
#include "engine/Math/Matrix.h"
#include "engine/Program/Program.h"
#include "engine/Program/Shader.h"

namespace QO::Draw {
namespace {

constexpr BuiltIn kLinePrograms[] = {BuiltIn::WorldLines, BuiltIn::ScreenLines};
constexpr BuiltIn kSpritePrograms[] = {BuiltIn::WorldSprite, BuiltIn::ScreenSprite, BuiltIn::Particle,
                                       BuiltIn::WorldStrip, BuiltIn::ScreenStrip};

/// A program with the parameters that draws set; those that it lacks are null.
struct Binding {
    Shader::Program* program = nullptr;
    qoShaderParamBinder* textureSize = nullptr;
    qoShaderParamBinder* color = nullptr;
    qoShaderParamBinder* transform = nullptr;
};

/// What a snapshot of a built-in program holds at one parameter's place.
enum class Source : std::uint8_t { Stored, TextureSize, Color, Transform, ZOffset };

struct SnapshotPart {
    qoShaderParamBinder* param = nullptr;
    std::size_t offset = 0;
    Source source = Source::Stored;
};

/// Only draws use the built-in programs, and they write their values straight into the snapshot, in the place where
/// setting the parameter would have put them. So the program keeps the values that it was loaded with, and draws from
/// several threads need no lock between them.
struct BuiltInBinding {
    static constexpr std::size_t kMaxParts = 8;

    Shader::Program* program = nullptr;
    std::array<SnapshotPart, kMaxParts> parts;  ///< In snapshot order.
    std::size_t partCount = 0;
    bool readsCurrentMatrix = false;  ///< It has an automatic matrix.
};

/// Each takes the whole of a vector or a matrix parameter's place.
struct NamedValue {
    std::string_view name;
    Source source;
    std::size_t bytes;
};

constexpr NamedValue kNamedValues[] = {
    {"textureSize", Source::TextureSize, sizeof(qoVector4)},
    {"color", Source::Color, sizeof(qoColor)},
    {"transform", Source::Transform, sizeof(qoMatrix)},
    {"zOffset", Source::ZOffset, sizeof(qoVector4)},
};

std::array<BuiltInBinding, Resource::kFixedCount> g_builtIns;

/// Held from setting the values of a game's program until the snapshot is taken, so that two threads' draws do not
/// mix theirs.
std::mutex g_valuesMutex;

BuiltInBinding& BindingOf(BuiltIn program) {
    return g_builtIns[static_cast<std::uint32_t>(program) - Resource::kFirstFixedIndex];
}

Binding Bind(Shader::Program* program) {
    if (program == nullptr) {
        return {};
    }
    return {program, program->FindParamByName("textureSize"), program->FindParamByName("color"),
            program->FindParamByName("transform")};
}

/// An automatic matrix is computed for each snapshot, whatever its name.
Source SourceOf(std::uint32_t index, const qoShaderParamBinder& param) {
    if (Shader::FindAutoMatrix(param.GetSemantic())) {
        return Source::Stored;
    }
    for (const NamedValue& named : kNamedValues) {
        if (param.GetName() == named.name) {
            if (param.GetValueSize() != named.bytes) {
                qoFatal("built-in program %d: parameter %.*s has another type\n", static_cast<int>(index),
                        static_cast<int>(named.name.size()), named.name.data());
            }
            return named.source;
        }
    }
    return Source::Stored;
}

BuiltInBinding BindBuiltIn(std::uint32_t index, Shader::Program* program) {
    if (program == nullptr) {
        return {};
    }
    const std::vector<Shader::Program::SnapshotEntry> entries = program->ListSnapshot();
    if (entries.size() > BuiltInBinding::kMaxParts) {
        qoFatal("built-in program %d has too many parameters\n", static_cast<int>(index));
    }
    BuiltInBinding binding = {.program = program, .partCount = entries.size()};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        binding.parts[i] = {entries[i].param, entries[i].offset, SourceOf(index, *entries[i].param)};
        binding.readsCurrentMatrix |= Shader::FindAutoMatrix(entries[i].param->GetSemantic()).has_value();
    }
    return binding;
}

const void* ValueOf(Source source, const DrawValues& values) {
    switch (source) {
    case Source::Stored:
        break;
    case Source::TextureSize:
        return &values.textureSize;
    case Source::Color:
        return &values.color;
    case Source::Transform:
        return values.transform;
    case Source::ZOffset:
        return &values.zOffset;
    }
    return nullptr;
}

/// What FillParams would write once the values had been set.
void Fill(std::byte* snapshot, const BuiltInBinding& binding, const DrawValues& values) {
    for (const SnapshotPart& part : std::span(binding.parts).first(binding.partCount)) {
        std::byte* place = snapshot + part.offset;
        const void* value = ValueOf(part.source, values);
        if (value == nullptr) {
            part.param->WriteValue(place);
        } else if (part.source == Source::Transform) {
            std::memcpy(place, value, sizeof(qoMatrix));
        } else {
            std::memcpy(place, value, sizeof(qoVector4));
        }
    }
}

void Load(BuiltIn program) {
    const auto index = static_cast<std::uint32_t>(program);
    BindingOf(program) = BindBuiltIn(index, Shader::LoadBuiltIn(index));
}

void Release(BuiltIn program) {
    BindingOf(program) = {};
    Shader::ReleaseBuiltIn(static_cast<std::uint32_t>(program));
}

}  // namespace

PrimitiveCommand* NewBuiltInCommand(BuiltIn program, const DrawValues& values, const qoMatrix* current) {
    const BuiltInBinding& binding = BindingOf(program);
    if (binding.program == nullptr) {
        return nullptr;
    }
    // The snapshot follows the command in the same piece of frame memory.
    constexpr std::size_t kCommandBytes = RoundUpToFrameAlignment(sizeof(PrimitiveCommand));
    void* memory = nullptr;
    qoDrawAllocCommand(kCommandBytes + binding.program->GetParamSize(), &memory);
    auto* command = new (memory) PrimitiveCommand;
    std::byte* snapshot = static_cast<std::byte*>(memory) + kCommandBytes;
    if (current != nullptr && binding.readsCurrentMatrix) {
        const qoMatrixScope scope;
        qoMatrixSet(current);
        Fill(snapshot, binding, values);
    } else {
        Fill(snapshot, binding, values);
    }
    command->program = binding.program;
    command->parameters = snapshot;
    return command;
}

PrimitiveCommand* NewOwnProgramCommand(std::uint32_t index, const DrawValues& values, const qoMatrix* current) {
    const Binding binding = Bind(Shader::FindForFrame(index));
    if (binding.program == nullptr) {
        return nullptr;
    }
    auto* command = qoDrawNew<PrimitiveCommand>();
    const qoMatrixScope scope;
    if (current != nullptr) {
        qoMatrixSet(current);
    }
    const std::lock_guard lock(g_valuesMutex);
    qoShaderParamSet(binding.textureSize, &values.textureSize.x);
    qoShaderParamSet(binding.color, &values.color.r);
    if (values.transform != nullptr) {
        qoShaderParamSet(binding.transform, &values.transform->m[0][0]);
    }
    command->program = binding.program;
    command->parameters = binding.program->Snapshot();
    return command;
}

}  // namespace QO::Draw

void qoDrawLinesInit() {
    std::ranges::for_each(QO::Draw::kLinePrograms, QO::Draw::Load);
}

void qoDrawLinesTerm() {
    std::ranges::for_each(QO::Draw::kLinePrograms, QO::Draw::Release);
}

void qoDrawSpritesInit() {
    std::ranges::for_each(QO::Draw::kSpritePrograms, QO::Draw::Load);
}

void qoDrawSpritesTerm() {
    std::ranges::for_each(QO::Draw::kSpritePrograms, QO::Draw::Release);
}

void qoDrawClearProgramInit() {
    QO::Draw::Load(QO::Draw::BuiltIn::Clear);
}

void qoDrawClearProgramTerm() {
    QO::Draw::Release(QO::Draw::BuiltIn::Clear);
}
