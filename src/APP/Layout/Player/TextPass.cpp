/*
 * Queues a callback in the scene that targets the glyph cache's texture, and does nothing while
 * the renderer, the cache or the texture is absent.
 */
#include "APP/Layout/Player/TextPass.h"

#include "APP/Layout/Player/Work.h"
#include "APP/System/Render/Render.h"
#include "engine/Texture/Texture.h"

namespace Sys::Flash {

void RunInTextPass(void (*print)()) {
    const std::uint32_t texture = GetCacheTextureIndex();
    if (!Render::IsInitialized() || GetFontCache() == nullptr || qoTextureGetSize(texture, nullptr, nullptr) == 0) {
        return;
    }
    Render& render = *Render::GetInstance();
    // Searched from the back: of several such scenes only the last gets the callback.
    for (int index = render.GetSceneCount() - 1; index >= 0; --index) {
        if (RenderScene& scene = *render.GetScene(index); scene.target == texture) {
            scene.packet.Push(print);
            return;
        }
    }
}

}  // namespace Sys::Flash
