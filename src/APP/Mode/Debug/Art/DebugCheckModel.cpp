#include "APP/Mode/Debug/Art/DebugCheckModel.h"

#include <algorithm>

#include "APP/Game/Course/MaterialAnimation.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Art/TestFiles.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Capture.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"
#include "engine/Model/MaterialList.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;
using QO::Model::MaterialList;

constexpr const char* kFolderRoot = "sim:data/TEST/CheckModel/";
constexpr qoAngle kFieldOfView = 8738;  // 48 degrees.
constexpr float kAspect = 1.7777778f;
constexpr float kNear = 0.1f;
constexpr float kFar = 50000.0f;
constexpr int kShaderGroup = 0;
constexpr std::uint32_t kModelFlags = 65;
constexpr std::uint32_t kReflectionFlags = 1;
constexpr int kPassCount = 4;
constexpr float kOrbitRadii = 4.0f;  // Of the model's radius: the orbit's distance.
constexpr float kFreeSpeedShare = 0.01f;
constexpr float kPanStep = 2.0f;
constexpr float kWideTexture = 512.0f;
constexpr float kTextureDepth = 10.0f;
constexpr std::uint32_t kTextureFlags = 1;
constexpr std::uint32_t kScrollNoTexture = 0x7f000000;

enum Key : std::uint32_t {
    kKeyOneToOne = 0x0001,
    kKeyDecide = 0x0002,
    kKeyBack = 0x0004,
    kKeyScaled = 0x0008,
    kKeyCaptureHeld = 0x0010,
    kKeyDump = 0x0020,
    kKeyPrevious = 0x0040,
    kKeyNext = 0x0080,
    kKeyAllModels = 0x0100,
    kKeyTextureView = 0x0200,
    kKeyCamera = 0x0400,
};

std::string FolderPath(int folder) {
    return std::string(kFolderRoot) + DebugCheckModel::kFolders[folder] + "/";
}

}  // namespace

DebugCheckModel::DebugCheckModel() : DeveloperPadMode("DebugCheckModel") {
    m_camera.Set(Sys::Util::ViewCamera::kOrbit, m_eye, m_target, m_up);
}

void DebugCheckModel::init() {
    LogLifeCycle(LifeStep::Init, "DebugCheckModel");
    qoCameraSetPerspective(kFieldOfView, kAspect, kNear, kFar);
    ScrollManager::Initialize(kScrollNoTexture);
    KanbanManager::Initialize();
    Sys::Shader::Load(kShaderGroup);
}

bool DebugCheckModel::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugCheckModel");
    return !Sys::Shader::IsLoading();
}

void DebugCheckModel::term() {
    LogLifeCycle(LifeStep::Term, "DebugCheckModel");
    ScrollManager::Finalize();
    KanbanManager::Finalize();
    ReleaseFolder();
    Sys::Shader::ReleaseLoadBuffer();
}

void DebugCheckModel::ReleaseFolder() {
    for (int model = 0; model < GetModelCount(); ++model) {
        qoModelRelease(static_cast<std::uint32_t>(model));
    }
    m_models.clear();
    qoTextureReleaseBank(kTestTextureBank);
    m_niTextureCount = 0;
}

void DebugCheckModel::LoadFolder() {
    m_niModel = 0;
    m_models.clear();
    m_textureNames.clear();
    m_bAutoRunning = false;
    m_bAutoDone = false;
    const std::string folder = FolderPath(m_niFolder);
    const std::string modelPattern = folder + "*.qod";
    // A larger folder is cut at the table's end.
    const FoundFiles models = FindTestFiles(modelPattern, kMaxModels);
    if (models.names.empty()) {
        Sys::Printf(Sys::kLogInfo, "Error: File Not Found...\n");
    } else {
        Sys::Printf(Sys::kLogInfo, "Load Model: %s\n", modelPattern.c_str());
    }
    for (const std::string& name : models.names) {
        LoadedModel model{.name = name};
        Sys::Util::SysModelLoad(folder + name, static_cast<std::uint32_t>(m_models.size()), kModelFlags, &model.sphere);
        m_models.push_back(model);
    }
    const std::string texturePattern = folder + "*.qot";
    const FoundFiles textures = FindTestFiles(texturePattern, kMaxTextures);
    if (textures.names.empty()) {
        Sys::Printf(Sys::kLogInfo, "Error: File Not Found...\n");
    } else {
        Sys::Printf(Sys::kLogInfo, "Load Texture: %s\n", texturePattern.c_str());
    }
    m_textureNames = textures.names;
    for (const std::string& name : m_textureNames) {
        Sys::Util::SysTextureLoadBankFile(folder + name, kTestTextureBank, 0, 0);
    }
    Sys::Util::SysTextureLoadBankFile(kReflectionPath, kTestTextureBank, kReflectionIndex, kReflectionFlags);
    m_niTextureCount = qoTextureGetCount(kTestTextureBank);
    m_niTexture = 0;
    CheckModel();
}

bool DebugCheckModel::CheckModel() {
    if (!m_models.empty()) {
        m_camera.Set(Sys::Util::ViewCamera::kOrbit, m_eye, {}, m_up);
        m_camera.SetDistance(kOrbitRadii * Radius());
    }
    MaterialList* list = nullptr;
    if (m_models.empty() || qoModelGetMaterialList(static_cast<std::uint32_t>(m_niModel), &list) == 0 ||
        list == nullptr) {
        m_bPassed = true;
        return true;
    }
    bool passed = true;
    std::vector<std::int32_t> seen;
    for (int group = 0; group < list->GroupCount(); ++group) {
        for (int mesh = 0; mesh < list->GroupMeshCount(group); ++mesh) {
            for (int pass = 0; pass < kPassCount; ++pass) {
                const std::int32_t shader = list->LayerShader(group, mesh, pass);
                if (shader == MaterialList::kAbsent || shader == MaterialList::kNoLayer) {
                    continue;
                }
                if (Sys::Shader::GetShaderIdxFromGlobalIdx(static_cast<std::uint32_t>(shader)) == 0) {
                    Sys::Printf(Sys::kLogInfo, "***Shader  is not Loaded! :model[%d]:shd[%x]\n", m_niModel, shader);
                    passed = false;
                }
                for (int binding = 0; binding < list->LayerTextureCount(group, mesh, pass); ++binding) {
                    const std::int32_t texture = list->LayerTexture(group, mesh, pass, binding);
                    if (std::ranges::find(seen, texture) != seen.end() || seen.size() >= kMaxTextureIds) {
                        continue;
                    }
                    seen.push_back(texture);
                    int width = 0;
                    int height = 0;
                    if (qoTextureGetSize(static_cast<std::uint32_t>(texture), &width, &height) <= 0) {
                        Sys::Printf(Sys::kLogInfo, "***Texture is not Loaded! :model[%d]:tex[0x%x](%d)\n", m_niModel,
                                    texture, texture & 0x0FFFFFFF);
                        passed = false;
                    }
                }
            }
        }
    }
    qoModelReleaseMaterialList(list);
    m_bPassed = passed;
    return passed;
}

void DebugCheckModel::StartAutoCheck() {
    m_bAutoRunning = true;
    m_bAutoDone = false;
    m_niErrors = 0;
    m_niModel = 0;
    m_niFrame = 0;
    Sys::Printf(Sys::kLogInfo, "!!!!!!!!!CHECK START!!!!!!!\n");
    if (!m_models.empty()) {
        Sys::Printf(Sys::kLogInfo, "Model:%s\n", m_models[m_niModel].name.c_str());
    }
    if (!CheckModel()) {
        ++m_niErrors;
    }
}

void DebugCheckModel::StepAutoCheck() {
    if (!m_bAutoRunning || m_bAutoDone || m_niFrame % kFramesPerModel != kFramesPerModel - 1) {
        return;
    }
    if (m_niModel + 1 < GetModelCount()) {
        ++m_niModel;
        Sys::Printf(Sys::kLogInfo, "Model:%s\n", m_models[m_niModel].name.c_str());
        if (!CheckModel()) {
            ++m_niErrors;
        }
        return;
    }
    m_bAutoRunning = false;
    m_bAutoDone = true;
    Sys::Printf(Sys::kLogInfo, "!!!!!!!!!CHECK END!!!!!!!!!\n");
    if (m_niErrors != 0) {
        Sys::Printf(Sys::kLogInfo, "!!!!!!!!!ERROR %d!!!!!!!!!\n", m_niErrors);
    }
}

void DebugCheckModel::StepCamera(const qoInputPadState& pad) {
    if (m_bAutoRunning) {
        m_camera.SetYaw(static_cast<qoAngle>((m_niFrame % kFramesPerModel) * 65536 / kFramesPerModel));
    }
    m_camera.Update(pad);
    m_camera.Get(&m_eye, &m_target, &m_up);
}

ModeId DebugCheckModel::Step(const qoInputPadState& pad) {
    const PadWords words{.held = pad.held, .pressed = pad.pressed, .repeat = pad.repeat};
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if (GameInfo::GetInstance().IsTestModeRequested()) {
        return kModeTest;
    }
    ++m_niFrame;
    switch (m_niSubMode) {
    case kChooseFolder: {
        const int last = static_cast<int>(kFolders.size()) - 1;
        if ((pad.pressed & Pad::kPadUp) != 0) {
            m_niFolder = m_niFolder == 0 ? last : m_niFolder - 1;
        }
        if ((pad.pressed & Pad::kPadDown) != 0) {
            m_niFolder = m_niFolder == last ? 0 : m_niFolder + 1;
        }
        if ((pad.pressed & kKeyDecide) != 0) {
            ReleaseFolder();
            m_niSubMode = kLoadFolder;
        }
        break;
    }
    case kLoadFolder:
        LoadFolder();
        StepAutoCheck();
        StepCamera(pad);
        m_niSubMode = kView;
        break;
    case kView:
        StepView(pad);
        break;
    default:
        Sys::Printf(Sys::kLogInfo, "unknown SubMode...[ %d ]\n", m_niSubMode);
        break;
    }
    return kModeNone;
}

void DebugCheckModel::StepView(const qoInputPadState& pad) {
    const std::uint32_t pressed = pad.pressed;
    if ((pressed & kKeyBack) != 0) {
        // The folder stays loaded until the next load.
        m_niSubMode = kChooseFolder;
        return;
    }
    if (!m_bAutoRunning) {
        if ((pressed & kKeyTextureView) != 0) {
            m_bTextureView = !m_bTextureView;
            m_bAutoRunning = false;
            m_bAutoDone = false;
        }
        if ((pressed & kKeyAllModels) != 0) {
            m_bAllModels = !m_bAllModels;
        }
        if (m_bTextureView) {
            if ((pressed & kKeyOneToOne) != 0) {
                m_bOneToOne = true;
                m_fPanX = m_fPanY = 0.0f;
            } else if ((pressed & kKeyScaled) != 0) {
                m_bOneToOne = false;
            }
            if (m_niTextureCount > 0) {
                if ((pressed & kKeyNext) != 0) {
                    m_niTexture = m_niTexture + 1 >= m_niTextureCount ? 0 : m_niTexture + 1;
                    m_fPanX = m_fPanY = 0.0f;
                } else if ((pressed & kKeyPrevious) != 0) {
                    m_niTexture = m_niTexture == 0 ? m_niTextureCount - 1 : m_niTexture - 1;
                    m_fPanX = m_fPanY = 0.0f;
                }
            }
            if ((pad.held & Pad::kPadLeft) != 0) {
                m_fPanX -= kPanStep;
            } else if ((pad.held & Pad::kPadRight) != 0) {
                m_fPanX += kPanStep;
            } else if ((pad.held & Pad::kPadUp) != 0) {
                m_fPanY -= kPanStep;
            } else if ((pad.held & Pad::kPadDown) != 0) {
                m_fPanY += kPanStep;
            }
            const ScreenSize screen = GetScreenSize();
            m_fPanX = std::clamp(m_fPanX, -screen.width / 2.0f, screen.width / 2.0f);
            m_fPanY = std::clamp(m_fPanY, -screen.height / 2.0f, screen.height / 2.0f);
        } else {
            if ((pressed & kKeyCamera) != 0) {
                m_bOrbit = !m_bOrbit;
                if (m_bOrbit) {
                    m_camera.Set(Sys::Util::ViewCamera::kOrbit, m_eye, {}, m_up);
                    m_camera.SetDistance(kOrbitRadii * Radius());
                } else {
                    m_camera.Set(Sys::Util::ViewCamera::kFree, m_eye, m_target, m_up);
                    m_camera.SetMoveSpeed(kFreeSpeedShare * Radius());
                }
            }
            if ((pressed & kKeyDecide) != 0) {
                if (m_bAutoDone) {
                    m_bAutoDone = false;
                } else {
                    StartAutoCheck();
                }
            } else if (!m_models.empty() && (pressed & kKeyNext) != 0) {
                m_niModel = m_niModel + 1 >= GetModelCount() ? 0 : m_niModel + 1;
                CheckModel();
            } else if (!m_models.empty() && (pressed & kKeyPrevious) != 0) {
                m_niModel = m_niModel == 0 ? GetModelCount() - 1 : m_niModel - 1;
                CheckModel();
            }
        }
    }
    if ((pressed & kKeyDump) != 0) {
        if ((pad.held & kKeyCaptureHeld) != 0) {
            Sys::Capture::RequestCapture();
        } else {
            Sys::Performance::LogLoad();
        }
    }
    StepAutoCheck();
    StepCamera(pad);
}

void DebugCheckModel::draw() {
    qoCameraLookAt(&m_eye, &m_target, &m_up);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
    if (m_niSubMode == kView) {
        DrawView();
    } else if (m_niSubMode != kChooseFolder && m_niSubMode != kLoadFolder) {
        Sys::Printf(Sys::kLogInfo, "unknown SubMode...[ %d ]\n", m_niSubMode);
    }
}

void DebugCheckModel::DrawView() {
    qoDrawBegin();
    Sys::Performance::QueueMarker();
    Sys::Shader::SetEyePosition(m_eye);
    Sys::Shader::SetLightDirection({5.0f, 5.0f, 5.0f});
    Sys::Shader::SetLightColor({1.0f, 1.0f, 1.0f, 1.0f});
    Sys::Shader::SetAmbientColor({0.2f, 0.2f, 0.2f, 0.2f});
    ApplyTestCarParam();
    ApplyTestMapParam();
    ScrollManager::Update(1.0f);
    KanbanManager::Update(1.0f);
    if (!m_bTextureView && m_bPassed && !m_models.empty()) {
        const qoMatrixScope scope;
        if (m_bAllModels) {
            qoVector3 average;
            for (const LoadedModel& model : m_models) {
                average = average + model.sphere.Xyz();
            }
            average = average * (1.0f / static_cast<float>(m_models.size()));
            qoMatrixTranslate(-average.x, -average.y, -average.z);
            for (int model = 0; model < GetModelCount(); ++model) {
                qoModelDraw(static_cast<std::uint32_t>(model));
            }
        } else {
            const qoVector4& centre = m_models[m_niModel].sphere;
            qoMatrixTranslate(-centre.x, -centre.y, -centre.z);
            qoModelDraw(static_cast<std::uint32_t>(m_niModel));
        }
    }
    if (m_bTextureView && m_niTextureCount > 0) {
        const std::uint32_t texture = qoTextureGetIndex(kTestTextureBank, m_niTexture);
        int width = 0;
        int height = 0;
        qoTextureGetSize(texture, &width, &height);
        const ScreenSize screen = GetScreenSize();
        const float centreX = screen.width / 2.0f;
        const float centreY = screen.height / 2.0f;
        const float scale = !m_bOneToOne && width > kWideTexture ? kWideTexture / static_cast<float>(width) : 1.0f;
        qoSprite sprite;
        sprite.position = {centreX + (m_bOneToOne ? m_fPanX : 0.0f), centreY + (m_bOneToOne ? m_fPanY : 0.0f),
                           kTextureDepth};
        sprite.width = static_cast<float>(width);
        sprite.height = static_cast<float>(height);
        sprite.scaleX = sprite.scaleY = scale;
        sprite.pivot = qoPivotCenter;
        sprite.flags = kTextureFlags;
        sprite.texture = texture;
        qoDrawSprite(&sprite);
    }
    Sys::Performance::QueueMarker();
    qoDrawEnd();
}

}  // namespace Mode
