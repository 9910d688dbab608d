/*
 * Draws queued callbacks into a render target with a camera of its own. Initialize creates the
 * target and the packet and moves the state from Free to Created; Draw runs the packet between the
 * target's begin and end, empties it and sets Drawn. Finalize gives the target back and sets the
 * id to kNone, which the destructor reads as the sign that nothing is left to release.
 */
#include "APP/Game/Scene/Texture/TextureRender.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "engine/qo.h"

namespace {

constexpr std::size_t kPacketCapacity = 65280;
constexpr int kMemoryCounter = 2;
constexpr std::int64_t kBytesPerPixel = 8;  ///< Colour and depth.
constexpr float kNearClip = 0.1f;
constexpr float kFarClip = 10000.0f;

}  // namespace

TextureRender::~TextureRender() {
    // The destructor only reports a target that is still held. Releasing it is the work of
    // Finalize.
    if (m_param.texture != kNone) {
        Sys::Printf(Sys::kLogInfo, "~TextureRender(): RenderTexture is not Released [%x] \n", m_param.texture);
    }
}

bool TextureRender::Initialize(const Param& param) {
    m_param = param;
    m_view = qoMatrix::Identity();
    m_packet.Create(kPacketCapacity);
    Sys::Printf(Sys::kLogInfo, "TextureRender::Initialize():Sys::Util::SysRenderTextureCreate [%x]\n", param.texture);
    Sys::Util::SysRenderTextureCreate(param.texture, param.width, param.height, qoTargetRgba8 | qoTargetDepth24Stencil8,
                                      0);
    // The 64-bit factor comes first, so the whole product is worked out in 64 bits. The default
    // 2720 by 1530 counts as 33,292,800 bytes.
    Sys::Performance::AddMemory(kMemoryCounter, kBytesPerPixel * param.width * param.height);
    m_eState = State::Created;
    return true;
}

void TextureRender::Finalize() {
    if (m_param.texture != kNone) {
        Sys::Util::SysRenderTextureRelease(m_param.texture);
        Sys::Printf(Sys::kLogInfo, "TextureRender::Finalize() %x \n", m_param.texture);
        m_param.texture = kNone;
    }
    m_packet.Release();
    m_eState = State::Free;
}

void TextureRender::Draw() {
    // A failed begin empties the packet as well, so that this frame's callbacks do not run again
    // with those of the next. The state stays as it was.
    if (!qoRenderTextureBegin(m_param.texture)) {
        Sys::Printf(Sys::kLogInfo, "TextureRender::Draw(): qoRenderTextureBegin Error\n");
        m_packet.Reset();
        return;
    }
    const auto width = static_cast<float>(m_param.width);
    const auto height = static_cast<float>(m_param.height);
    const float aspect = width / height;
    const float reference = static_cast<float>(m_param.referenceWidth) / static_cast<float>(m_param.referenceHeight);
    // The angle is scaled by the target's aspect over the reference aspect. With the default 48
    // degrees at 2720 by 1530, a target of that shape keeps 48, and a square one gets 48 / 1.778 =
    // 27.
    qoCameraSetPerspective(qoAngleFromDegrees(m_param.fov * aspect / reference), aspect, kNearClip, kFarClip);
    qoCameraSetView(&m_view);
    qoDrawSetViewport(0.0f, 0.0f, width, height, 0.0f, 1.0f);
    const qoColor& clear = m_param.clearColor;
    qoDrawSetClearColor(clear.r, clear.g, clear.b, clear.a);
    qoDrawClear(qoClearAll);

    qoDrawBegin();
    qoMatrixStackReset();
    qoMatrixIdentity();
    m_packet.Execute();
    qoDrawEnd();
    qoRenderTextureEnd();
    m_packet.Reset();
    m_eState = State::Drawn;
}
