// Starts the engine's graphics and draws the frame. Nothing draws directly: between BeginFrame and end, modules push
// callbacks into order packets, and end runs them in this order, the largest key of each packet first:
//
//     the CarTex packet, the Menu packet, the scenes by number, the fade, the Post packet
//
// Main thread only.
#pragma once

#include <memory>
#include <span>

#include "APP/System/Render/Lights.h"
#include "APP/System/Render/OrderPacket.h"
#include "engine/Math/Types.h"

namespace Sys {

struct DisplaySettings {
    int frameInterval = 1;                     ///< Vertical blanks to a frame.
    std::size_t systemBufferSize = 0x1000000;  ///< Bytes, as the other sizes.
    std::size_t textureBufferSize = 0;
    std::size_t textureCount = 0x1000;
    std::size_t modelBufferSize = 0x1000000;
    std::size_t modelCount = 0x1000;
    std::size_t shaderBufferSize = 0x200000;
    std::size_t shaderCount = 0x400;
    int matrixStackDepth = 0x40;
};

/// The full-screen fade, which belongs to the movie player. Any of the three may be null.
struct FadeOverlay {
    void (*initialize)() = nullptr;
    void (*finalize)() = nullptr;
    void (*draw)() = nullptr;  ///< Inside an open draw list.
};

/// One pass of the frame: a target, how it is cleared, and what is drawn into it.
struct RenderScene {
    static constexpr std::uint32_t kScreen = 0xFFFFFFFF;
    static constexpr int kOwnBegin = -1;

    struct Scissor {
        bool enabled = false;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    std::uint32_t target = kScreen;  ///< A render texture's global index.
    int cubeFace = 0;                ///< 1 to 6 for a cube texture, else 0.
    int beginIndex = kOwnBegin;      ///< The scene that begins and ends the target, in a group that shares one.
    int width = 0;
    int height = 0;
    Scissor scissor;
    std::uint32_t clearFlags = 0;  ///< qoClearFlag.
    qoColor clearColor;
    float clearDepth = 1.0f;
    /// A target that keeps a value of the programs' own in its alpha keeps the colour's alpha instead, for a picture
    /// that is shown through its alpha.
    bool colourAlpha = false;
    /// Draws into its target's first colour buffer alone, without the target's depth and stencil.
    bool colourAlone = false;
    bool enabled = true;
    GFX::OrderPacket packet;
};

class Render {
public:
    static bool Initialize(const DisplaySettings& settings, const FadeOverlay& fade = {});

    /// Releases whatever is still loaded and ends the engine's threads. Other threads' GL contexts must be gone.
    static void Finalize();

    static bool IsInitialized();

    /// Null, with an error line, outside Initialize and Finalize.
    static Render* GetInstance();

    /// Pushes a callback into a scene's packet. False when there is no renderer, no such scene or no room.
    template <class Callback>
    static bool PushDrawCallback(int scene, const Callback& callback, float key = 0.0f) {
        Render* const render = GetInstance();
        RenderScene* const found = render != nullptr ? render->GetScene(scene) : nullptr;
        return found != nullptr && found->packet.Push(callback, key);
    }

    static LightState& GetLights();
    static void ResetLights();

    ~Render();

    int GetWidth() const { return m_niWidth; }
    int GetHeight() const { return m_niHeight; }

    /// Whether end waits for a busy draw thread; otherwise it drops the frame.
    bool IsVSync() const { return m_bVSync; }
    void SetVSync(bool wait) { m_bVSync = wait; }

    /// Callbacks of these two begin their own render textures and draw lists.
    GFX::OrderPacket& GetCarTexPacket() { return m_carTexPacket; }
    GFX::OrderPacket& GetMenuPacket() { return m_menuPacket; }

    /// Drawn on the screen, over everything else.
    GFX::OrderPacket& GetPostPacket() { return m_postPacket; }

    /// One scene for each packet capacity, in place of those that exist.
    bool createScene(std::span<const int> capacities);
    void removeScene();

    int GetSceneCount() const { return m_niSceneCount; }

    /// Null when there is no such scene; the calls below then answer false.
    RenderScene* GetScene(int index);

    bool SetSceneTarget(int index, std::uint32_t target, int cubeFace, int beginIndex, int width, int height);
    bool SetSceneClear(int index, std::uint32_t flags, const qoColor* color, float depth);
    bool SetSceneScissor(int index, bool enabled, int x, int y, int width, int height);
    bool SetSceneEnable(int index, bool enabled);
    bool IsSceneEnabled(int index);

    /// The scenes from this one on, and the overlays, only read what the frame drew before them: in a frame that does
    /// not wait, the draw thread may draw them at the next frame's hand-over, while the first scenes of this one are
    /// still being rasterised. -1, the default, for none; removeScene resets it.
    void SetEndScene(int index) { m_niEndScene = index; }
    /// The first scene before the end that draws into a target that the end reads.
    void SetOverwriteScene(int index) { m_niOverwriteScene = index; }

    /// Empties every packet.
    void BeginFrame();

    /// Draws the frame and waits for its vertical blank. Of an unprepared frame only what goes to the screen is drawn.
    void end(bool prepared);

private:
    /// The picture is composed at the size that the layouts are made for, whatever the screen's: the engine scales it
    /// to the screen.
    static constexpr int kDefaultWidth = 1360;
    static constexpr int kDefaultHeight = 768;

    Render(const DisplaySettings& settings, const FadeOverlay& fade);

    void CreateMatrixStack(int depth);
    void CreatePackets();

    std::span<RenderScene> GetScenes() { return {m_pScenes.get(), static_cast<std::size_t>(m_niSceneCount)}; }
    void DrawScenes(bool prepared);
    void DrawOverlays();

    int m_niWidth = kDefaultWidth;
    int m_niHeight = kDefaultHeight;
    FadeOverlay m_fade;
    qoMemoryPtr<qoMatrix> m_pMatrixStack;
    int m_niSceneCount = 0;
    int m_niEndScene = -1;
    int m_niOverwriteScene = -1;
    std::unique_ptr<RenderScene[]> m_pScenes;
    bool m_bVSync = true;
    GFX::OrderPacket m_carTexPacket;
    GFX::OrderPacket m_menuPacket;
    GFX::OrderPacket m_postPacket;
};

}  // namespace Sys
