/*
 * Holds two drawing tests. The first picks a set in a selector, loads its models and textures
 * within one Step(), and then draws rows or a column of copies between two performance markers;
 * its sub-mode doubles as the set number, which tells draw() whether there is a scene. The second
 * queues a line of spheres into the race scene, from the nearest or from the farthest, and lays
 * that scene's texture over the screen as a sprite. Both load models from number 0 up and use
 * kTestTextureBank, so each must give them back in term().
 */
#include "APP/Mode/Debug/Art/RenderTests.h"

#include <algorithm>

#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Art/TestFiles.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Shader/Params.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Capture.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/Math/Matrix.h"
#include "engine/Model/MaterialList.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

constexpr const char* kSortFolder = "sim:data/TEST/trumbe/MatSort2/";
constexpr const char* kSortModels[DebugMatSort::kModelCount] = {
    "SHCN_NEAR_SECT101_PICE_TEST_A.qod", "SHCN_NEAR_SECT101_PICE_TEST_B.qod", "SHCN_NEAR_SECT101_PICE_TEST_C.qod",
    "SHCN_NEAR_SECT101_PICE_TEST_D.qod", "SHCN_NEAR_SECT101_PICE_TEST_E.qod", "SHCN_NEAR_SECT101_PICE_TEST_F.qod",
    "SHCN_NEAR_SECT101_PICE_TEST_G.qod", "SHCN_NEAR_SECT101_PICE_TEST_H.qod",
};
constexpr const char* kSpherePaths[DebugTransparent::kModelCount] = {
    "sim:data/TEST/trumbe/Transparent/Sphere.qod",
    "sim:data/TEST/trumbe/Transparent/Sphere_NOVIEWCLIP.qod",
    "sim:data/TEST/trumbe/Transparent/Sphere_AB_NOSORT_FAR.qod",
    "sim:data/TEST/trumbe/Transparent/Sphere_AB.qod",
    "sim:data/TEST/trumbe/Transparent/Sphere_AB_NOSORT_NEAR.qod",
};
constexpr const char* kSphereTexture = "sim:data/TEST/trumbe/Transparent/Sphere.qot";
constexpr qoAngle kFieldOfView = 8738;  // 48 degrees.
constexpr float kAspect = 1.7777778f;
constexpr int kShaderGroup = 0;
constexpr std::uint32_t kModelFlags = 65;
constexpr std::uint32_t kReflectionFlags = 1;
// Twenty copies 150 apart make the 3000 that DrawScene() steps back at the end of a row, so the
// two change together. PatternModel() also splits a row into quarters, so the length has to divide
// by 4.
constexpr int kRowLength = 20;
constexpr int kPatternDraws = 400;
constexpr int kColumnDraws = 20;
constexpr float kMoveSpeed = 4.0f;
constexpr float kOrbitDistance = 3000.0f;
constexpr float kLowerBy = 15.0f;
constexpr float kSphereStartX = -300.0f;
constexpr float kSphereStartZ = 1000.0f;
constexpr float kSphereStepX = 10.0f;
constexpr float kSphereStepZ = 100.0f;
constexpr float kBlitDepth = 11.0f;
constexpr std::uint32_t kBlitFlags = 64;

enum Key : std::uint32_t {
    kKeyShow = 0x0001,
    kKeyDecide = 0x0002,
    kKeyCaptureHeld = 0x0010,
    kKeyDump = 0x0020,
    kKeyBack = 0x0200,
    kKeyCameraHeight = 0x0400,
};

/// The key of a model's first material whose first layer is there; kNoKey without one.
std::int32_t MaterialKey(int model) {
    QO::Model::MaterialList* list = nullptr;
    if (qoModelGetMaterialList(static_cast<std::uint32_t>(model), &list) == 0 || list == nullptr) {
        return DebugMatSort::kNoKey;
    }
    std::int32_t key = DebugMatSort::kNoKey;
    // The break below leaves the mesh loop alone; the group loop ends through its own test of key.
    // Both marks for a missing layer are passed over, so a model without a first layer keeps
    // kNoKey.
    for (int group = 0; group < list->GroupCount() && key == DebugMatSort::kNoKey; ++group) {
        for (int mesh = 0; mesh < list->GroupMeshCount(group); ++mesh) {
            const std::int32_t shader = list->LayerShader(group, mesh, 0);
            if (shader != QO::Model::MaterialList::kAbsent && shader != QO::Model::MaterialList::kNoLayer) {
                key = shader;
                break;
            }
        }
    }
    // Reached whether or not a key was found, since the list is held from the successful call
    // above.
    qoModelReleaseMaterialList(list);
    return key;
}

}  // namespace

// ---- DebugMatSort ---------------------------------------------------------------------------------------------------

DebugMatSort::DebugMatSort() : DeveloperPadMode("DebugMatSort") {
    // draw() sets the camera in the selector too, before m_camera has been updated, so the view
    // needs its values from the start.
    ResetCamera(false);
}

void DebugMatSort::init() {
    LogLifeCycle(LifeStep::Init, "DebugMatSort");
    qoCameraSetPerspective(kFieldOfView, kAspect, 5.0f, 25000.0f);
    Sys::Shader::Load(kShaderGroup);
}

bool DebugMatSort::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugMatSort");
    return !Sys::Shader::IsLoading();
}

void DebugMatSort::term() {
    LogLifeCycle(LifeStep::Term, "DebugMatSort");
    ReleaseSet();
    Sys::Shader::ReleaseLoadBuffer();
}

void DebugMatSort::ResetCamera(bool lower) {
    m_bLower = lower;
    // Eye and target drop together, from y -29.595 to -44.595, so the direction of the view stays
    // the same. m_camera gets the same values because Step() copies its view back over the
    // members.
    const float drop = lower ? kLowerBy : 0.0f;
    m_eye = {-3849.156f, -29.595f - drop, 715.086f};
    m_target = {-3848.17f, -29.595f - drop, 715.205f};
    m_up = {0.0f, 1.0f, 0.0f};
    m_camera.Set(Sys::Util::ViewCamera::kFree, m_eye, m_target, m_up);
    m_camera.SetMoveSpeed(kMoveSpeed);
    m_camera.SetDistance(kOrbitDistance);
}

std::vector<int> DebugMatSort::OrderModels(int set, const std::vector<std::int32_t>& keys) {
    // The index into keys is the model number. Set 0 sorts by key, and the stable sort leaves
    // equal keys in number order: keys 30, 10, 30, 20 give 1, 3, 0, 2. The other sets keep 0, 1, 2
    // and so on.
    std::vector<int> order(keys.size());
    for (std::size_t model = 0; model < keys.size(); ++model) {
        order[model] = static_cast<int>(model);
    }
    if (set == 0) {
        std::ranges::stable_sort(order, [&](int a, int b) { return keys[a] < keys[b]; });
    }
    return order;
}

int DebugMatSort::PatternModel(int shown, int second, int draw) {
    // Pattern 1 alternates model 0 and the second one; pattern 2 gives ten of model 0, then ten of
    // the second; pattern 3 gives five each of models 0 to 3, so place 12 gives 12 / 5 = 2.
    // Pattern 0 falls to the default and repeats model 0.
    const int place = draw % kRowLength;
    switch (shown) {
    case 1:
        return draw % 2 == 0 ? 0 : second;
    case 2:
        return place < kRowLength / 2 ? 0 : second;
    case 3:
        return place / (kRowLength / 4);
    default:
        return 0;
    }
}

void DebugMatSort::ReleaseSet() {
    // m_niLoaded goes back to 0 below, so a repeated call, such as term() after a reload, releases
    // no model twice.
    for (int model = 0; model < m_niLoaded; ++model) {
        qoModelRelease(static_cast<std::uint32_t>(model));
    }
    m_niLoaded = 0;
    // Takes the reflection picture along, which LoadSet() puts in the same bank.
    qoTextureReleaseBank(kTestTextureBank);
}

void DebugMatSort::LoadSet(int set) {
    const std::string pattern = std::string(kSortFolder) + "*.qot";
    const FoundFiles textures = FindTestFiles(pattern, kMaxTextureFiles);
    // A folder without textures is logged, and the models are loaded all the same.
    if (textures.names.empty()) {
        Sys::Printf(Sys::kLogWarning, "Error: File Not Found...\n");
    }
    m_textureNames = textures.names;
    for (const std::string& name : m_textureNames) {
        Sys::Util::SysTextureLoadBankFile(kSortFolder + name, kTestTextureBank, 0, 0);
    }
    std::vector<std::int32_t> keys;
    for (int model = 0; model < kModelCount; ++model) {
        const std::string path = kSortFolder + std::string(kSortModels[model]);
        Sys::Util::SysModelLoad(path, static_cast<std::uint32_t>(model), kModelFlags);
        if (set == 2) {
            Sys::Printf(Sys::kLogInfo, "Load end Model: %s\n", path.c_str());
        }
        // Read after the load, because the key comes from the model's own material list. The keys
        // are added in model order, which OrderModels() and the listing below depend on.
        keys.push_back(MaterialKey(model));
    }
    m_niLoaded = kModelCount;
    m_order = OrderModels(set, keys);
    Sys::Printf(Sys::kLogInfo, "ModelList----------\n");
    for (const int model : m_order) {
        Sys::Printf(Sys::kLogInfo, "%d/%x\n", model, static_cast<unsigned>(keys[model]));
    }
    Sys::Printf(Sys::kLogInfo, "-------------------\n");
    Sys::Util::SysTextureLoadBankFile(kReflectionPath, kTestTextureBank, kReflectionIndex, kReflectionFlags);
}

ModeId DebugMatSort::Step(const qoInputPadState& pad) {
    const PadWords words{.held = pad.held, .pressed = pad.pressed, .repeat = pad.repeat};
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    switch (m_niSubMode) {
    case kSelector:
        if ((pad.pressed & Pad::kPadUp) != 0) {
            m_niSet = m_niSet == 0 ? kSetCount - 1 : m_niSet - 1;
        }
        if ((pad.pressed & Pad::kPadDown) != 0) {
            m_niSet = m_niSet == kSetCount - 1 ? 0 : m_niSet + 1;
        }
        if ((pad.pressed & kKeyDecide) != 0) {
            m_niSubMode = kLoading;
        }
        break;
    case kLoading:
        // The former set goes first, since the new one takes the same model numbers and bank. The
        // set's number then becomes the sub-mode, and the scene is drawn from this frame on.
        ReleaseSet();
        LoadSet(m_niSet);
        m_niSubMode = m_niSet;
        break;
    case 0:
    case 1:
    case 2:
        if ((pad.pressed & kKeyBack) != 0) {
            m_niSubMode = kSelector;
        }
        if ((pad.pressed & Pad::kPadUp) != 0) {
            // Wraps at both ends: with eight models, up from 7 gives 0 and down from 0 gives 7.
            // Values 0 to 3 choose a pattern, higher ones a column of that model. The std::max
            // below keeps the number at 0 when nothing is loaded.
            m_niShown = m_niShown + 1 >= m_niLoaded ? 0 : m_niShown + 1;
        } else if ((pad.pressed & Pad::kPadDown) != 0) {
            m_niShown = m_niShown == 0 ? std::max(m_niLoaded - 1, 0) : m_niShown - 1;
        }
        if ((pad.pressed & Pad::kPadRight) != 0) {
            m_niSecond = (m_niSecond + 1) % kSecondModels;
        } else if ((pad.pressed & Pad::kPadLeft) != 0) {
            // Adding kSecondModels - 1 in place of taking 1 off keeps the remainder from going
            // negative at 0.
            m_niSecond = (m_niSecond + kSecondModels - 1) % kSecondModels;
        }
        if ((pad.pressed & kKeyDump) != 0) {
            if ((pad.held & kKeyCaptureHeld) != 0) {
                Sys::Capture::RequestCapture();
            } else {
                Sys::Performance::LogLoad();
            }
        }
        if ((pad.pressed & kKeyCameraHeight) != 0) {
            // Drops the movement made so far as well, since the camera starts again from its set
            // place; the update below then works on the new view in the same Step().
            ResetCamera(!m_bLower);
        }
        m_camera.Update(pad);
        m_camera.Get(&m_eye, &m_target, &m_up);
        break;
    default:
        Sys::Printf(Sys::kLogWarning, "unknown SubMode...[ %d ]\n", m_niSubMode);
        break;
    }
    return kModeNone;
}

void DebugMatSort::draw() {
    qoCameraLookAt(&m_eye, &m_target, &m_up);
    // The clear has a draw pass of its own, so the selector and the loading step show an empty
    // screen, and the clear stays outside the markers of DrawScene().
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
    // This range is what marks a loaded set, so kSelector and kLoading must have values outside
    // it.
    if (m_niSubMode >= 0 && m_niSubMode < kSetCount) {
        DrawScene();
    }
}

void DebugMatSort::DrawScene() {
    qoDrawBegin();
    Sys::Performance::QueueMarker();
    qoMatrixStackReset();
    qoMatrixIdentity();
    Sys::Shader::SetEyePosition(m_eye);
    Sys::Shader::SetLightDirection({5.0f, 5.0f, 5.0f});
    ApplyTestMapParam();
    {
        const qoMatrixScope scope;
        qoMatrixIdentity();
        // The limit matches the patterns 0 to 3 that PatternModel() knows.
        if (m_niShown < 4) {
            for (int draw = 0; draw < kPatternDraws; ++draw) {
                // Translations add up within the scope: a row's copies stand at x 150 to 3000,
                // then the step back returns x to 0 and starts the next row 50 higher and 100
                // further along z. The 400 draws make 20 rows, the last at y 950 and z 1900.
                qoMatrixTranslate(150.0f, 0.0f, 0.0f);
                qoModelDraw(static_cast<std::uint32_t>(PatternModel(m_niShown, m_niSecond, draw)));
                if (draw % kRowLength == kRowLength - 1) {
                    qoMatrixTranslate(-3000.0f, 50.0f, 100.0f);
                }
            }
        } else {
            for (int draw = 0; draw < kColumnDraws; ++draw) {
                // Drawn before the move, so the first copy stands at the origin and the twentieth
                // at y 950 and z 1900.
                qoModelDraw(static_cast<std::uint32_t>(m_niShown));
                qoMatrixTranslate(0.0f, 50.0f, 100.0f);
            }
        }
    }
    Sys::Performance::QueueMarker();
    qoDrawEnd();
}

// ---- DebugTransparent -----------------------------------------------------------------------------------------------

void DebugTransparent::init() {
    LogLifeCycle(LifeStep::Init, "DebugTransparent");
    Game::SceneManager::Initialize();
    // Read, changed and written back, so that the race view keeps its other values.
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.target = m_lookAt;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    for (int model = 0; model < kModelCount; ++model) {
        Sys::Util::SysModelLoad(kSpherePaths[model], static_cast<std::uint32_t>(model), kModelFlags);
    }
    Sys::Util::SysTextureLoadBankFile(kSphereTexture, kTestTextureBank, 0, 0);
    Sys::Shader::LoadASync(kShaderGroup);
}

bool DebugTransparent::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugTransparent");
    // The shared shader values below are set once the group is in, on the call that lets the mode
    // start, and not on the waiting ones.
    if (Sys::Shader::IsLoading()) {
        return false;
    }
    Sys::Shader::SetEyePosition({});
    Sys::Shader::SetLightDirection({0.0f, -1.0f, 0.0f});
    Sys::Shader::SetFog({.nearColor = {1, 1, 1, 1}, .farColor = {1, 1, 1, 1}, .param = {0, 0, 0, 1}});
    Sys::Shader::SetLightColor({1.0f, 1.0f, 1.0f, 1.0f});
    Sys::Shader::SetAmbientColor({1.0f, 1.0f, 1.0f, 1.0f});
    ApplyTestMapParam(Game::SceneManager::GetCamera(Game::kSceneRoadLightsFiltered).texture);
    return true;
}

void DebugTransparent::term() {
    LogLifeCycle(LifeStep::Term, "DebugTransparent");
    qoTextureReleaseBank(kTestTextureBank);
    for (int model = 0; model < kModelCount; ++model) {
        qoModelRelease(static_cast<std::uint32_t>(model));
    }
    Game::SceneManager::Finalize();
    Sys::Shader::ReleaseLoadBuffer();
}

std::vector<qoVector3> DebugTransparent::SpherePlaces(int count, bool frontToBack) {
    std::vector<qoVector3> places;
    // Counting from 1 puts the first sphere one step past the start: three spheres stand at x
    // -290, -280, -270 and z 1100, 1200, 1300. draw() reaches the same places through matrix
    // steps, so a change to one belongs in the other too.
    for (int k = 1; k <= count; ++k) {
        places.push_back({kSphereStartX + kSphereStepX * k, 0.0f, kSphereStartZ + kSphereStepZ * k});
    }
    if (!frontToBack) {
        std::ranges::reverse(places);
    }
    return places;
}

ModeId DebugTransparent::Step(const PadWords& words) {
    // Leaving takes two Steps: the one with the chord sets the count and returns kModeNone, draw()
    // then queues nothing for that frame, and the next Step asks for the menu.
    if (m_niLeaving > 0) {
        --m_niLeaving;
        return kModeDebugMenu;
    }
    if (DeveloperInput::IsExitChord(words)) {
        m_niLeaving = 1;
    }
    if ((words.pressed & Pad::kPadRight) != 0) {
        ++m_niModel;
    }
    if ((words.pressed & Pad::kPadLeft) != 0) {
        --m_niModel;
    }
    // The model moves once a press and stops at the ends without wrapping, while the sphere count
    // below runs on each Step as long as its key is held.
    m_niModel = std::clamp(m_niModel, 0, kModelCount - 1);
    if ((words.held & Pad::kPadUp) != 0) {
        ++m_niCount;
    }
    if ((words.held & Pad::kPadDown) != 0) {
        --m_niCount;
    }
    m_niCount = std::clamp(m_niCount, 0, kMaxSpheres);
    if ((words.pressed & kKeyDecide) != 0) {
        m_bFrontToBack = !m_bFrontToBack;
    }
    if ((words.pressed & kKeyShow) != 0) {
        m_bShow = !m_bShow;
    }
    if ((words.pressed & kKeyDump) != 0) {
        Sys::Performance::LogLoad();
    }
    return kModeNone;
}

void DebugTransparent::draw() {
    if (m_niLeaving > 0) {
        return;
    }
    Game::SceneManager::SetupRaceScenes();
    if (m_bShow) {
        // The callback captures copies, so what it draws does not depend on the mode's members at
        // the time it runs.
        const auto model = static_cast<std::uint32_t>(m_niModel);
        const int count = m_niCount;
        const bool frontToBack = m_bFrontToBack;
        // Both orders draw the same places, the one from the nearest, the other from the farthest.
        Sys::Render::PushDrawCallback(Game::kSceneRace, [model, count, frontToBack] {
            const qoMatrixScope scope;
            const float sign = frontToBack ? 1.0f : -1.0f;
            if (frontToBack) {
                qoMatrixTranslate(kSphereStartX, 0.0f, kSphereStartZ);
            } else {
                // The loop moves before it draws, so this starts one step past the farthest
                // sphere: with three, at x -260 and z 1400, and the first draw falls on x -270 and
                // z 1300.
                qoMatrixTranslate(kSphereStartX + kSphereStepX * static_cast<float>(count + 1), 0.0f,
                                  kSphereStartZ + kSphereStepZ * static_cast<float>(count + 1));
            }
            for (int sphere = 0; sphere < count; ++sphere) {
                qoMatrixTranslate(sign * kSphereStepX, 0.0f, sign * kSphereStepZ);
                qoModelDraw(model);
            }
        });
    }
    // Stands outside the test of m_bShow, so the race scene's picture is still laid over the
    // screen when the spheres are hidden.
    const std::uint32_t picture = Game::SceneManager::GetCamera(Game::kSceneRace).texture;
    const Sys::Render* render = Sys::Render::GetInstance();
    if (picture == Game::kNoSceneTexture || render == nullptr) {
        return;
    }
    qoSprite sprite;
    if (!PictureSprite(picture, static_cast<float>(render->GetWidth()), static_cast<float>(render->GetHeight()),
                       sprite)) {
        return;
    }
    Sys::Util::SysSpriteDraw(sprite, Game::kSceneScreen);
}

bool DebugTransparent::PictureSprite(std::uint32_t picture, float screenWidth, float screenHeight, qoSprite& sprite) {
    int width = 0;
    int height = 0;
    qoTextureGetSize(picture, &width, &height);
    // Keeps the division below from a height of 0; the sprite is left untouched and draw() shows
    // nothing.
    if (height == 0) {
        return false;
    }
    // The picture fills the height, and a wider one is centred with its sides cut: 2000 by 1000 on
    // a 1280 by 720 screen gets the scale 0.72, is 1440 wide and starts at x -80. A narrower one
    // starts at x 0.
    const float scale = screenHeight / static_cast<float>(height);
    // A render texture stands upside down, unless it keeps the window's rows.
    const bool upright = Sys::Util::IsInWindowRows(picture);
    sprite = {};
    sprite.width = static_cast<float>(width);
    sprite.height = static_cast<float>(height);
    sprite.scaleX = scale;
    // A negative scale turns the picture over about its top-left pivot, so the position below
    // moves to the screen's far edge in y and the picture still covers 0 to screenHeight.
    sprite.scaleY = upright ? scale : -scale;
    const float scaledWidth = static_cast<float>(width) * scale;
    sprite.position = {scaledWidth > screenWidth ? -(scaledWidth - screenWidth) / 2.0f : 0.0f,
                       upright ? 0.0f : screenHeight, kBlitDepth};
    sprite.pivot = qoPivotTopLeft;
    sprite.flags = kBlitFlags;
    sprite.texture = picture;
    return true;
}

}  // namespace Mode
