#include "APP/Mode/Debug/Art/TestFiles.h"

#include "APP/Shader/Params.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Render/Resources.h"
#include "engine/File/File.h"

namespace Mode {

FoundFiles FindTestFiles(const std::string& pattern, std::size_t limit) {
    FoundFiles found;
    QO::File::FindData entry;
    found.handle = qoFileFindFirst(pattern.c_str(), &entry);
    if (found.handle <= 0) {
        return found;
    }
    found.started = true;
    do {
        if (found.names.size() < limit) {
            found.names.emplace_back(entry.name);
        }
    } while (qoFileFindNext(found.handle, &entry) == 0);
    qoFileFindClose(found.handle);
    return found;
}

std::string FolderOf(const std::string& pattern) {
    return pattern.substr(0, pattern.rfind('/') + 1);
}

void ApplyTestCarParam() {
    Sys::Shader::CarParam car;
    car.envTexture = kReflectionIndex;
    car.body.bodyColor1 = {0.87f, 0.93f, 0.6f, 1.0f};
    car.body.bodyColor2 = {0.8f, 0.8f, 1.0f, 1.0f};
    Sys::Shader::ApplyCarParam(car);
}

void ApplyTestMapParam(unsigned texture) {
    Sys::Shader::MapParam map;
    map.lampDepth = {300.0f, 1000.0f, 16.0f, 0.0f};
    map.lampBright = {1.0f, 1.0f, 1.0f, 1.0f};
    map.projection.reflectMap = texture;
    map.projection.headLightMap = Sys::Util::kWhiteTexture;
    Sys::Shader::ApplyMapParam(map);
}

void ApplyTestEffectParam() {
    Sys::Shader::EffParam effect;
    effect.mdlTexConstantColor = {1.0f, 1.0f, 1.0f, 1.0f};
    effect.mdlTexVtxColor = {1.0f, 1.0f, 1.0f, 1.0f};
    Sys::Shader::ApplyEffParam(effect);
}

}  // namespace Mode
