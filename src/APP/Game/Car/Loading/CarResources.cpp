/*
 * Passes file contents to the engine as textures and models, and gives them back so that -1
 * remains where a bank or model was.
 */
#include "APP/Game/Car/Loading/CarResources.h"

#include <utility>

#include "APP/Game/Car/Loading/ConvFileData.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"

namespace CarResource {

int LoadTextures(common::ByteSpan image, int firstIndex, std::uint32_t flags, int bank) {
    return image.empty() ? 0 : Sys::Util::SysTextureLoadBank(image, firstIndex, flags, bank);
}

int LoadTextureFile(const std::string& path, int firstIndex, std::uint32_t flags, int bank) {
    // The temporary file data lives until the end of this statement, so the bytes stay valid
    // during the load.
    return LoadTextures(ConvFileData(path).getBytes(), firstIndex, flags, bank);
}

int LoadModel(common::ByteSpan image, int index, std::uint32_t flags) {
    if (const int result = qoModelLoad(image, index, flags); result <= 0) {
        Sys::Printf(Sys::kLogError, "car model [0x%08x] was refused [%d]\n", index, result);
    }
    // The same index is answered for a refused model, so a caller cannot tell from it that the
    // load failed.
    return index;
}

void ReleaseBank(int& bank) {
    if (bank != -1) {
        Sys::Util::SysTextureReleaseBank(std::exchange(bank, -1));
    }
}

void ReleaseModels(std::span<int> indices) {
    // The index has to be a copy: a reference into the span would change while replace is still
    // comparing with it. For 5, 5, -1 the first step releases 5 and clears both entries, and the
    // rest is passed over.
    for (const int index : indices) {
        if (index != -1) {
            qoModelRelease(index);
            std::ranges::replace(indices, index, -1);
        }
    }
}

}  // namespace CarResource
