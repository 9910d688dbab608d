// A copy of what the sound driver plays, as a 16-bit WAV file with the channels in WAV's order (front, centre,
// low-frequency, rear). The file is a valid WAV after every write, so that another process may read it while it grows.
// Written by the mixing thread only.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "platform/SoundDriver/qsAdrv.h"

namespace platform {

using SoundFrame = std::array<int32_t, kqsAdrvChannelCount>;

class SoundRecording {
public:
    SoundRecording(const std::string& path, int rate);

    /// Appends the frames. A write that fails (a full disk, a short write) loses those frames only: the file is cut
    /// back to the frames that the header counts, and the next write tries again.
    void Write(std::span<const SoundFrame> frames);

    uint32_t GetDataSize() const { return m_uiDataSize; }  ///< Bytes of frames that the file holds.

private:
    bool WriteHeader();
    void Recover();

    std::string m_path;
    std::fstream m_file;
    uint32_t m_uiRate;
    uint32_t m_uiDataSize = 0;
    bool m_bReported = false;  ///< A failure is reported once, not once a period.
};

}  // namespace platform
