// Checks a folder of car or course models before they ship: loads every model and texture of the folder, and reports
// each shader or texture that a material names but the engine lacks. It can check every model in turn while the
// camera circles it, and shows one model, all of them, or any loaded texture. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/Render/ViewCamera.h"
#include "engine/Math/Types.h"

namespace Mode {

class DebugCheckModel final : public DeveloperPadMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(40);

    enum SubMode : int { kChooseFolder, kLoadFolder, kView };
    static constexpr std::array<const char*, 4> kFolders = {"SHCD", "SHCN", "SHKD", "SHKN"};
    static constexpr std::size_t kMaxModels = 2048;
    static constexpr std::size_t kMaxTextures = 2047;
    static constexpr std::size_t kMaxTextureIds = 128;  ///< Of one model.
    static constexpr int kFramesPerModel = 5;           ///< Of the automatic check: one for each angle.

    DebugCheckModel();

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const qoInputPadState& pad) override;

    int GetSubMode() const { return m_niSubMode; }
    int GetFolder() const { return m_niFolder; }
    int GetModelCount() const { return static_cast<int>(m_models.size()); }
    int GetModel() const { return m_niModel; }
    bool HasPassed() const { return m_bPassed; }
    bool IsChecking() const { return m_bAutoRunning; }
    bool IsCheckDone() const { return m_bAutoDone; }
    int GetErrorCount() const { return m_niErrors; }
    bool IsTextureView() const { return m_bTextureView; }
    int GetTexture() const { return m_niTexture; }
    int GetTextureCount() const { return m_niTextureCount; }

private:
    struct LoadedModel {
        std::string name;
        qoVector4 sphere;  ///< The centre, and the radius as w.
    };

    void ReleaseFolder();
    void LoadFolder();
    /// Of the current model; the result is also the check-passed flag.
    bool CheckModel();
    void StartAutoCheck();
    void StepAutoCheck();
    void StepCamera(const qoInputPadState& pad);
    void StepView(const qoInputPadState& pad);
    void DrawView();
    float Radius() const { return m_models.empty() ? 0.0f : m_models[m_niModel].sphere.w; }

    int m_niSubMode = kChooseFolder;
    int m_niFolder = 0;
    std::vector<LoadedModel> m_models;
    int m_niModel = 0;
    std::vector<std::string> m_textureNames;
    int m_niTextureCount = 0;  ///< In the test bank.
    int m_niTexture = 0;
    bool m_bAllModels = false;
    bool m_bPassed = false;
    bool m_bTextureView = false;
    bool m_bOneToOne = false;
    bool m_bAutoRunning = false;
    bool m_bAutoDone = false;
    int m_niErrors = 0;
    float m_fPanX = 0.0f;
    float m_fPanY = 0.0f;
    qoVector3 m_eye = {0.0f, 0.0f, 100.0f};
    qoVector3 m_target;
    qoVector3 m_up = {0.0f, 1.0f, 0.0f};
    bool m_bOrbit = true;
    Sys::Util::ViewCamera m_camera;
    int m_niFrame = 0;
};

}  // namespace Mode
