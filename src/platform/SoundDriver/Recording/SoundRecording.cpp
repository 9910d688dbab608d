#include "platform/SoundDriver/Recording/SoundRecording.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

using RecordedFrame = std::array<int16_t, kqsAdrvChannelCount>;

struct WavHeader {
    char riff[4] = {'R', 'I', 'F', 'F'};
    uint32_t riffSize = 0;
    char waveFormat[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    uint32_t formatSize = 16;
    uint16_t format = 1;
    uint16_t channels = kqsAdrvChannelCount;
    uint32_t rate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t bytesPerFrame = sizeof(RecordedFrame);
    uint16_t bitsPerSample = 16;
    char data[4] = {'d', 'a', 't', 'a'};
    uint32_t dataSize = 0;
};
static_assert(sizeof(WavHeader) == 44);

constexpr auto kReopen = std::ios::in | std::ios::out | std::ios::binary;
constexpr auto kCreate = kReopen | std::ios::trunc;

}  // namespace

SoundRecording::SoundRecording(const std::string& path, int rate)
    : m_path(path), m_file(path, kCreate), m_uiRate(rate) {
    if (!WriteHeader()) {
        Recover();
    }
}

void SoundRecording::Write(std::span<const SoundFrame> frames) {
    constexpr qsAdrvChannel kWavOrder[] = {kqsAdrvFrontLeft,    kqsAdrvFrontRight, kqsAdrvCentre,
                                           kqsAdrvLowFrequency, kqsAdrvRearLeft,   kqsAdrvRearRight};
    const size_t size = frames.size() * sizeof(RecordedFrame);
    if (m_uiDataSize + size > INT32_MAX) {
        return;
    }
    if (!m_file.is_open() || !m_file) {
        Recover();
        if (!m_file) {
            return;
        }
    }
    for (const SoundFrame& frame : frames) {
        RecordedFrame recorded;
        for (size_t i = 0; i < recorded.size(); ++i) {
            recorded[i] = static_cast<int16_t>(frame[kWavOrder[i]] >> 16);
        }
        m_file.write(reinterpret_cast<const char*>(&recorded), sizeof(recorded));
    }
    // A stream that has failed once takes no more writes, so a failure must not be left standing: on a busy host a
    // full disk or a short write lasts a moment, and the recording would otherwise stay silent for the rest of the run.
    if (!m_file.flush()) {
        Recover();
        return;
    }
    m_uiDataSize += size;
    if (!WriteHeader()) {
        m_uiDataSize -= size;
        Recover();
    }
}

bool SoundRecording::WriteHeader() {
    WavHeader header{.rate = m_uiRate, .dataSize = m_uiDataSize};
    header.riffSize = sizeof(header) - offsetof(WavHeader, waveFormat) + m_uiDataSize;
    header.bytesPerSecond = m_uiRate * header.bytesPerFrame;
    m_file.seekp(0).write(reinterpret_cast<const char*>(&header), sizeof(header)).seekp(0, std::ios::end);
    return static_cast<bool>(m_file.flush());
}

void SoundRecording::Recover() {
    if (!m_bReported) {
        std::fprintf(stderr, "SoundRecording: writing %s failed (%s); the frames of that moment are left out\n",
                     m_path.c_str(), std::strerror(errno));
        m_bReported = true;
    }
    m_file.close();
    m_file.clear();
    // Back to the frames that the header counts: a cut-off write may have left part of a frame behind.
    std::error_code error;
    std::filesystem::resize_file(m_path, sizeof(WavHeader) + m_uiDataSize, error);
    if (error) {
        m_uiDataSize = 0;
        m_file.open(m_path, kCreate);
    } else {
        m_file.open(m_path, kReopen);
    }
    if (m_file && WriteHeader()) {
        return;
    }
    m_file.close();
    m_file.clear();
}

}  // namespace platform
