/*
 * Keeps one Render, which starts the engine, holds the order packets and scenes, and draws them
 * when the frame ends. Initialize makes it and createScene adds the passes; each frame then goes
 * through BeginFrame, the pushes of callbacks and end. There DrawScenes takes the scenes by
 * number, begins render textures where needed and passes over work that would have no effect, and
 * DrawOverlays finishes the picture before it is presented. Buffers that cannot be created are
 * logged and do not stop the start.
 */
#include "APP/System/Render/Render.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Capture.h"
#include "APP/System/Render/Performance.h"
#include "engine/Draw/RequestManager.h"
#include "engine/qo.h"

namespace Sys {
namespace {

constexpr qoAngle kFieldOfView = 8738;  ///< About 48 degrees.
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 150000.0f;

constexpr std::size_t kCarTexCapacity = 3840;
constexpr std::size_t kMenuCapacity = 3840;
constexpr std::size_t kPostCapacity = 512;

constexpr bool kLargestKeyFirst = true;

/// Not a static owner: an exit without Finalize must not tear the engine down under its threads.
Render* g_pInstance = nullptr;
// Lives outside the instance, so GetLights and ResetLights work without Initialize, and Finalize
// leaves the values as they are.
LightState g_lights;

void SetViewport(int width, int height) {
    qoDrawSetViewport(0.0f, 0.0f, width, height, 0.0f, 1.0f);
}

void CreateBuffers(const DisplaySettings& settings) {
    // `failure` must take two ints, the size first and then the count; the casts are needed
    // because a std::size_t does not match %d in a variable argument list.
    const auto create = [](int (*function)(std::size_t, std::size_t), std::size_t size, std::size_t count,
                           const char* failure) {
        if (function(size, count) == 0) {
            Printf(kLogError, failure, static_cast<int>(size), static_cast<int>(count));
        }
    };
    if (!qoSysCreateBuffer(settings.systemBufferSize)) {
        Printf(kLogError, "Sys::Render() : failed qoSysCreateBuffer() size %d\n",
               static_cast<int>(settings.systemBufferSize));
    }
    create(qoTextureCreateBuffer, settings.textureBufferSize, settings.textureCount,
           "Sys::Render() : failed qoTextureCreateBuffer() size %d / num %d\n");
    create(qoModelCreateBuffer, settings.modelBufferSize, settings.modelCount,
           "Sys::Render() : failed qoModelCreateBuffer() size %d / num %d\n");
    create(qoShaderCreateBuffer, settings.shaderBufferSize, settings.shaderCount,
           "Sys::Render() : failed qoShaderCreateBuffer() size %d / num %d\n");
}

// Leaves the target open: DrawScenes closes it with qoRenderTextureEnd once the packet has run. A
// cube face returns early, so colourAlone, colourAlpha and the scissor have no effect on it.
void BeginTarget(const RenderScene& scene) {
    if (scene.cubeFace != 0) {
        // cubeFace counts from 1 because 0 stands for no cube: face 1 is passed on as 0, and face
        // 6 as 5.
        if (!qoRenderTextureBeginCube(scene.target, scene.cubeFace - 1)) {
            Printf(kLogError, "Sys::Render::end() : RenderTextureCube is not Ready [%x]\n", scene.target);
        }
        SetViewport(scene.width, scene.height);
        return;
    }
    // When both flags are set, colourAlone wins and colourAlpha is ignored.
    const auto begin = scene.colourAlone   ? qoRenderTextureBeginColourAlone
                       : scene.colourAlpha ? qoRenderTextureBeginWithColourAlpha
                                           : qoRenderTextureBegin;
    if (!begin(scene.target)) {
        Printf(kLogError, "Sys::Render::end() : RenderTexture is not Ready [%x]\n", scene.target);
    }
    SetViewport(scene.width, scene.height);
    if (scene.scissor.enabled) {
        qoDrawSetScissor(scene.scissor.x, scene.scissor.y, scene.scissor.width, scene.scissor.height);
    }
}

/// A scene of its own target that neither draws nor clears its colour would only bind and unbind the target, which
/// costs the draw thread a switch of targets and a fence; a target with mip levels to renew or samples to resolve
/// still has its end's work done.
bool IsIdleTarget(const RenderScene& scene) {
    // A scene that names a begin scene, even itself, is never idle, since its target is shared
    // with a group.
    if (!scene.packet.IsEmpty() || (scene.clearFlags & qoClearColor) != 0 || scene.cubeFace != 0 ||
        scene.beginIndex != RenderScene::kOwnBegin) {
        return false;
    }
    // Without a description the target does not count as idle, so BeginTarget still runs and can
    // log that it is not ready.
    QO::ColourBuffer colour;
    return qoRenderTextureCopyColorDescription(&colour, scene.target, 0) && !colour.mipmapped &&
           colour.multisample == 0;
}

// Clear values are set just for the buffers that the flags name, and before qoDrawClear, which
// uses them. Flags of 0 leave the engine untouched.
void Clear(const RenderScene& scene) {
    if ((scene.clearFlags & qoClearColor) != 0) {
        qoDrawSetClearColor(scene.clearColor.r, scene.clearColor.g, scene.clearColor.b, scene.clearColor.a);
    }
    if ((scene.clearFlags & qoClearDepth) != 0) {
        qoDrawSetClearDepth(scene.clearDepth);
    }
    if (scene.clearFlags != 0) {
        qoDrawClear(scene.clearFlags);
    }
}

/// Screen sprites are placed on the calling thread's current matrix, which whatever ran before may have left as a
/// camera's or a model's: each packet starts from the identity, with an empty stack.
void StartFromIdentity() {
    qoMatrixStackReset();
    qoMatrixIdentity();
}

// Sorting must come before Execute, as the keys decide the order: callbacks pushed with keys 1, 3
// and 2 run as 3, 2, 1. They find a draw list already open.
void DrawPacket(GFX::OrderPacket& packet) {
    StartFromIdentity();
    packet.Sort(kLargestKeyFirst);
    qoDrawBegin();
    packet.Execute();
    qoDrawEnd();
}

}  // namespace

// While an instance exists, a further call ignores both arguments, makes nothing and still answers
// true.
bool Render::Initialize(const DisplaySettings& settings, const FadeOverlay& fade) {
    if (g_pInstance == nullptr) {
        g_pInstance = new Render(settings, fade);
        // Comes after g_pInstance is set, so that the hook can already use GetInstance.
        if (fade.initialize != nullptr) {
            fade.initialize();
        }
    }
    Printf(kLogInfo, "Sys::Render::Initialize() : finish\n");
    return true;
}

void Render::Finalize() {
    if (g_pInstance == nullptr) {
        Printf(kLogError, "Sys::Render::Finalize() : It has not been generated yet\n");
        return;
    }
    // The fade is finished first, while the engine still runs and GetInstance still answers; the
    // delete below shuts the engine down.
    if (g_pInstance->m_fade.finalize != nullptr) {
        g_pInstance->m_fade.finalize();
    }
    delete g_pInstance;
    g_pInstance = nullptr;
}

bool Render::IsInitialized() {
    return g_pInstance != nullptr;
}

Render* Render::GetInstance() {
    if (g_pInstance == nullptr) {
        Printf(kLogError, "Sys::Render::GetInstance() : It has not been generated yet\n");
    }
    return g_pInstance;
}

LightState& Render::GetLights() {
    return g_lights;
}

void Render::ResetLights() {
    g_lights = {};
}

Render::Render(const DisplaySettings& settings, const FadeOverlay& fade) : m_fade(fade) {
    qoInit(m_niWidth, m_niHeight, 0, 0, settings.frameInterval);
    CreateBuffers(settings);
    CreateMatrixStack(settings.matrixStackDepth);

    // The cast keeps the fraction: 1360 / 768 gives about 1.77, where an integer division would
    // give 1.
    qoCameraSetPerspective(kFieldOfView, static_cast<float>(m_niWidth) / m_niHeight, kNearPlane, kFarPlane);
    SetViewport(m_niWidth, m_niHeight);
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    qoDrawSetClearDepth(1.0f);
    CreatePackets();
}

Render::~Render() {
    // Takes the engine off the memory of m_pMatrixStack, which is freed with the other members
    // after this body.
    qoMatrixStackInitDefault();

    // The draw thread reads all that follows, and models hold on to programs and textures.
    qoDrawStop();
    qoModelReleaseAll();
    qoShaderReleaseAll();
    qoTextureReleaseAll();
    qoModelReleaseBuffer();
    qoShaderReleaseBuffer();
    qoTextureReleaseBuffer();
    qoTerm();
}

void Render::CreateMatrixStack(int depth) {
    const std::size_t size = depth * sizeof(qoMatrix);
    m_pMatrixStack.reset(static_cast<qoMatrix*>(qoMemoryAlloc(qoMemoryKind::Main, alignof(qoMatrix), size)));
    // Without memory the engine is given no new stack, and the two calls at the end work on the
    // one it has.
    if (m_pMatrixStack) {
        qoMatrixStackInit(m_pMatrixStack.get(), depth);
    } else {
        Printf(kLogError, "Sys::Render() : Matrix stack memory allocation failed %d\n", static_cast<int>(size));
    }
    qoMatrixStackReset();
    qoMatrixIdentity();
}

void Render::CreatePackets() {
    if (!m_carTexPacket.Create(kCarTexCapacity)) {
        Printf(kLogError, "Sys::Render() : CarTex OP memory allocation failed\n");
    }
    if (!m_menuPacket.Create(kMenuCapacity)) {
        Printf(kLogError, "Sys::Render() : Menu OP memory allocation failed\n");
    }
    if (!m_postPacket.Create(kPostCapacity)) {
        Printf(kLogError, "Sys::Render() : Post OP memory allocation failed\n");
    }
}

// Replaces the old array, so pointers from an earlier GetScene are no longer valid. A packet that
// cannot be created does not stop the loop: every scene still gets its defaults, and the answer is
// false. The end and overwrite indices stay as they were.
bool Render::createScene(std::span<const int> capacities) {
    m_pScenes = std::make_unique<RenderScene[]>(capacities.size());
    // Must be set before the loop, because SetSceneTarget finds its scene through GetScene, which
    // refuses an index at or above the count.
    m_niSceneCount = static_cast<int>(capacities.size());
    bool created = true;
    for (int index = 0; index < m_niSceneCount; ++index) {
        SetSceneTarget(index, RenderScene::kScreen, 0, RenderScene::kOwnBegin, m_niWidth, m_niHeight);
        if (!m_pScenes[index].packet.Create(capacities[index])) {
            Printf(kLogError, "Sys::Render::createScene() : failed create OrderPacket[%d:%d]n", index,
                   capacities[index]);
            created = false;
        }
    }
    return created;
}

void Render::removeScene() {
    if (!m_pScenes) {
        Printf(kLogError, "Sys::Render::removeScene() : Scene has not been generated yet\n");
    }
    m_pScenes.reset();
    m_niSceneCount = 0;
    m_niEndScene = -1;
    m_niOverwriteScene = -1;
}

// With 3 scenes, 0 to 2 give a scene, while -1 and 3 give null. The pointer holds until
// createScene or removeScene.
RenderScene* Render::GetScene(int index) {
    return index >= 0 && index < m_niSceneCount ? &m_pScenes[index] : nullptr;
}

bool Render::SetSceneTarget(int index, std::uint32_t target, int cubeFace, int beginIndex, int width, int height) {
    RenderScene* const scene = GetScene(index);
    if (scene == nullptr) {
        return false;
    }
    scene->target = target;
    scene->cubeFace = cubeFace;
    scene->beginIndex = beginIndex;
    scene->width = width;
    scene->height = height;
    // Turns the scissor off and sizes it to the whole target, so SetSceneScissor has to follow
    // SetSceneTarget for its values to last.
    scene->scissor = {.width = width, .height = height};
    return true;
}

bool Render::SetSceneClear(int index, std::uint32_t flags, const qoColor* color, float depth) {
    RenderScene* const scene = GetScene(index);
    if (scene == nullptr) {
        return false;
    }
    scene->clearFlags = flags;
    scene->clearColor = color != nullptr ? *color : qoColor();
    scene->clearDepth = depth;
    return true;
}

bool Render::SetSceneScissor(int index, bool enabled, int x, int y, int width, int height) {
    RenderScene* const scene = GetScene(index);
    if (scene != nullptr) {
        scene->scissor = {enabled, x, y, width, height};
    }
    return scene != nullptr;
}

bool Render::SetSceneEnable(int index, bool enabled) {
    RenderScene* const scene = GetScene(index);
    if (scene != nullptr) {
        scene->enabled = enabled;
    }
    return scene != nullptr;
}

bool Render::IsSceneEnabled(int index) {
    const RenderScene* const scene = GetScene(index);
    return scene != nullptr && scene->enabled;
}

// Scenes that are disabled, or passed over in an unprepared frame, do not run their packets;
// emptying them here as well keeps old callbacks from piling up until the scene is drawn again.
void Render::BeginFrame() {
    m_carTexPacket.Reset();
    m_menuPacket.Reset();
    for (RenderScene& scene : GetScenes()) {
        scene.packet.Reset();
    }
    m_postPacket.Reset();
}

void Render::end(bool prepared) {
    Performance::Start("OPExec");
    if (prepared) {
        // DrawPacket would not do here: it opens a draw list around the callbacks, and these open
        // their own.
        for (GFX::OrderPacket* packet : {&m_carTexPacket, &m_menuPacket}) {
            StartFromIdentity();
            packet->Sort(kLargestKeyFirst);
            packet->Execute();
        }
    }
    DrawScenes(prepared);
    DrawOverlays();
    Performance::End("OPExec");
    // Runs when the scenes and overlays have been drawn, but before qoDrawPresent hands the frame
    // over.
    Capture::Control();

    Performance::Start("VSync1");
    Performance::MeasureFrame();
    Performance::End("VSync1");

    Performance::Start("VSync2");
    Performance::SetSync(qoDrawPresent(m_bVSync));
    Performance::End("VSync2");

    Performance::CloseFrame();
}

void Render::DrawScenes(bool prepared) {
    // Starts false because the packets run earlier may have left another viewport. For scenes on
    // screen, screen, target and screen, the viewport is set to the screen's for the first and the
    // fourth.
    bool viewportIsScreen = false;
    for (int index = 0; index < m_niSceneCount; ++index) {
        RenderScene& scene = m_pScenes[index];
        // Both marks come before the enabled test, so a disabled scene still marks its place in
        // the frame.
        if (index == m_niOverwriteScene && prepared) {
            qoDrawMarkOverwrite();
        }
        if (index == m_niEndScene && prepared) {
            qoDrawMarkEnd();
        }
        if (!scene.enabled) {
            continue;
        }
        if (index == 0) {
            Performance::QueueMarkerReset();
        }
        const bool onScreen = scene.target == RenderScene::kScreen;
        if (!onScreen && !prepared) {
            continue;
        }

        // A scene with no group, or one that names itself, begins its target. One that names
        // another, such as scene 5 with a beginIndex of 4, does not, unless it draws a cube face.
        const bool leadsGroup = scene.beginIndex == RenderScene::kOwnBegin || scene.beginIndex == index;
        const bool beginsTarget = !onScreen && (scene.cubeFace != 0 || leadsGroup);
        // Leaving here keeps viewportIsScreen true to the facts, as nothing has touched the
        // viewport for this scene yet.
        if (beginsTarget && IsIdleTarget(scene)) {
            continue;
        }
        if (beginsTarget) {
            BeginTarget(scene);
        } else if (onScreen && !viewportIsScreen) {
            SetViewport(m_niWidth, m_niHeight);
        }
        viewportIsScreen = onScreen;

        // A target's depth and stencil matter only to what is drawn into it, so with nothing to draw only a clear of
        // its colour would show; the movies' glyph cache is empty in most frames, and large.
        if (onScreen || !scene.packet.IsEmpty() || (scene.clearFlags & qoClearColor) != 0) {
            Clear(scene);
        }
        DrawPacket(scene.packet);
        if (beginsTarget) {
            qoRenderTextureEnd();
        }
    }
}

void Render::DrawOverlays() {
    SetViewport(m_niWidth, m_niHeight);
    StartFromIdentity();
    qoDrawBegin();
    if (m_fade.draw != nullptr) {
        m_fade.draw();
    }
    qoDrawEnd();

    // Set again because the fade's callback may have changed the viewport; DrawPacket resets just
    // the matrix.
    SetViewport(m_niWidth, m_niHeight);
    DrawPacket(m_postPacket);
}

}  // namespace Sys
