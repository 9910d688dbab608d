// Draws a picture with a camera of its own into a render texture, so that a menu can show a car as an image. Push the
// frame's callbacks into its packet, then call Draw outside any other target. Main thread only.
#pragma once

#include "APP/System/Render/OrderPacket.h"
#include "engine/Math/Types.h"

class TextureRender {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    /// Free until Initialize, Drawn once a draw has been queued or made.
    enum class State : int { Free = 0, Creating = 1, Created = 2, Drawn = 3 };

    struct Param {
        std::uint32_t texture = kNone;
        int width = 2720;
        int height = 1530;
        int referenceWidth = 2720;  ///< The shape of the picture for which the field of view is given.
        int referenceHeight = 1530;
        float fov = 48.0f;  ///< Vertical, in degrees.
        qoColor clearColor;
    };

    static void InitParam(Param& param) { param = {}; }

    ~TextureRender();

    bool Initialize(const Param& param);
    void Finalize();

    void SetViewMatrix(const qoMatrix& view) { m_view = view; }
    void SetFov(float fov) { m_param.fov = fov; }
    GFX::OrderPacket& GetPacket() { return m_packet; }

    /// Runs the packet and empties it.
    void Draw();

    State GetState() const { return m_eState; }
    /// For an owner that queues the draw: it counts as drawn from then on.
    void SetState(State state) { m_eState = state; }

    const Param& GetParam() const { return m_param; }
    std::uint32_t GetTexture() const { return m_param.texture; }
    std::uint32_t GetTextureIfDrawn() const { return m_eState == State::Drawn ? m_param.texture : kNone; }

private:
    Param m_param;
    qoMatrix m_view = qoMatrix::Identity();
    State m_eState = State::Free;
    GFX::OrderPacket m_packet;
};
