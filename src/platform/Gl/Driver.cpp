/*
 * Reads the current context's extension strings once in Probe and keeps a pointer or flag for each
 * extension that is present. The drawing calls then test that pointer or flag and take either the
 * extension's route or plain OpenGL, so they never search the strings again. An asked-for sample
 * count is limited by the maximum that Probe also reads. The one static query builds its own list
 * instead, and so works without a probed object.
 */
#include "platform/Gl/Driver.h"

#include <GL/glx.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace platform::Gl {
namespace {

/// The names of the current context's GL and GLX extensions.
class ExtensionList {
public:
    ExtensionList() {
        Add(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
        if (Display* connection = glXGetCurrentDisplay()) {
            Add(glXQueryExtensionsString(connection, DefaultScreen(connection)));
        }
    }

    // The spaces on both sides make this a match of whole names: GL_NV_fence is not found inside a
    // longer name that merely begins with it.
    bool Has(std::string_view extension) const {
        return m_names.find(" " + std::string(extension) + " ") != std::string::npos;
    }

    /// Null when the extension is missing.
    template <class Function>
    void Fetch(Function& entry, std::string_view extension, const char* name) const {
        // A missing extension overwrites the entry with null, so probing again under another
        // context leaves no stale pointer behind.
        entry = Has(extension) ? reinterpret_cast<Function>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)))
                               : nullptr;
    }

private:
    void Add(const char* names) {
        // glXQueryExtensionsString and glGetString can return null, which would be fatal to
        // append. The added space closes the last name of one list before the next begins.
        if (names != nullptr) {
            m_names.append(names).append(" ");
        }
    }

    // Starts with a space so that the very first name has one in front of it too.
    std::string m_names = " ";
};

}  // namespace

void Driver::Probe() {
    const ExtensionList extensions;
    extensions.Fetch(m_pGenFences, "GL_NV_fence", "glGenFencesNV");
    extensions.Fetch(m_pSetFence, "GL_NV_fence", "glSetFenceNV");
    extensions.Fetch(m_pFinishFence, "GL_NV_fence", "glFinishFenceNV");
    extensions.Fetch(m_pDeleteFences, "GL_NV_fence", "glDeleteFencesNV");
    extensions.Fetch(m_pDepthRange, "GL_NV_depth_buffer_float", "glDepthRangedNV");
    extensions.Fetch(m_pPrimitiveRestartIndex, "GL_NV_primitive_restart", "glPrimitiveRestartIndexNV");
    extensions.Fetch(m_pStorageWithCoverage, "GL_NV_framebuffer_multisample_coverage",
                     "glRenderbufferStorageMultisampleCoverageNV");
    extensions.Fetch(m_pWaitVideoSync, "GLX_SGI_video_sync", "glXWaitVideoSyncSGI");
    extensions.Fetch(m_pClipControl, "GL_ARB_clip_control", "glClipControl");
    m_bFilterHint = extensions.Has("GL_NV_multisample_filter_hint");
    glGetIntegerv(GL_MAX_SAMPLES, &m_niMaxSamples);
}

void Driver::Finish() const {
    // All four fence functions are fetched under the same extension name, so this one pointer
    // answers for them all.
    if (m_pGenFences == nullptr) {
        glFinish();
        return;
    }
    GLuint fence = 0;
    m_pGenFences(1, &fence);
    // The fence is signalled when all GL commands issued before it are complete, and the next call
    // blocks until then.
    m_pSetFence(fence, GL_ALL_COMPLETED_NV);
    m_pFinishFence(fence);
    m_pDeleteFences(1, &fence);
}

void Driver::SetDepthRange(double nearValue, double farValue) const {
    if (m_pDepthRange != nullptr) {
        // Takes the values as they are, whereas glDepthRange clamps both to 0..1.
        m_pDepthRange(nearValue, farValue);
    } else {
        glDepthRange(nearValue, farValue);
    }
}

bool Driver::CanCurrentPutTopRowFirst() {
    return ExtensionList().Has("GL_ARB_clip_control");
}

void Driver::PutTopRowFirst(bool first) const {
    if (m_pClipControl != nullptr) {
        // The second argument keeps OpenGL's default depth convention, so only the vertical origin
        // changes.
        m_pClipControl(first ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    }
}

void Driver::EnablePrimitiveRestart(GLuint index) const {
    if (m_pPrimitiveRestartIndex != nullptr) {
        // The NV extension switches restart on as client state, the core version as an ordinary
        // capability, so each index call needs its own kind of enable.
        glEnableClientState(GL_PRIMITIVE_RESTART_NV);
        m_pPrimitiveRestartIndex(index);
    } else {
        glEnable(GL_PRIMITIVE_RESTART);
        glPrimitiveRestartIndex(index);
    }
}

void Driver::HintFastMultisampling() const {
    if (m_bFilterHint) {
        glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_FASTEST);
    }
}

void Driver::AllocateMultisampled(Sampling sampling, GLenum format, int width, int height) const {
    if (sampling.coverageSamples != 0 && m_pStorageWithCoverage != nullptr) {
        m_pStorageWithCoverage(GL_RENDERBUFFER_EXT, sampling.coverageSamples, sampling.colourSamples, format, width,
                               height);
        return;
    }
    // With a driver maximum of 4, a request for 8 samples gets 4. Before Probe the maximum is 0,
    // which gives storage without multisampling.
    glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, std::min(sampling.colourSamples, m_niMaxSamples), format,
                                        width, height);
}

bool Driver::WaitForBlank() const {
    unsigned count = 0;
    // Every counter value modulo 1 is 0, so the wait ends at the very next blank. A non-zero
    // result means that the wait failed.
    return m_pWaitVideoSync != nullptr && m_pWaitVideoSync(1, 0, &count) == 0;
}

}  // namespace platform::Gl

#ifdef __SANITIZE_THREAD__
/// The software driver orders its own threads with atomics, which the sanitizer cannot see in a library built without
/// it. Its code lies in libgallium, or in older drivers in swrast_dri.so.
extern "C" const char* __tsan_default_suppressions() {
    // One suppression per line; the sanitizer's runtime calls this function by its fixed name.
    return "race:libgallium\nrace:swrast_dri.so\n";
}
#endif
