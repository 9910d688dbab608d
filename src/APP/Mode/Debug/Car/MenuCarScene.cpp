/*
 * Connects recorded movies to the menus' scene: one function makes the texture renders, the other
 * looks up a frame in MenuCarMovies and hands its camera and car pose, with a light, to
 * MenuManager.
 */
#include "APP/Mode/Debug/Car/MenuCarScene.h"

#include "APP/Game/Menu/MenuManager.h"

namespace Mode {
namespace {

constexpr std::uint32_t kRenderTexture = 0x51000000;
constexpr int kRenderWidth = 1024;
constexpr int kRenderHeight = 512;
constexpr int kMenuCar = 0;

}  // namespace

std::array<int, 2> CreateMenuCarRenders(float fov) {
    std::array<int, 2> renders = {-1, -1};
    for (int render = 0; render < std::ssize(renders); ++render) {
        TextureRender::Param param;
        // Comes before the fields are set, so that it cannot overwrite them. The two textures are
        // then numbered 0x51000000 and 0x51000001.
        TextureRender::InitParam(param);
        param.texture = kRenderTexture + static_cast<std::uint32_t>(render);
        param.fov = fov;
        param.width = param.referenceWidth = kRenderWidth;
        param.height = param.referenceHeight = kRenderHeight;
        renders[render] = Game::MenuManager::CreateTextureRender(param);
    }
    return renders;
}

void PoseMenuCarFromMovie(const MenuCarMovies& movies, int movie, int frame, int render, const MenuCarLight& light) {
    Game::MenuManager::MenuManager* manager = Game::MenuManager::Exists() ? Game::MenuManager::GetInstance() : nullptr;
    if (manager == nullptr) {
        return;
    }
    if (const qoMatrix* camera = movies.GetCamera(movie, frame)) {
        Game::MenuManager::SetCamera(*manager, render, *camera);
    }
    const rk::SInfoCarDisp* pose = movies.GetPose(movie, 0, frame);
    const rk::SInfoCarEffect* motion = movies.GetMotion(movie, 0, frame);
    // The pose and the motion are handed over together, so a frame that lacks either leaves the
    // car as it was.
    if (pose != nullptr && motion != nullptr) {
        Game::MenuManager::SetCarPose(*manager, render, 0, kMenuCar, pose, motion);
    }
    Game::MenuManager::Light shown;
    // The current light is read first, so that its other fields and its colour's w carry over.
    Game::MenuManager::GetLight(*manager, shown);
    shown.direction = light.direction;
    shown.color = {light.color, light.color, light.color, shown.color.w};
    Game::MenuManager::SetLight(*manager, render, shown);
}

}  // namespace Mode
