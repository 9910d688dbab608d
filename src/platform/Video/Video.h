// The video kit: the pictures of a movie file, paced by its frame rate. The format is told by the file's content.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "common/Clock.h"

namespace platform {

/// For each frame: wait until it IsDue, DecodeFrame, CopyFrame unless it ShouldSkip, NextFrame. One thread.
class Video {
public:
    struct Summary {
        int width = 0;
        int height = 0;
        int frameCount = 0;
    };

    virtual ~Video() = default;

    virtual Summary GetSummary() const = 0;
    virtual void Rewind() = 0;  ///< The first frame is due now.
    virtual bool IsDue() const = 0;
    virtual void DecodeFrame() = 0;

    /// The frame is damaged, or so late that the one after next is due. Never many in a row for being late.
    virtual bool ShouldSkip() const = 0;

    /// Red, green, blue and alpha, in rows without fill, top row first.
    virtual void CopyFrame(std::span<uint8_t> pixels) = 0;
    virtual void NextFrame() = 0;
};

/// Null, with the reason in `error`, when the file is missing or holds no pictures.
std::unique_ptr<Video> BinkOpen(const std::string& path, common::Clock& clock, std::string& error);

}  // namespace platform
