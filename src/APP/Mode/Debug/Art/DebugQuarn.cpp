/*
 * Loads the shaders, models and textures of the test folders in one Step, then shows one model at
 * a time beside the world axes and a line for the light. Step sends the pad to one of four
 * editors, for the camera, the light, the model choice or a shader parameter, and these change the
 * members that draw reads afterwards. In the other direction, the editors take the screen's right
 * and up from the view that the last draw set. Shaders, models and textures stay loaded until term
 * releases them.
 */
#include "APP/Mode/Debug/Art/DebugQuarn.h"

#include <cmath>

#include "APP/Game/Course/MaterialAnimation.h"
#include "APP/Mode/Debug/Art/TestFiles.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Shader/Manager.h"
#include "APP/Shader/Params.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Vector.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

constexpr const char* kShaderPattern = "sim:data/Shader/Test/*.qsh";
constexpr const char* kModelPattern = "sim:data/TEST/QuarnTest/*.qod";
constexpr const char* kTexturePattern = "sim:data/TEST/QuarnTest/*.qot";
constexpr qoAngle kFieldOfView = 8738;  // 48 degrees.
constexpr float kAspect = 1.7777778f;
constexpr float kNear = 0.1f;
constexpr float kFar = 100000.0f;
constexpr int kShaderGroup = 0;
constexpr int kShaderBank = 0;
constexpr std::uint32_t kShaderFlags = 16;
constexpr std::uint32_t kModelFlags = 1;  // No copy of the head.
constexpr std::uint32_t kReflectionFlags = 1;
constexpr int kPassCount = 4;
constexpr float kDistanceStep = 5.0f;
// Also the share of the distance that a sideways move covers in a frame.
constexpr float kHeightShare = 0.01f;  // Of the distance, a frame.
constexpr float kForwardShare = 0.05f;
constexpr float kLightStep = 0.05f;
constexpr float kShaderStep = 0.01f;
constexpr float kAxisLength = 100.0f;
// The tangent of 256/65536 of a turn, or 1.40625 degrees: about 0.0245. Multiplied by a distance
// it gives the sideways shift that turns the line of sight by that angle, so about 2.45 units at a
// distance of 100.
const float kTurn = static_cast<float>(std::tan(256.0 / 65536.0 * 2.0 * 3.14159265358979323846));

// What a key does depends on the edit mode: kKeyForward moves the eye in the camera mode but picks
// the next draw pass in the model mode, and kKeyLeft and kKeyRight change a shader value in the
// shader mode.
enum Key : std::uint32_t {
    kKeyForward = 0x0001,
    kKeyRight = 0x0002,
    kKeyBack = 0x0004,
    kKeyLeft = 0x0008,
    kKeyLower = 0x0010,
    kKeyHigher = 0x0020,
    kKeyNearer = 0x0040,   ///< Also the model before, and a longer light.
    kKeyFarther = 0x0080,  ///< Also the next model, and a shorter light.
    kKeyReset = 0x0100,
    kKeyEditMode = 0x0200,
};

// A vector of length zero has no direction, so it takes the other branch instead of dividing by
// zero.
qoVector3 Normalized(const qoVector3& v) {
    const float length = qoVectorLength(&v);
    return length > 0.0f ? v * (1.0f / length) : qoVector3{};
}

float Length(const qoVector3& v) {
    return qoVectorLength(&v);
}

}  // namespace

void DebugQuarn::init() {
    LogLifeCycle(LifeStep::Init, "DebugQuarn");
    qoCameraSetPerspective(kFieldOfView, kAspect, kNear, kFar);
    Sys::Shader::Load(kShaderGroup);
    // Both managers are updated in Step from the first call on, so they are set up here and
    // finalized in term.
    KanbanManager::Initialize();
    ScrollManager::Initialize(Sys::Shader::kNoTexture);
}

bool DebugQuarn::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugQuarn");
    return !Sys::Shader::IsLoading();
}

void DebugQuarn::term() {
    LogLifeCycle(LifeStep::Term, "DebugQuarn");
    // Load numbers the models by their position in the name list, so counting up to the model
    // count reaches the same engine slots.
    for (int model = 0; model < GetModelCount(); ++model) {
        qoModelRelease(static_cast<std::uint32_t>(model));
    }
    qoTextureReleaseBank(kTestTextureBank);
    qoShaderReleaseBank(kShaderBank);
    Sys::Shader::ReleaseLoadBuffer();
    KanbanManager::Finalize();
    ScrollManager::Finalize();
}

// The exit chord is tested first and works in either submode; a Step that leaves does no loading,
// editing or updating.
ModeId DebugQuarn::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    switch (m_niSubMode) {
    case kLoad:
        Load();
        m_niSubMode = kView;
        break;
    case kView:
        // The switch of mode comes before the dispatch, so the new editor already sees the keys of
        // this same Step. After the last mode the count returns to 0.
        if ((words.pressed & kKeyEditMode) != 0) {
            m_niEditMode = (m_niEditMode + 1) % kEditModeCount;
        }
        switch (m_niEditMode) {
        case kEditCamera:
            EditCamera(words);
            break;
        case kEditLight:
            EditLight(words);
            break;
        case kEditModel:
            EditModel(words);
            break;
        default:
            EditShader(words);
            break;
        }
        break;
    default:
        Sys::Printf(Sys::kLogInfo, "unknown SubMode...[ %d ]\n", m_niSubMode);
        break;
    }
    KanbanManager::Update(1.0f);
    ScrollManager::Update(1.0f);
    return kModeNone;
}

// Fills the three name lists and hands each file to the engine. A search that doesn't start leaves
// its list empty and the rest still loads, so later code must allow for having no models.
void DebugQuarn::Load() {
    m_shaderNames.clear();
    m_modelNames.clear();
    m_textureNames.clear();

    const FoundFiles shaders = FindTestFiles(kShaderPattern, kMaxShaderFiles);
    Sys::Printf(Sys::kLogInfo, "mFindDescriptor = %d\n", shaders.handle);
    if (shaders.started) {
        Sys::Printf(Sys::kLogInfo, "Load Shader: %s\n", kShaderPattern);
        for (const std::string& name : shaders.names) {
            Sys::Printf(Sys::kLogInfo, "Shader: %s\n", name.c_str());
        }
        m_shaderNames = shaders.names;
        for (const std::string& name : m_shaderNames) {
            const std::string path = FolderOf(kShaderPattern) + name;
            Sys::Printf(Sys::kLogInfo, "Shader Load: %s\n", path.c_str());
            Sys::Util::SysShaderLoadBankFile(path, kShaderBank, 0, kShaderFlags);
        }
    }

    const FoundFiles models = FindTestFiles(kModelPattern, kMaxModelFiles);
    if (!models.started) {
        Sys::Printf(Sys::kLogError, "Error: can't FindDescriptor...\n");
    } else {
        Sys::Printf(Sys::kLogInfo, "Load Model: %s\n", kModelPattern);
        m_modelNames = models.names;
        for (std::size_t model = 0; model < m_modelNames.size(); ++model) {
            const std::string path = FolderOf(kModelPattern) + m_modelNames[model];
            // The position in m_modelNames is also the engine's model number and the index into
            // m_records. A name keeps its place whatever becomes of its load, so the three stay in
            // step.
            Sys::Util::SysModelLoad(path, static_cast<std::uint32_t>(model), kModelFlags);
            Sys::Printf(Sys::kLogInfo, "Load end Model: %s\n", path.c_str());
        }
    }
    // Sized from the names even when the search failed; an empty m_records is how EditCamera and
    // DrawScene know that there is no model.
    m_records.assign(m_modelNames.size(), {});

    const FoundFiles textures = FindTestFiles(kTexturePattern, kMaxTextureFiles);
    if (!textures.started) {
        Sys::Printf(Sys::kLogError, "Error: can't FindDescriptor...\n");
    } else {
        Sys::Printf(Sys::kLogInfo, "Load Texture: %s\n", kTexturePattern);
        m_textureNames = textures.names;
        for (const std::string& name : m_textureNames) {
            const std::string path = FolderOf(kTexturePattern) + name;
            Sys::Util::SysTextureLoadBankFile(path, kTestTextureBank, 0, 0);
            Sys::Printf(Sys::kLogInfo, "Load end Texture: %s\n", path.c_str());
        }
    }
    // Counted before the reflection picture joins the same bank, so the log leaves that picture
    // out.
    const int count = qoTextureGetCount(kTestTextureBank);
    Sys::Printf(Sys::kLogInfo, "Texture: ImageNum = %d\n", count);
    for (int texture = 0; texture < count; ++texture) {
        Sys::Printf(Sys::kLogInfo, "\tGlobalIdx = 0x%x\n", qoTextureGetIndex(kTestTextureBank, texture));
    }
    Sys::Util::SysTextureLoadBankFile(kReflectionPath, kTestTextureBank, kReflectionIndex, kReflectionFlags);
}

// Gives the screen's right and up as world directions, by putting the X and Y axes through the
// inverse of the view. The view is the one that the last draw set. The work is done on the matrix
// stack, so the push and pop keep the caller's current matrix.
void DebugQuarn::CameraAxes(qoVector3& right, qoVector3& up) const {
    qoMatrix view;
    qoCameraGetView(&view);
    qoMatrixPush();
    qoMatrixSet(&view);
    qoMatrixInverse();
    const qoVector3 x = {1.0f, 0.0f, 0.0f};
    const qoVector3 y = {0.0f, 1.0f, 0.0f};
    qoVectorTransformDirection(&right, &x);
    qoVectorTransformDirection(&up, &y);
    qoMatrixPop();
    right = Normalized(right);
    up = Normalized(up);
}

// Applies the held keys to m_editEye and m_editTarget in a fixed order: reset, distance, turning,
// height, then movement. Within a group the else-if chain lets one key act per frame, so with
// right and left both held, right wins.
void DebugQuarn::EditCamera(const PadWords& words) {
    const std::uint32_t held = words.held;
    // Keeps the distance from before this frame's change. With kKeyFarther at 100, m_fDistance
    // becomes 105 while the target is still placed at 100; the next frame that moves or changes
    // something uses 105.
    float distance = m_fDistance;
    bool changed = false;
    if ((held & kKeyReset) != 0) {
        m_fDistance = kStartDistance;
        // With no models there is no record to index, so the viewing distance counts as 0.
        const float viewing = m_records.empty() ? 0.0f : m_records[m_niModel].distance;
        m_editEye = {0.0f, 0.0f, viewing};
        m_editTarget = {0.0f, 0.0f, kStartDistance};
        m_up = {0.0f, 1.0f, 0.0f};
        distance = kStartDistance;
    }
    if ((held & kKeyFarther) != 0) {
        // The limit is tested before the step is added, so the distance may end up past it by less
        // than one step.
        if (m_fDistance < kFarthestDistance) {
            m_fDistance += kDistanceStep;
        }
        changed = true;
    } else if ((held & kKeyNearer) != 0) {
        if (m_fDistance > kNearestDistance) {
            m_fDistance -= kDistanceStep;
        }
        changed = true;
    }
    qoVector3 right;
    qoVector3 up;
    CameraAxes(right, up);
    const qoVector3 sideways = right * (kTurn * distance);
    const qoVector3 upwards = up * (kTurn * distance);
    if ((held & Pad::kPadRight) != 0) {
        m_editTarget = m_editTarget + sideways;
        changed = true;
    } else if ((held & Pad::kPadLeft) != 0) {
        m_editTarget = m_editTarget - sideways;
        changed = true;
    } else if ((held & Pad::kPadUp) != 0) {
        m_editTarget = m_editTarget + upwards;
        changed = true;
    } else if ((held & Pad::kPadDown) != 0) {
        m_editTarget = m_editTarget - upwards;
        changed = true;
    }
    const float height = kHeightShare * m_fDistance;
    // Eye and target rise by the same amount, which keeps the direction of view; at a distance of
    // 100 that is 1 unit a frame.
    if ((held & kKeyHigher) != 0) {
        m_editEye.y += height;
        m_editTarget.y += height;
        changed = true;
    } else if ((held & kKeyLower) != 0) {
        m_editEye.y -= height;
        m_editTarget.y -= height;
        changed = true;
    }
    const qoVector3 ahead = m_editTarget - m_editEye;
    bool moved = true;
    if ((held & kKeyForward) != 0) {
        // Goes a twentieth of the way to the target. The target is then put back to its full
        // distance below, so at 100 each frame moves 5 units instead of ever smaller steps.
        m_editEye = m_editEye + ahead * kForwardShare;
    } else if ((held & kKeyBack) != 0) {
        m_editEye = m_editEye - ahead * kForwardShare;
    } else if ((held & kKeyRight) != 0) {
        m_editEye = m_editEye + right * (kHeightShare * m_fDistance);
        m_editTarget = m_editTarget + right * (kHeightShare * m_fDistance);
    } else if ((held & kKeyLeft) != 0) {
        m_editEye = m_editEye - right * (kHeightShare * m_fDistance);
        m_editTarget = m_editTarget - right * (kHeightShare * m_fDistance);
    } else {
        moved = false;
    }
    if (moved || changed) {
        // Turning changes only the direction: the target goes back to the distance ahead of the eye.
        m_editTarget = m_editEye + Normalized(m_editTarget - m_editEye) * distance;
    }
    // draw reads only these copies, so they must be refreshed even in a frame without a key.
    m_viewEye = m_editEye;
    m_viewTarget = m_editTarget;
}

// Length and direction are edited apart: the wanted length is settled first, then the direction is
// turned, and the vector is scaled back to that length.
void DebugQuarn::EditLight(const PadWords& words) {
    const float length = Length(m_light);
    float wanted = length;
    if ((words.held & kKeyNearer) != 0) {
        // Shortening stops once the length is 0.05 or less, because a light of length zero would
        // lose its direction and couldn't be lengthened again.
        wanted = length + kLightStep;
    } else if ((words.held & kKeyFarther) != 0 && length > kLightStep) {
        wanted = length - kLightStep;
    }
    m_light = Normalized(m_light) * wanted;
    qoVector3 right;
    qoVector3 up;
    CameraAxes(right, up);
    if ((words.held & Pad::kPadRight) != 0) {
        m_light = m_light + right * (kTurn * wanted);
    } else if ((words.held & Pad::kPadLeft) != 0) {
        m_light = m_light - right * (kTurn * wanted);
    } else if ((words.held & Pad::kPadUp) != 0) {
        m_light = m_light + up * (kTurn * wanted);
    } else if ((words.held & Pad::kPadDown) != 0) {
        m_light = m_light - up * (kTurn * wanted);
    }
    // A sideways step makes the vector slightly longer: length 1 becomes about 1.0003. Without
    // this scaling, holding a direction would make the light grow.
    m_light = Normalized(m_light) * wanted;
    if ((words.pressed & kKeyReset) != 0) {
        m_light = {5.0f, 5.0f, 5.0f};
    }
}

void DebugQuarn::EditModel(const PadWords& words) {
    const int count = GetModelCount();
    if ((words.pressed & kKeyFarther) != 0 && count > 0) {
        // Wraps at both ends: with 3 models, next after 2 is 0, and the one before 0 is 2. The
        // count test above keeps an empty list from being indexed.
        m_niModel = m_niModel + 1 >= count ? 0 : m_niModel + 1;
        Sys::Printf(Sys::kLogInfo, "Model:%s\n", m_modelNames[m_niModel].c_str());
    }
    if ((words.pressed & kKeyNearer) != 0 && count > 0) {
        m_niModel = m_niModel == 0 ? count - 1 : m_niModel - 1;
        Sys::Printf(Sys::kLogInfo, "Model:%s\n", m_modelNames[m_niModel].c_str());
    }
    if ((words.pressed & kKeyForward) != 0) {
        m_niPass = (m_niPass + 1) % kPassCount;
    }
}

void DebugQuarn::EditShader(const PadWords& words) {
    if (Sys::Shader::Manager::Find() == nullptr) {
        // Without the library there is nothing to edit.
        Sys::Printf(Sys::kLogInfo, "Error: Shader::GetShaderRef() : not Created Instance...\n");
        return;
    }
    // The values are the library's, so a later visit goes on from where this one left them.
    const qoVector4 values = Sys::Shader::GetRefParam();
    // Only y and w are edited. The tests are separate, so opposite keys held together cancel out,
    // and a held key adds or takes 0.01 per Step.
    float y = values.y;
    float w = values.w;
    if ((words.held & Pad::kPadLeft) != 0) {
        y -= kShaderStep;
    }
    if ((words.held & Pad::kPadRight) != 0) {
        y += kShaderStep;
    }
    if ((words.held & kKeyLeft) != 0) {
        w -= kShaderStep;
    }
    if ((words.held & kKeyRight) != 0) {
        w += kShaderStep;
    }
    Sys::Shader::SetRefParam(y, w);
}

void DebugQuarn::draw() {
    // Set in every submode, also before there is anything to draw, because CameraAxes reads this
    // view in the next Step.
    qoCameraLookAt(&m_viewEye, &m_viewTarget, &m_up);
    if (m_niSubMode == kView) {
        DrawScene();
    } else if (m_niSubMode != kLoad) {
        Sys::Printf(Sys::kLogInfo, "unknown SubMode...[ %d ]\n", m_niSubMode);
    }
}

void DebugQuarn::DrawScene() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoMatrixStackReset();
    qoMatrixIdentity();
    {
        const qoMatrixScope scope;
        qoMatrixScale(kAxisLength, kAxisLength, kAxisLength);
        for (const qoVector3& axis :
             {qoVector3{1.0f, 0.0f, 0.0f}, qoVector3{0.0f, 1.0f, 0.0f}, qoVector3{0.0f, 0.0f, 1.0f}}) {
            // The axis vector doubles as its colour, so X is drawn red, Y green and Z blue.
            const qoColor color = {axis.x, axis.y, axis.z, 1.0f};
            const qoLinePoint line[] = {{.position = {}, .color = color}, {.position = axis, .color = color}};
            qoDrawLines(line, 2, 0);
        }
    }
    {
        const qoMatrixScope scope;
        const qoLinePoint light[] = {{.position = {}, .color = {1.0f, 1.0f, 1.0f, 1.0f}},
                                     {.position = m_light, .color = {1.0f, 1.0f, 1.0f, 1.0f}}};
        qoDrawLines(light, 2, 0);
    }
    Sys::Shader::SetEyePosition(m_viewEye);
    // The shaders get the direction alone; the edited length shows in the line drawn above but not
    // in this value.
    Sys::Shader::SetLightDirection(Normalized(m_light));
    ApplyTestCarParam();
    ApplyTestMapParam(Sys::Shader::kNoTexture);
    ApplyTestEffectParam();
    if (!m_records.empty()) {
        const qoMatrixScope scope;
        const qoVector3& centre = m_records[m_niModel].centre;
        qoMatrixTranslate(-centre.x, -centre.y, -centre.z);
        qoMatrixScale(m_scale.x, m_scale.y, m_scale.z);
        qoDrawSetPass(static_cast<std::uint32_t>(m_niPass));
        qoModelDraw(static_cast<std::uint32_t>(m_niModel));
        // The pass chosen for the model would otherwise still be set when the next frame draws its
        // lines.
        qoDrawSetPass(0);
    }
    qoDrawEnd();
    if (m_niEditMode >= kEditModeCount) {
        Sys::Printf(Sys::kLogInfo, "unknown EditMode...[ %d ]\n", m_niEditMode);
    }
}

}  // namespace Mode
