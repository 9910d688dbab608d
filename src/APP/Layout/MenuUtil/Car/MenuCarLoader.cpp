/*
 * Adapts the scripts' car loader interface to MenuCarUtil, translating ids, picture states and
 * colours between the two. A script works with the single car in slot 0, whose aura is work 0.
 */
#include "APP/Layout/MenuUtil/Car/MenuCarLoader.h"

#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"

namespace Mode {
namespace {

constexpr int kScriptCar = 0;

// Scripts know a missing render as kRenderCount, one past their valid ids, and not as kNoRender.
int ToScriptId(int render) {
    return render == MenuCarUtil::kNoRender ? ScriptCarLoader::kRenderCount : render;
}

}  // namespace

int MenuCarLoader::CreateRenderTexture(const Render& render) {
    return ToScriptId(m_cars.SetRenderTexture(render.width, render.height, render.number));
}

int MenuCarLoader::CreateMotionRenderTexture(const char* motion, const Render& render, int fixedFrame, bool loop) {
    return ToScriptId(
        m_cars.CreateRenderTexture(motion, render.width, render.height, render.number, fixedFrame, loop ? 1 : 0));
}

// No value means that there is no such render; kNotDrawn means that it exists but its picture is
// not ready, so the script can ask again later.
std::optional<int> MenuCarLoader::GetRenderTexture(int id) {
    if (!Game::MenuManager::Exists()) {
        return std::nullopt;
    }
    const TextureRender* const render = Game::MenuManager::GetTextureRender(id);
    if (render == nullptr || render->GetState() == TextureRender::State::Free) {
        return std::nullopt;
    }
    return render->GetState() == TextureRender::State::Drawn ? static_cast<int>(render->GetTexture()) : kNotDrawn;
}

void MenuCarLoader::SetCarParam(const k529::protobuf::Car& car) {
    MenuCarUtil::CreateParam param;
    param.setParamProCar(car, false, true);
    // SetCar refuses a car while the slot's previous one still waits to be created, and that
    // answer is not passed on.
    m_cars.SetCar(kScriptCar, &param);
}

ScriptCarLoader::Aura MenuCarLoader::GetAura() {
    const qoColor aura = m_cars.GetAura(kScriptCar);
    return {.red = aura.r, .green = aura.g, .blue = aura.b, .display = aura.a};
}

void InstallMenuCarLinks() {
    ScriptLinks& links = ScriptLinks::Get();
    // Each call makes a separate loader, owned by the caller. The links must be installed before a
    // script asks for one.
    links.createCarLoader = [] { return std::make_unique<MenuCarLoader>(); };
    links.clickHandle = [] { MenuDriveUtil::GetInstance().ClickHandle(); };
}

}  // namespace Mode
