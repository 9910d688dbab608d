// The vendor extensions that the engine draws with, each with a fall-back for drivers that lack it.
#pragma once

#include "platform/Gl/Gl.h"

namespace platform::Gl {

/// How a multisampled buffer is stored.
struct Sampling {
    int colourSamples = 0;    ///< 0: not multisampled.
    int coverageSamples = 0;  ///< 0: as many as there are colour samples.
};

/// Until Probe has run every call takes its fall-back. Written once at start-up, then read by any thread.
class Driver {
public:
    /// Fetches the entry points of the extensions that the driver names. A context must be current: the look-up of an
    /// entry point succeeds for any name, so only the extension strings tell what is there.
    void Probe();

    /// Returns once the GL work of the calling thread's context is complete.
    void Finish() const;

    void SetDepthRange(double nearValue, double farValue) const;
    void EnablePrimitiveRestart(GLuint index) const;
    void HintFastMultisampling() const;

    /// Where the window's top row lands in the bound framebuffer: in its first row from here on, or as usual in its
    /// last. Only where CanPutTopRowFirst.
    void PutTopRowFirst(bool first) const;
    bool CanPutTopRowFirst() const { return m_pClipControl != nullptr; }
    /// The same for the current context, before or without a probe.
    static bool CanCurrentPutTopRowFirst();

    /// Gives the bound renderbuffer its storage, with no more samples than the driver offers.
    void AllocateMultisampled(Sampling sampling, GLenum format, int width, int height) const;

    /// Waits for the next vertical blank; false, at once, when the display cannot report one.
    bool WaitForBlank() const;
    /// Whether the display may report blanks at all: only then does a thread need a context to wait for them.
    bool CanWaitForBlank() const { return m_pWaitVideoSync != nullptr; }

private:
    using WaitVideoSync = int (*)(int divisor, int remainder, unsigned* count);

    PFNGLGENFENCESNVPROC m_pGenFences = nullptr;
    PFNGLSETFENCENVPROC m_pSetFence = nullptr;
    PFNGLFINISHFENCENVPROC m_pFinishFence = nullptr;
    PFNGLDELETEFENCESNVPROC m_pDeleteFences = nullptr;
    PFNGLDEPTHRANGEDNVPROC m_pDepthRange = nullptr;
    PFNGLPRIMITIVERESTARTINDEXNVPROC m_pPrimitiveRestartIndex = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLECOVERAGENVPROC m_pStorageWithCoverage = nullptr;
    PFNGLCLIPCONTROLPROC m_pClipControl = nullptr;
    WaitVideoSync m_pWaitVideoSync = nullptr;
    bool m_bFilterHint = false;
    GLint m_niMaxSamples = 0;
};

}  // namespace platform::Gl
