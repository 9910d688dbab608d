/*
 * Holds one current set of values for drawing cars, which Initialize picks by day or night and the
 * getters and setters then read and replace by value. Only Initialize passes anything on, the
 * reflection view to the scene manager; the setters just store.
 */
#include "APP/Game/Scene/EnvmapManager.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"

namespace EnvmapManager {
namespace {

using Sys::Shader::CarBlock;

// The first four values equal kDay's lightParam, the next four its mapParams, and the next three
// the reflection's fov, pitch and height; kNightPreset matches kNight in the same way. They are
// separate literals: Initialize does not read them, and a change in one place leaves the other as
// it was.
constexpr Preset kDayPreset = {-0.336f, -0.81f, 3.25f, 3.25f, 0.3f,  -0.6f,   1.0f,  1.0f,    128.0f, -18.3f,
                               14.3f,   0.87f,  0.87f, 0.93f, 0.87f, 0.87f,   0.93f, 0.6f,    0.6f,   0.6f,
                               1.0f,    0.5f,   0.4f,  3.2f,  0.15f, 0.04f,   0.97f, -1.925f, 0.85f,  0.45f,
                               100.0f,  1.36f,  0.12f, 0.65f, 1.0f,  -1.915f, 1.0f,  -2.0f,   1.0f,   -2.0f,
                               0.3f,    0.3f,   0.3f,  0.7f,  0.7f,  0.7f,    0.0f,  0.0f};
constexpr Preset kNightPreset = {-0.246f, -0.72f, 1.86f, 1.86f, 1.25f, 0.24f,   1.5f,  0.635f, 128.0f, -18.3f,
                                 14.3f,   0.87f,  0.87f, 0.93f, 0.87f, 0.87f,   0.93f, 0.6f,   0.6f,   0.6f,
                                 1.0f,    0.5f,   0.4f,  0.93f, 0.29f, 0.04f,   5.0f,  -6.0f,  0.85f,  0.9f,
                                 100.0f,  2.0f,   0.12f, 0.65f, 2.09f, -1.864f, 1.0f,  -1.6f,  1.0f,   -2.0f,
                                 0.2f,    0.2f,   0.2f,  1.0f,  1.0f,  1.0f,    0.0f,  0.0f};

struct Values {
    qoVector4 lightParam;
    std::array<float, kMapParamCount> mapParams{};
    // Block numbers start at 1, so the last number is also the count, and block 4 lies at index 3.
    std::array<CarBlock, kVtxPhongRefBlock> blocks;
    Sys::Shader::LightBlock light;
    Game::ReflectionParam reflection;
};

// Works on its own copy of the block and replaces all eight scalars and the whole envColor;
// scalars that a caller does not list become 0, and the block's other fields stay.
constexpr CarBlock Tune(CarBlock block, const std::array<float, 8>& scalars, float envScale, float envBias) {
    block.scalars = scalars;
    block.envColor = {envScale, envBias, 0, 0};
    return block;
}

constexpr CarBlock kBody;
constexpr CarBlock kPhong = Sys::Shader::kDefaultPhongBlock;
constexpr CarBlock kVtxPhong = Sys::Shader::kDefaultVtxPhongBlock;
constexpr CarBlock kChrome = Tune(kVtxPhong, {0.31f, 0, 0.915f, 53.5f, 1, 0.435f, 0.185f}, 1, -2);

constexpr Values kDay = {
    .lightParam = {-0.336f, -0.81f, 3.25f, 3.25f},
    .mapParams = {0.3f, -0.6f, 1.0f, 1.0f},
    .blocks = {Tune(kBody, {1, 1.07f, 0.5f, 0.4f, 3.2f, 0.15f, 0.04f}, 0.97f, -1.925f),
               Tune(kPhong, {0.85f, 0, 0.45f, 100, 1.36f, 0.12f, 0.65f}, 1, -1.915f),
               Tune(kVtxPhong, kVtxPhong.scalars, 1, -2), kChrome},
    .light = {{0, 1, 0, 0}, {0.7f, 0.7f, 0.7f, 1}, {0.3f, 0.3f, 0.3f, 1}},
};

constexpr Values kNight = {
    .lightParam = {-0.246f, -0.72f, 1.86f, 1.86f},
    .mapParams = {1.25f, 0.24f, 1.5f, 0.635f},
    .blocks = {Tune(kBody, {1, 1.07f, 0.5f, 0.4f, 0.93f, 0.29f, 0.04f}, 5, -6),
               Tune(kPhong, {0.85f, 0, 0.9f, 100, 2, 0.12f, 0.65f}, 2.09f, -1.864f),
               Tune(kVtxPhong, kVtxPhong.scalars, 1, -1.6f), kChrome},
    .light = {{0, 1, 0, 0}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}},
};

constexpr float kReflectionFov = 128.0f;
constexpr float kReflectionPitch = -18.3f;
constexpr float kReflectionHeight = 14.3f;

Values g_values;

// GetBlock and SetBlock index with block - kBodyBlock, so without this test 0 would reach index
// -1.
bool IsBlock(int block) {
    return block >= kBodyBlock && block <= kVtxPhongRefBlock;
}

bool IsMapParam(int number) {
    return number >= 0 && number < kMapParamCount;
}

}  // namespace

void Initialize() {
    Sys::Printf(Sys::kLogInfo, "EnvmapManager::Initialize() : start\n");
    // Comes before the reflection is filled in, because this assignment overwrites the whole of
    // g_values. The time of day is read only here, so a later change needs another Initialize.
    g_values = Mode::GameInfo::GetInstance().IsNight() ? kNight : kDay;
    // Starts from the scene manager's current values, so that whatever the three lines below do
    // not set is handed back unchanged.
    Game::ReflectionParam& reflection = g_values.reflection = Game::SceneManager::GetReflectionParam();
    reflection.fov = kReflectionFov;
    reflection.pitch = kReflectionPitch;
    reflection.offset.y = kReflectionHeight;
    Game::SceneManager::SetReflectionParam(reflection);
    Sys::Printf(Sys::kLogInfo, "EnvmapManager::Initialize() : finish\n");
}

void Finalize() {
    Sys::Printf(Sys::kLogInfo, "EnvmapManager::Finalize() : start\n");
    // Clears only the values kept here; the scene manager is not told, and the reflection it was
    // given is not taken back.
    g_values = {};
    Sys::Printf(Sys::kLogInfo, "EnvmapManager::Finalize() : finish\n");
}

CarBlock GetBlock(int block) {
    return IsBlock(block) ? g_values.blocks[block - kBodyBlock] : CarBlock{};
}

void SetBlock(int block, const CarBlock& values) {
    if (IsBlock(block)) {
        g_values.blocks[block - kBodyBlock] = values;
    }
}

qoVector4 GetLightParam() {
    return g_values.lightParam;
}

void SetLightParam(const qoVector4& param) {
    g_values.lightParam = param;
}

float GetMapParam(int number) {
    return IsMapParam(number) ? g_values.mapParams[number] : 0.0f;
}

void SetMapParam(int number, float value) {
    if (IsMapParam(number)) {
        g_values.mapParams[number] = value;
    }
}

Sys::Shader::LightBlock GetColorParam() {
    return g_values.light;
}

void SetColorParam(const Sys::Shader::LightBlock& light) {
    g_values.light = light;
}

Game::ReflectionParam GetSceneParam() {
    return g_values.reflection;
}

void SetSceneParam(const Game::ReflectionParam& param) {
    g_values.reflection = param;
}

// The reference stays valid for the whole run, and the setters do not touch the tables behind it.
const Preset& GetPreset(bool night) {
    return night ? kNightPreset : kDayPreset;
}

}  // namespace EnvmapManager
