/*
 * Loads two shell models and draws them round up to four cars, scaled to each car's size and
 * tinted by its colour. LoadModels starts the file loads, and IsLoading must then be polled until
 * it returns 0, because it is the call that registers the models and moves the state to kLoaded,
 * without which Draw does nothing. SetAura fills a work and SetDisp shows it. Tick advances the
 * two counters that drive the glow of the two passes.
 */
#include "APP/Game/Effect/Manager/CarAuraModel.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "engine/Math/Matrix.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

namespace {

struct ShapeRow {
    float alpha;
    float height;
};
// Indexed by a work's shape: the first value multiplies the colour's alpha, the second the model's
// height.
constexpr ShapeRow kShapes[CarAuraModel::kShapeCount] = {
    {0.6f, 0.25f}, {0.65f, 0.35f}, {0.7f, 0.55f}, {0.75f, 0.85f}, {0.8f, 1.3f},
};

constexpr float kSizeUnit = 24.0f;  ///< The car size for which the model has its own size.
constexpr float kSecondPassScale = 0.95f;
constexpr std::uint32_t kModelFlags = 0x41;
constexpr std::uint32_t kWrapped = 0xFFFFFFFE;  ///< -2: after it a counter starts again at 0, and never holds -1.

// First index: menus or race. Second index: the same order as m_files, so that a path and its
// model index belong together.
constexpr const char* kPaths[2][2] = {
    {"sim:data/Effect/CarAura/aura_cw.qod", "sim:data/Effect/CarAura/aura_ccw.qod"},
    {"sim:data/Effect/CarAura/aura_cw_race.qod", "sim:data/Effect/CarAura/aura_ccw_race.qod"},
};

bool IsWork(int work) {
    return work >= 0 && work < CarAuraModel::kWorkCount;
}

}  // namespace

CarAuraModel::CarAuraModel() {
    m_files[0].index = kClockwiseModel;
    m_files[1].index = kCounterClockwiseModel;
    for (ModelFile& file : m_files) {
        Sys::File::InitHandle(file.handle);
    }
    Reset();
}

CarAuraModel::~CarAuraModel() {
    ResetAll();
}

void CarAuraModel::LoadModels(bool race) {
    m_eState = kLoadRequested;
    for (int i = 0; i < 2; ++i) {
        ModelFile& file = m_files[i];
        // A file whose data is held or on its way isn't requested again. IsLoading frees the data
        // after registering, so a later call does load anew.
        if (file.handle.data == nullptr && !Sys::File::IsLoading(file.handle)) {
            file.path = kPaths[race ? 1 : 0][i];
            Sys::File::Load(file.path, file.handle);
        }
    }
}

int CarAuraModel::IsLoading() {
    if (m_eState != kLoadRequested && m_eState != kLoading) {
        return 0;
    }
    m_eState = kLoading;
    for (ModelFile& file : m_files) {
        if (Sys::File::IsLoading(file.handle)) {
            return 1;
        }
    }
    for (ModelFile& file : m_files) {
        if (file.handle.result != Sys::File::Handle::kSucceeded || file.handle.data == nullptr) {
            // A failed file is only logged: the state still becomes kLoaded, so polling ends, and
            // a model registered by an earlier load stays in place.
            Sys::Printf(Sys::kLogErrorD, "CarAuraModel::IsLoading(). load %s faild...\n", file.path.c_str());
            continue;
        }
        // A second load replaces the models that an earlier one left.
        if (file.loaded) {
            qoModelRelease(file.index);
        }
        file.loaded = qoModelLoad(file.handle.GetBytes(), file.index, kModelFlags) == 1;
        Sys::File::FreeData(file.handle);
    }
    m_eState = kLoaded;
    return 0;
}

void CarAuraModel::Reset() {
    m_uiCounterA = 0;
    // Tick steps both counters together, so the second pass stays 240 steps apart from the first.
    m_uiCounterB = 240;
    // Registered models are kept, but nothing is drawn until LoadModels and IsLoading have run
    // again.
    m_eState = kIdle;
    m_uiDrawFlags = 0;
    for (int work = 0; work < kWorkCount; ++work) {
        ResetWork(work);
    }
}

void CarAuraModel::ResetAll() {
    Reset();
    for (ModelFile& file : m_files) {
        Sys::File::FreeData(file.handle);
        if (file.loaded) {
            qoModelRelease(file.index);
            file.loaded = false;
        }
    }
}

void CarAuraModel::ResetWork(int work) {
    if (!IsWork(work)) {
        return;
    }
    TextureRender* const render = m_works[work].render;
    m_works[work] = {};
    m_works[work].render = render;
}

bool CarAuraModel::SetAura(int work, int carId, int /*unused*/, const qoMatrix& matrix, const qoColor& color, int shape,
                           TextureRender* render, std::uint32_t drawFlags) {
    if (!IsWork(work) || shape < 0 || shape >= kShapeCount) {
        return false;
    }
    Work& set = m_works[work];
    set.render = render;
    set.carId = carId;
    // Half the front tyre's diameter. Draw lowers the shell by it from the matrix's origin.
    set.height = getProCarParam(carId).tireDiameter[ProCarParam::kFront] * 0.5f;
    set.modelSize = {};
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->GetCarBodyBound(set.modelSize, carId);
    }
    set.matrix = matrix;
    set.color = color;
    set.shape = shape;
    // The flags are shared by all works, so the last SetAura decides them for every car.
    m_uiDrawFlags = drawFlags;
    return true;
}

bool CarAuraModel::SetDisp(int work, int display) {
    if (!IsWork(work)) {
        return false;
    }
    m_works[work].display = display;
    return true;
}

bool CarAuraModel::SetMatrix(int work, const qoMatrix& matrix) {
    if (!IsWork(work)) {
        return false;
    }
    m_works[work].matrix = matrix;
    return true;
}

void CarAuraModel::ForgetRender(const TextureRender* render) {
    for (Work& work : m_works) {
        if (work.render == render) {
            work.render = nullptr;
            // Hiding the work matters: Draw takes a work without a render as one that belongs to
            // every target, so it would show up in the other renders.
            work.display = 0;
        }
    }
}

void CarAuraModel::Tick() {
    for (std::uint32_t* counter : {&m_uiCounterA, &m_uiCounterB}) {
        *counter = *counter == kWrapped ? 0 : *counter + 1;
    }
}

void CarAuraModel::Draw(const bool* drawSwitches, std::int32_t t0, std::int32_t t1, std::int32_t renderTexture) const {
    if (drawSwitches == nullptr || !drawSwitches[kDrawSwitch] || m_eState != kLoaded) {
        return;
    }
    for (const Work& work : m_works) {
        if (work.display == 0) {
            continue;
        }
        // A given render texture filters the works: one with a render passes only if it owns that
        // texture and has been drawn, while one without a render passes each time.
        if (renderTexture != -1 && work.render != nullptr &&
            (work.render->GetTexture() != static_cast<std::uint32_t>(renderTexture) ||
             work.render->GetState() != TextureRender::State::Drawn)) {
            continue;
        }
        const float alpha = work.color.a * kShapes[work.shape].alpha;
        // A size of 48 gives a scale of 2. With shape 2 the first pass is 2 wide and 2 * 0.55 =
        // 1.1 high, and the second is 0.95 of both.
        const float size = work.modelSize.w / kSizeUnit;
        const int passes = (m_uiDrawFlags & kOnePass) != 0 ? 1 : 2;
        for (int pass = 0; pass < passes; ++pass) {
            const float scale = pass == 0 ? 1.0f : kSecondPassScale;
            qoTextureSetIndexBase(0);
            qoTextureSetIndexBase(static_cast<std::uint32_t>(pass == 0 ? t0 : t1));
            qoMatrixScope scope;
            qoMatrixSet(&work.matrix);
            qoMatrixTranslate(0.0f, -work.height, 0.0f);
            qoMatrixScale(size * scale, size * kShapes[work.shape].height * scale, size * scale);
            // The shell's glow runs with the pass's own clock, as opaque as the shape lets it be.
            const std::uint32_t counter = pass == 0 ? m_uiCounterA : m_uiCounterB;
            Sys::Shader::SendEffVtxColorScroll({.keyValue = {static_cast<float>(counter), 0.0f, 0.0f, 0.0f},
                                                .color = {work.color.r, work.color.g, work.color.b, alpha}});
            if ((m_uiDrawFlags & kClockwiseOnly) == 0) {
                qoModelDraw(kCounterClockwiseModel);
            }
            qoModelDraw(kClockwiseModel);
            // The base goes back to 0 after each pass, so that later draws don't inherit the
            // aura's texture.
            qoTextureSetIndexBase(0);
        }
    }
}
