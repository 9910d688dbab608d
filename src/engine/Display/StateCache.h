// The GL state that draws change most often, remembered so that a value is never sent twice. Draw thread only.
#pragma once

#include "platform/Gl/Gl.h"

namespace QO::System {

class StateCache {
public:
    /// Puts both the cache and OpenGL into the state in which every frame starts.
    void Reset();

    /// 0 leaves no program bound. True when the binding changed.
    bool UseProgram(GLuint program);

    /// A face of 0 keeps the current one.
    void SetCull(GLenum face, bool enable);

    /// A function outside GL_NEVER to GL_ALWAYS turns the test off.
    void SetAlphaTest(GLenum function, float reference);
    void DisableAlphaTest();

    void SetDepthMask(bool on);

    /// Not cached, so that any thread with a context may call it.
    static void SetCubeMapEnabled(bool on);

private:
    GLuint m_uiProgram = 0;
    GLenum m_uiCullFace = GL_BACK;
    GLenum m_uiAlphaFunction = 0;
    float m_fAlphaReference = 0.0f;
    bool m_bCulling = true;
    bool m_bAlphaTest = false;
    bool m_bDepthMask = true;
};

/// Turns an alpha reference of 0 to 255 into GL's 0 to 1.
constexpr float kAlphaReferenceScale = 0.003921569f;

}  // namespace QO::System
