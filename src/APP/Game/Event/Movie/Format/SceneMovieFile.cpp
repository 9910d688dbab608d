/*
 * Converts between the byte image of a flight and a Movie, and gives access to two floats inside
 * the raw camera header. Read takes three section sizes from the header, walks the sections in
 * file order and hands over its result only when the whole image was readable. Write lays the same
 * sections down at the sizes of this code's constants and derives the counts and sizes anew, so
 * stale values in the carried bytes do not reach the file.
 */
#include "APP/Game/Event/Movie/Format/SceneMovieFile.h"

#include <cstring>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace SceneMovieFile {
namespace {

// Header fields, by their byte offsets.
constexpr std::size_t kFrameCountAt = 260;
constexpr std::size_t kHeaderSizeAt = 264;
constexpr std::size_t kCarBlockSizeAt = 268;
constexpr std::size_t kTrackSizeAt = 272;
constexpr std::size_t kCameraHeaderSizeAt = 276;
constexpr std::size_t kCameraFrameSizeAt = 280;
constexpr std::size_t kTotalSizeAt = 284;
constexpr std::size_t kBlockFrameCountAt = 124;  ///< In each car block.
constexpr std::size_t kDefaultFocalAt = 4;       ///< In the camera header.
constexpr std::size_t kApertureAt = 12;

// Copied bytewise, since the array gives no alignment for a float.
float GetFloat(const std::uint8_t* at) {
    float value = 0.0f;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void Put(std::uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// A field beyond the end of the data gives -1, which the lower bounds in Read reject.
std::int32_t GetInt(std::span<const std::uint8_t> bytes, std::size_t at) {
    common::ByteReader reader(bytes);
    reader.Seek(at);
    const auto value = reader.Read<std::int32_t>();
    return reader.IsOk() ? value : -1;
}

}  // namespace

float CameraHeader::GetDefaultFocalLength() const {
    return GetFloat(bytes.data() + kDefaultFocalAt);
}

float CameraHeader::GetFilmAperture() const {
    return GetFloat(bytes.data() + kApertureAt);
}

void CameraHeader::SetDefaultFocalLength(float millimetres) {
    Put(bytes.data() + kDefaultFocalAt, millimetres);
}

void CameraHeader::SetFilmAperture(float inches) {
    Put(bytes.data() + kApertureAt, inches);
}

bool Read(std::span<const std::uint8_t> bytes, Movie& movie) {
    const std::int32_t frames = GetInt(bytes, kFrameCountAt);
    const std::int32_t headerSize = GetInt(bytes, kHeaderSizeAt);
    const std::int32_t carBlocksSize = GetInt(bytes, kCarBlockSizeAt);
    const std::int32_t cameraHeaderSize = GetInt(bytes, kCameraHeaderSizeAt);
    // Sections longer than the constants are accepted: with a header size of 500, the first 408
    // bytes are kept and the car blocks are sought at 500.
    if (frames < 0 || headerSize < static_cast<std::int32_t>(kHeaderSize) ||
        carBlocksSize < static_cast<std::int32_t>(kCarBlocksSize) ||
        cameraHeaderSize < static_cast<std::int32_t>(kCameraHeaderSize)) {
        return false;
    }
    common::ByteReader reader(bytes);
    Movie read;
    read.frameCount = frames;
    const common::ByteSpan header = reader.ReadBytes(kHeaderSize);
    reader.Seek(headerSize);
    const common::ByteSpan blocks = reader.ReadBytes(kCarBlocksSize);
    reader.Seek(static_cast<std::size_t>(headerSize) + carBlocksSize);
    for (auto& track : read.tracks) {
        track = reader.ReadArray<TrackFrame>(frames);
    }
    // The place of the camera header depends on the frame count: with the least sizes and 10
    // frames it is 408 + 2560 + 4 x 10 x 120 = 7768.
    const std::size_t cameraAt = reader.Position();
    const common::ByteSpan camera = reader.ReadBytes(kCameraHeaderSize);
    reader.Seek(cameraAt + cameraHeaderSize);
    read.cameraFrames = reader.ReadArray<CameraFrame>(frames);
    // One check stands for all the reads above. It must come before the copies, which take full
    // section sizes from the spans, and before the caller's movie is replaced.
    if (!reader.IsOk()) {
        return false;
    }
    std::memcpy(read.header.data(), header.data(), kHeaderSize);
    std::memcpy(read.carBlocks.data(), blocks.data(), kCarBlocksSize);
    std::memcpy(read.cameraHeader.bytes.data(), camera.data(), kCameraHeaderSize);
    movie = std::move(read);
    return true;
}

std::vector<std::uint8_t> Write(const Movie& movie) {
    const auto frames = static_cast<std::int32_t>(movie.frameCount);
    std::array<std::uint8_t, kHeaderSize> header = movie.header;
    Put(header.data() + kFrameCountAt, frames);
    Put(header.data() + kHeaderSizeAt, static_cast<std::int32_t>(kHeaderSize));
    Put(header.data() + kCarBlockSizeAt, static_cast<std::int32_t>(kCarBlocksSize));
    Put(header.data() + kTrackSizeAt, static_cast<std::int32_t>(sizeof(TrackFrame) * kCarCount * frames));
    Put(header.data() + kCameraHeaderSizeAt, static_cast<std::int32_t>(kCameraHeaderSize));
    Put(header.data() + kCameraFrameSizeAt, static_cast<std::int32_t>(sizeof(CameraFrame) * frames));
    // For 10 frames: 408 + 2560 + 76 + (480 + 60) x 10 = 8444 bytes.
    Put(header.data() + kTotalSizeAt,
        static_cast<std::int32_t>(kHeaderSize + kCarBlocksSize + kCameraHeaderSize +
                                  (sizeof(TrackFrame) * kCarCount + sizeof(CameraFrame)) * frames));
    std::array<std::uint8_t, kCarBlocksSize> blocks = movie.carBlocks;
    // Each car block repeats the frame count, so it is patched here too; Read takes the count from
    // the header alone.
    for (int car = 0; car < kCarCount; ++car) {
        Put(blocks.data() + car * kCarBlockSize + kBlockFrameCountAt, frames);
    }
    common::ByteWriter writer;
    writer.WriteBytes(header);
    writer.WriteBytes(blocks);
    for (const auto& track : movie.tracks) {
        writer.WriteArray(track);
    }
    writer.WriteBytes(movie.cameraHeader.bytes);
    writer.WriteArray(movie.cameraFrames);
    return writer.Take();
}

}  // namespace SceneMovieFile
