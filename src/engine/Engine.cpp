/*
 * Brings the graphics subsystems up and down in a fixed order and answers a few display and
 * texture queries. Starting first ends whatever still runs, then resets the shared records, opens
 * the display, creates the vertex ring and the managers, and starts the draw system last. Most
 * state lives in the subsystems' own singletons; this code adds only the lock that keeps starting,
 * stopping and reconfiguring apart.
 */
#include "engine/Engine.h"

#include <mutex>

#include "engine/Camera/CameraState.h"
#include "engine/Core/Print.h"
#include "engine/Display/Display.h"
#include "engine/Display/DrawContext.h"
#include "engine/Display/VSync.h"
#include "engine/Display/Viewport.h"
#include "engine/Draw/BuiltInPrograms.h"
#include "engine/Draw/Geometry.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Draw/VertexRing.h"
#include "engine/Memory/Memory.h"
#include "engine/Motion/Decoder.h"
#include "engine/Program/Program.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/TargetStorage.h"
#include "engine/Texture/Texture.h"
#include "engine/Texture/TexturePool.h"
#include "platform/Shader/ShaderProgram.h"

using namespace QO::System;

namespace {

// Recursive because qoInit calls qoTerm while it already holds the lock.
std::recursive_mutex g_apiLock;

void ResetRecords() {
    Viewport::Get() = {};
    ClearState::Get() = {};
    FrameBracket::Get().Reset();
    QO::Camera::Reset();
    qoRenderTextureStart();
    QO::Motion::InitDecoder();
}

}  // namespace

void qoInit(int width, int height, int /*ignored*/, std::uint32_t displayOptions, int frameInterval) {
    const std::lock_guard lock(g_apiLock);
    // Makes a second qoInit a restart. On the first one there is no surface yet, and the call
    // returns at once.
    qoTerm();
    ResetRecords();
    VSync::Get().Init();
    Display::Get().Open(width, height, displayOptions);
    Display::Get().Setup();
    VSync::Get().SetInterval(frameInterval);

    const std::size_t ringSize = qoMemoryGetConfig().vertexRingSize;
    // A failure here is only logged and the start goes on. Vertex allocations then return null,
    // which their callers have to handle.
    if (!qoDrawVertexRingCreate(ringSize)) {
        qoLog(qoLogLevel::Error, "qoInit: no memory for a vertex ring of %zu bytes\n", ringSize);
    }
    qoGeometryStart();
    QO::Shader::StartManager();
    qoDrawLinesInit();
    qoDrawSpritesInit();
    qoThreadSetPriority(qoThreadClass::Normal, "QO_Init_Caller");
    // Comes last because the draw thread uses what the lines above set up.
    qoDrawSystemStart();
}

// Whatever uses a thing ends before the thing does, starting with the draw thread, which uses them all.
void qoTerm() {
    const std::lock_guard lock(g_apiLock);
    // The surface is the sign that the engine runs, so calling this twice, or before qoInit, does
    // nothing.
    if (Display::Get().GetSurface() == nullptr) {
        return;
    }
    qoDrawSystemTerm();
    qoGeometryStop();
    qoDrawVertexRingDestroy();
    qoRenderTextureStop();
    qoDrawSpritesTerm();
    qoDrawLinesTerm();
    QO::Resource::DestroyRetired();
    QO::Texture::StopManager();
    QO::Shader::StopManager();
    QO::Motion::TermDecoder();
    DrawContext::Get().Stop();
    VSync::Get().Stop();
    Display::Get().Shutdown();
    platform::ShaderProgram::ForgetAll();
}

void qoDisplayReconfigure(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int frameInterval) {
    const std::lock_guard lock(g_apiLock);
    if (frameInterval != 0) {
        VSync::Get().SetInterval(frameInterval);
    }
}

bool qoDisplayQueryScreenSize(int* width, int* height) {
    // Makes its own connection instead of asking Display, so it also works before qoInit. On
    // failure the outputs are left untouched; on success both are written, so neither pointer may
    // be null.
    const auto surface = platform::Gl::Surface::Connect();
    if (!surface) {
        return false;
    }
    const platform::Gl::Size size = surface->GetScreenSize();
    *width = size.width;
    *height = size.height;
    return true;
}

void qoDisplayGetDrawableSize(int* width, int* height) {
    if (width != nullptr) {
        *width = Viewport::Get().surfaceWidth;
    }
    if (height != nullptr) {
        *height = Viewport::Get().surfaceHeight;
    }
}

bool qoCaptureScreenFile(const char* /*path*/) {
    return true;
}

std::uint32_t qoTextureDeleteAll() {
    // No frame may keep a texture for later: by then its name could belong to a new one.
    qoDrawWaitIdle();
    qoDrawDropList();
    qoTextureReleaseAll();
    QO::Resource::DestroyRetired();
    QO::Texture::TargetStorage::Forget();  // their names go with the rest below
    const GLuint largest = DrawContext::Get().statistics.largestTextureName;
    // Tries the names one by one, starting at 1 because 0 is GL's default texture. The check skips
    // names that are already gone: with a largest name of 3 and name 2 deleted earlier, 1 and 3
    // are deleted. The GL context has to be current on the calling thread.
    for (GLuint name = 1; name <= largest; ++name) {
        if (glIsTexture(name)) {
            glDeleteTextures(1, &name);
        }
    }
    return glGetError();
}

bool qoTextureSetPriority(bool resident) {
    // Only records the wish as 1 or 0; nothing is done here to textures that exist already.
    DrawContext::Get().texturePriority = resident ? 1 : 0;
    return resident;
}

std::int64_t qoTextureGetBufferBytes() {
    return DrawContext::Get().statistics.bufferBytes;
}

int qoTextureGetNonResidentCount() {
    return DrawContext::Get().statistics.lastFrameNonResidentBinds;
}
