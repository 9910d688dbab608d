// Two rendering tests: how the model drawer copes with changing materials (eight test models, sorted by their first
// material or not, drawn 400 times in patterns), and with transparent objects (a diagonal row of up to 1000 spheres,
// front to back or back to front, through the race's scenes). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/Render/ViewCamera.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Types.h"

namespace Mode {

class DebugMatSort final : public DeveloperPadMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(44);

    enum SubMode : int { kSelector = 3, kLoading = 4 };  ///< 0 to 2: viewing that set.
    static constexpr int kSetCount = 3;
    static constexpr int kModelCount = 8;
    static constexpr int kSecondModels = 4;
    static constexpr std::size_t kMaxTextureFiles = 2048;
    static constexpr std::int32_t kNoKey = -1;

    DebugMatSort();

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const qoInputPadState& pad) override;

    /// Set 0 sorts by ascending key, equal keys keeping their order; the others keep the models' order.
    static std::vector<int> OrderModels(int set, const std::vector<std::int32_t>& keys);
    /// The model of draw `draw` (0 to 399) for a shown index from 0 to 3.
    static int PatternModel(int shown, int second, int draw);

    int GetSubMode() const { return m_niSubMode; }
    int GetSet() const { return m_niSet; }
    int GetShown() const { return m_niShown; }
    int GetSecond() const { return m_niSecond; }
    const std::vector<int>& GetOrder() const { return m_order; }

private:
    void ResetCamera(bool lower);
    void ReleaseSet();
    void LoadSet(int set);
    void DrawScene();

    int m_niSubMode = kSelector;
    int m_niSet = 0;
    int m_niLoaded = 0;  ///< Models.
    int m_niShown = 0;
    int m_niSecond = 0;
    std::vector<std::string> m_textureNames;
    std::vector<int> m_order;  ///< The model list, by model index.
    Sys::Util::ViewCamera m_camera;
    qoVector3 m_eye;
    qoVector3 m_target;
    qoVector3 m_up = {0.0f, 1.0f, 0.0f};
    bool m_bLower = false;
};

class DebugTransparent final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(43);
    static constexpr int kModelCount = 5;
    static constexpr int kMaxSpheres = 1000;

    DebugTransparent() : DeveloperMode("DebugTransparent") {}

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    /// Where the spheres stand, in the order drawn: front to back with the order flag set.
    static std::vector<qoVector3> SpherePlaces(int count, bool frontToBack);
    /// The race view over the screen's height, upright; false for a picture without a size.
    static bool PictureSprite(std::uint32_t picture, float screenWidth, float screenHeight, qoSprite& sprite);

    int GetModel() const { return m_niModel; }
    int GetCount() const { return m_niCount; }
    bool IsFrontToBack() const { return m_bFrontToBack; }
    bool IsShown() const { return m_bShow; }

private:
    int m_niModel = 0;
    int m_niCount = 100;
    bool m_bFrontToBack = true;
    bool m_bShow = true;
    qoVector3 m_lookAt = {0.0f, 0.0f, 1000.0f};
    int m_niLeaving = 0;
};

}  // namespace Mode
