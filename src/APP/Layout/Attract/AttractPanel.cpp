/*
 * Small helpers through which the attract panels reach their movie, the menu scene's render
 * textures and the menu texts; they keep no state of their own.
 */
#include "APP/Layout/Attract/AttractPanel.h"

#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"

namespace attract {

bool SetPicture(LayoutFlash& movie, const std::string& picture, std::uint32_t texture) {
    return movie.SetImage(picture, texture);
}

bool HasPictures(const LayoutFlash& movie) {
    return movie.GetContent() != nullptr;
}

int GetDrawnRenderTexture(int render) {
    if (!Game::MenuManager::Exists()) {
        return -1;
    }
    const TextureRender* texture = Game::MenuManager::GetTextureRender(render);
    // The texture id exists from Initialize on, so the state is tested too: before the first draw
    // the target holds no picture to show.
    if (texture == nullptr || texture->GetState() != TextureRender::State::Drawn) {
        return -1;
    }
    const std::uint32_t id = texture->GetTexture();
    return id == TextureRender::kNone ? -1 : static_cast<int>(id);
}

bool IsCarWorkLoading(const Mode::MenuCarUtilEx& works) {
    // Without the menu scene the answer is false and the work is not asked.
    return Game::MenuManager::Exists() && works.IsLoading();
}

void SetText(const std::string& name, const std::string& text) {
    AddMenuLayoutText(name, text);
}

}  // namespace attract
