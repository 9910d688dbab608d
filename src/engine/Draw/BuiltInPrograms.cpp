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

static_assert(qoPlainProgram == static_cast<std::uint32_t>(BuiltIn::WorldLines));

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

/// A parameter, and the place of its value in a snapshot of its program.
struct SnapshotPart {
    qoShaderParamBinder* param = nullptr;  ///< Null when the program lacks it.
    std::size_t offset = 0;
};

/// Only draws use the built-in programs, and they write their values straight into the snapshot, in the place where
/// setting the parameter would have put them. So the program keeps the values that it was loaded with, and draws from
/// several threads need no lock between them.
struct BuiltInBinding {
    static constexpr std::size_t kMaxStored = 8;

    Shader::Program* program = nullptr;
    std::array<SnapshotPart, kMaxStored> stored;  ///< Those that no draw value fills, automatic matrices among them.
    std::size_t storedCount = 0;
    SnapshotPart textureSize;
    SnapshotPart color;
    SnapshotPart transform;
    SnapshotPart zOffset;
    bool readsCurrentMatrix = false;  ///< It has an automatic matrix.
};

/// Each takes the whole of a vector or a matrix parameter's place.
struct NamedValue {
    std::string_view name;
    SnapshotPart BuiltInBinding::*part;
    std::size_t bytes;
};

constexpr NamedValue kNamedValues[] = {
    {"textureSize", &BuiltInBinding::textureSize, sizeof(qoVector4)},
    {"color", &BuiltInBinding::color, sizeof(qoColor)},
    {"transform", &BuiltInBinding::transform, sizeof(qoMatrix)},
    {"zOffset", &BuiltInBinding::zOffset, sizeof(qoVector4)},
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

/// Where the part goes: to a draw value, or to those that the snapshot writes itself. An automatic matrix is computed
/// for each snapshot, whatever its name.
void AddPart(BuiltInBinding& binding, std::uint32_t index, const SnapshotPart& part) {
    const qoShaderParamBinder& param = *part.param;
    const bool automatic = Shader::FindAutoMatrix(param.GetSemantic()).has_value();
    binding.readsCurrentMatrix |= automatic;
    const NamedValue* const named = std::ranges::find(kNamedValues, param.GetName(), &NamedValue::name);
    if (automatic || named == std::end(kNamedValues)) {
        if (binding.storedCount == BuiltInBinding::kMaxStored) {
            qoFatal("built-in program %d has too many parameters\n", static_cast<int>(index));
        }
        binding.stored[binding.storedCount++] = part;
        return;
    }
    if (param.GetValueSize() != named->bytes) {
        qoFatal("built-in program %d: parameter %.*s has another type\n", static_cast<int>(index),
                static_cast<int>(named->name.size()), named->name.data());
    }
    binding.*named->part = part;
}

BuiltInBinding BindBuiltIn(std::uint32_t index, Shader::Program* program) {
    if (program == nullptr) {
        return {};
    }
    BuiltInBinding binding = {.program = program};
    for (const Shader::Program::SnapshotEntry& entry : program->ListSnapshot()) {
        AddPart(binding, index, {entry.param, entry.offset});
    }
    return binding;
}

template <class Value>
void Put(std::byte* snapshot, const SnapshotPart& part, const Value& value) {
    if (part.param != nullptr) {
        std::memcpy(snapshot + part.offset, &value, sizeof(Value));
    }
}

void WriteStored(std::byte* snapshot, const SnapshotPart& part) {
    std::byte* place = snapshot + part.offset;
    part.param->WriteValue(place);
}

/// What FillParams would write once the values had been set.
void Fill(std::byte* snapshot, const BuiltInBinding& binding, const DrawValues& values) {
    for (const SnapshotPart& part : std::span(binding.stored).first(binding.storedCount)) {
        WriteStored(snapshot, part);
    }
    Put(snapshot, binding.textureSize, values.textureSize);
    Put(snapshot, binding.color, values.color);
    Put(snapshot, binding.zOffset, values.zOffset);
    if (values.transform != nullptr) {
        Put(snapshot, binding.transform, *values.transform);
    } else if (binding.transform.param != nullptr) {
        WriteStored(snapshot, binding.transform);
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
    binding.program->PrepareToQueue();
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
