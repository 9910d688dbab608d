#include "engine/Draw/BuiltInPrograms.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/Draw/PrimitiveCommand.h"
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
    qoShaderParamBinder* zOffset = nullptr;
};

std::array<Binding, Resource::kFixedCount> g_builtIns;

/// Held from setting the values until the snapshot is taken, so that two threads' draws do not mix theirs.
std::mutex g_valuesMutex;

Binding& BindingOf(BuiltIn program) {
    return g_builtIns[static_cast<std::uint32_t>(program) - Resource::kFirstFixedIndex];
}

Binding Bind(Shader::Program* program) {
    if (program == nullptr) {
        return {};
    }
    return {program, program->FindParamByName("textureSize"), program->FindParamByName("color"),
            program->FindParamByName("transform")};
}

bool Use(PrimitiveCommand& command, const Binding& binding, const DrawValues& values) {
    if (binding.program == nullptr) {
        return false;
    }
    const std::lock_guard lock(g_valuesMutex);
    qoShaderParamSet(binding.textureSize, &values.textureSize.x);
    qoShaderParamSet(binding.color, &values.color.r);
    qoShaderParamSet(binding.zOffset, &values.zOffset.x);
    if (values.transform != nullptr) {
        qoShaderParamSet(binding.transform, &values.transform->m[0][0]);
    }
    command.program = binding.program;
    command.parameters = binding.program->Snapshot();
    return true;
}

void Load(BuiltIn program) {
    Binding& binding = BindingOf(program);
    binding = Bind(Shader::LoadBuiltIn(static_cast<std::uint32_t>(program)));
    binding.zOffset = qoShaderGetParam(static_cast<std::uint32_t>(program), "zOffset");
}

void Release(BuiltIn program) {
    BindingOf(program) = {};
    Shader::ReleaseBuiltIn(static_cast<std::uint32_t>(program));
}

}  // namespace

bool UseBuiltInProgram(PrimitiveCommand& command, BuiltIn program, const DrawValues& values) {
    return Use(command, BindingOf(program), values);
}

bool UseOwnProgram(PrimitiveCommand& command, std::uint32_t index, const DrawValues& values) {
    return Use(command, Bind(Shader::FindForFrame(index)), values);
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
