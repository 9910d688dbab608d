// A bench for art data: on its first frame it loads every shader bank, model and texture of the test folders, then
// shows one model at a time with the car, map and effect programs under a free camera and a movable light. Edit modes,
// stepped by button 9: camera, light, model and draw pass, and two of the course's global shader values.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "engine/Math/Types.h"

namespace Mode {

class DebugQuarn final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(22);

    enum SubMode : int { kLoad, kView };
    enum EditMode : int { kEditCamera, kEditLight, kEditModel, kEditShader, kEditModeCount };

    static constexpr std::size_t kMaxShaderFiles = 1024;
    static constexpr std::size_t kMaxModelFiles = 2048;
    static constexpr std::size_t kMaxTextureFiles = 2048;
    static constexpr float kStartDistance = 30.0f;
    static constexpr float kNearestDistance = 5.0f;
    static constexpr float kFarthestDistance = 500.0f;

    DebugQuarn() : DeveloperMode("DebugQuarn") {}

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetSubMode() const { return m_niSubMode; }
    int GetEditMode() const { return m_niEditMode; }
    int GetModel() const { return m_niModel; }
    int GetModelCount() const { return static_cast<int>(m_modelNames.size()); }
    int GetPass() const { return m_niPass; }
    float GetDistance() const { return m_fDistance; }
    const qoVector3& GetEye() const { return m_editEye; }
    const qoVector3& GetTarget() const { return m_editTarget; }
    const qoVector3& GetLight() const { return m_light; }

private:
    struct ModelRecord {
        qoVector3 centre;
        float distance = 0.0f;  ///< Of the viewer; nothing fills it.
    };

    void Load();
    void EditCamera(const PadWords& words);
    void EditLight(const PadWords& words);
    void EditModel(const PadWords& words);
    void EditShader(const PadWords& words);
    /// The camera's right and up, in the world.
    void CameraAxes(qoVector3& right, qoVector3& up) const;
    void DrawScene();

    int m_niSubMode = kLoad;
    int m_niEditMode = kEditCamera;
    std::vector<std::string> m_shaderNames;
    std::vector<std::string> m_modelNames;
    std::vector<std::string> m_textureNames;
    std::vector<ModelRecord> m_records;
    int m_niModel = 0;  ///< Also its global model index.
    qoVector3 m_scale = {1.0f, 1.0f, 1.0f};
    int m_niPass = 0;  ///< 0 to 3.
    qoVector3 m_editEye = {0.0f, 0.0f, 100.0f};
    qoVector3 m_editTarget;
    qoVector3 m_up = {0.0f, 1.0f, 0.0f};
    qoVector3 m_viewEye;
    qoVector3 m_viewTarget;
    qoVector3 m_light = {5.0f, 5.0f, 5.0f};
    float m_fDistance = kStartDistance;
};

}  // namespace Mode
