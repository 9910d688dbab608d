/*
 * Compares each wanted value with the remembered one and calls OpenGL only on a difference,
 * updating the memory along with it. This holds only after Reset has brought both sides into
 * agreement, and while nothing else changes the same state behind the cache.
 */
#include "engine/Display/StateCache.h"

namespace QO::System {
namespace {

void SetEnabled(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

void StateCache::Reset() {
    *this = {};
    // These calls must match the members' default values. The alpha function needs none: its
    // remembered 0 is no GL function, so the first valid SetAlphaTest sends it.
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

bool StateCache::UseProgram(GLuint program) {
    if (program == m_uiProgram) {
        return false;
    }
    glUseProgram(program);
    m_uiProgram = program;
    return true;
}

void StateCache::SetCull(GLenum face, bool enable) {
    if (enable != m_bCulling) {
        SetEnabled(GL_CULL_FACE, enable);
        m_bCulling = enable;
    }
    if (face != 0 && face != m_uiCullFace) {
        glCullFace(face);
        m_uiCullFace = face;
    }
}

void StateCache::SetAlphaTest(GLenum function, float reference) {
    // The function and reference stay remembered while the test is off, so returning to the same
    // pair costs one glEnable.
    if (function < GL_NEVER || function > GL_ALWAYS) {
        DisableAlphaTest();
        return;
    }
    if (function != m_uiAlphaFunction || reference != m_fAlphaReference) {
        glAlphaFunc(function, reference);
        m_uiAlphaFunction = function;
        m_fAlphaReference = reference;
    }
    if (!m_bAlphaTest) {
        glEnable(GL_ALPHA_TEST);
        m_bAlphaTest = true;
    }
}

void StateCache::DisableAlphaTest() {
    if (m_bAlphaTest) {
        glDisable(GL_ALPHA_TEST);
        m_bAlphaTest = false;
    }
}

void StateCache::SetDepthMask(bool on) {
    if (on != m_bDepthMask) {
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        m_bDepthMask = on;
    }
}

void StateCache::SetCubeMapEnabled(bool on) {
    SetEnabled(GL_TEXTURE_CUBE_MAP, on);
}

}  // namespace QO::System
