// The ghost file. It comes from the server, so nothing in it is trusted.
#include <algorithm>
#include <bit>
#include <numeric>

#include "Vorna/Base/rkFile.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Ghost/rkSampler.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

// Words and samples go to the file just as they lie in memory, so the byte order of the machine is
// that of the file.
static_assert(std::endian::native == std::endian::little);

// The numbers by which the log names the field that failed.
enum EWriteError {
    // 0 means success in SFileError, so no field may have it. Reading has its own numbers: 30 is
    // an area name here but the area count there.
    kWriteVersion = 10,
    kWriteAreaCount = 20,
    kWriteAreaName = 30,
    kWriteRampName = 35,
    kWriteSeed = 37,
    kWriteInterval = 40,
    kWriteSampleCount = 50,
    kWriteSamples = 80,
    kWriteChecksum = 90,
};
enum EReadError {
    kReadVersion = 10,
    kUnknownVersion = 20,
    kReadAreaCount = 30,
    kReadName = 45,
    kReadSeed = 47,
    kReadInterval = 50,
    kReadSampleCount = 60,
    kReadSamples = 80,
    kReadChecksum = 85,
    kWrongChecksum = 88,
    kUnsoundValues = 89,
};

constexpr std::size_t kNameCapacity = 128;
constexpr std::size_t kSampleSize = sizeof(SSampleInfo);

// The type of the argument decides how many bytes are written, so it must be as wide as the one
// ReadWord is given for the same field. Each byte also goes into the running sum.
template <class Word>
bool WriteWord(Word word, std::FILE* file, std::uint32_t& sum) {
    return WriteSummed(&word, sizeof word, 1, file, sum) == 1;
}

template <class Word>
bool ReadWord(Word& word, std::FILE* file, std::uint32_t& sum) {
    return ReadSummed(&word, sizeof word, 1, file, sum) == 1;
}

// Leaves the file position where it was. A negative difference becomes 0, since the cast would
// turn it into an enormous size.
std::size_t GetBytesLeft(std::FILE* file) {
    const long position = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return static_cast<std::size_t>(std::max(end - position, 0L));
}

/// Byte planes of differences: neighbouring samples are alike, so the file compresses well on its way to the server.
std::vector<std::uint8_t> Encode(std::span<const SSampleInfo> samples) {
    const std::span bytes = std::as_bytes(samples);
    std::vector<std::uint8_t> block(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Puts the first bytes of all samples side by side, then all the second bytes, and so on.
        // With two samples, byte 1 of sample 1 is i = 49 and lands at 1 * 2 + 1 = 3.
        block[i % kSampleSize * samples.size() + i / kSampleSize] = static_cast<std::uint8_t>(bytes[i]);
    }
    // Differences wrap at 256 and lose nothing: 250 followed by 4 is stored as 10, and Decode gets
    // 250 + 10 = 260, which is 4 again.
    std::adjacent_difference(block.begin(), block.end(), block.begin());
    return block;
}

// Undoes Encode in reverse order: first the sums, in place in the caller's block, then the planes.
// The block must be a whole number of samples long.
std::vector<SSampleInfo> Decode(std::span<std::uint8_t> block) {
    std::partial_sum(block.begin(), block.end(), block.begin());
    std::vector<SSampleInfo> samples(block.size() / kSampleSize);
    const std::span bytes = std::as_writable_bytes(std::span(samples));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::byte>(block[i % kSampleSize * samples.size() + i / kSampleSize]);
    }
    return samples;
}

/// Far beyond anything that a race records, and far short of where arithmetic overflows.
bool IsSound(const SSampleInfo& sample) {
    constexpr float kMostOdo = 1e9f;
    constexpr float kMostValue = 1e7f;
    // A comparison with NaN is false, so NaN fails here just as infinity does.
    const auto isWithin = [](float value) { return std::abs(value) <= kMostValue; };
    const float values[] = {sample.fPX, sample.fHeight, sample.fSpeed, sample.fBoost, sample.fWall, sample.fHit};
    return std::abs(sample.fOdo) <= kMostOdo && std::ranges::all_of(values, isWithin) && IsValid(sample.rot.order) &&
           GetAreaById(sample.eAreaId) != nullptr;
}

/// A part of an area that the previous version had in one piece.
struct SSplitPart {
    // An id can name both a whole and one of its parts: 43 is the old area and also its second
    // part. A converted id must therefore not be looked up here again.
    int nWholeId;
    int nPartId;
    float fStart;  ///< Within the old area.
};

/// In driving order.
constexpr SSplitPart kSplitParts[] = {
    {43, 45, 0.0f}, {43, 43, 1220252.875f},                        // TkC1_In
    {44, 44, 0.0f}, {44, 46, 8144703.0f},                          // TkC1_Out
    {64, 55, 0.0f}, {64, 64, 533358.375f},  {64, 47, 3233859.0f},  // TkGinza_Up
    {63, 48, 0.0f}, {63, 63, 553200.375f},  {63, 56, 3066052.5f},  // TkGinza_Down
};

SSplitPart FindSplitPart(int wholeId, float az) {
    SSplitPart found{wholeId, wholeId, 0.0f};
    for (const SSplitPart& part : kSplitParts) {
        // The last part that matches wins, which relies on the driving order of the table. In area
        // 64, 600000 passes 0 and 533358.375 but not 3233859, which gives part 64. The first part
        // also takes positions before the area's beginning, and an area that is not in the table
        // stays as it is.
        if (part.nWholeId == wholeId && (part.fStart == 0.0f || az >= part.fStart)) {
            found = part;
        }
    }
    return found;
}

}  // namespace

// The order of the fields is the file's layout, and ReadFields must follow it step by step. The
// first failure ends the writing and is named by its number; for the samples the bytes written are
// given as well.
CSampler::SFileError CSampler::WriteFields(std::FILE* file) const {
    std::uint32_t sum = 0;
    if (!WriteWord(m_nVersion, file, sum)) {
        return {kWriteVersion};
    }
    // Narrowed to 32 bits because size_t may be wider than the word that ReadRoute expects.
    if (!WriteWord(static_cast<std::uint32_t>(m_areas.size()), file, sum)) {
        return {kWriteAreaCount};
    }
    for (const SArea* area : m_areas) {
        if (!WriteStringSummed(rkGetAreaName(area->id), file, sum)) {
            return {kWriteAreaName};
        }
    }
    if (!WriteStringSummed(NameOrNone(rkGetRampName(m_nRamp)), file, sum)) {
        return {kWriteRampName};
    }
    if (!WriteWord(m_nSeed, file, sum)) {
        return {kWriteSeed};
    }
    if (!WriteWord(m_nFramesPerSample, file, sum)) {
        return {kWriteInterval};
    }
    if (!WriteWord(GetCount(), file, sum)) {
        return {kWriteSampleCount};
    }
    const std::vector<std::uint8_t> block = Encode(m_samples);
    if (const std::size_t written = WriteSummed(block.data(), 1, block.size(), file, sum); written != block.size()) {
        return {kWriteSamples, written};
    }
    // Written without summing, since the checksum covers only what stands before it.
    return {std::fwrite(&sum, sizeof sum, 1, file) == 1 ? 0 : kWriteChecksum};
}

bool CSampler::Save() {
    // Leaving before the file is opened keeps an empty run from wiping an existing file.
    if (m_samples.empty()) {
        return false;
    }
    FilePtr file = OpenFile(m_path.c_str(), "wb");
    if (!file) {
        Print("--(CSampler::Save) cant open write file %s \n", m_path.c_str());
        return false;
    }
    // A run loaded from the previous version was converted in memory, so it has to be labelled
    // with the current one.
    m_nVersion = kVersion;
    SFileError error = WriteFields(file.get());
    // Buffered data may fail to reach the disk until the file is closed. The close stands first in
    // the condition so that it happens after a failed write too, whose number is then kept.
    if (!CloseWritten(std::move(file)) && error.nNumber == 0) {
        error = {kWriteChecksum};
    }
    if (error.nNumber != 0) {
        Print("########### (CSampler::Save) write file %s  Write Error(err no=%d, size=%d)! \n", m_path.c_str(),
              error.nNumber, static_cast<int>(error.nSize));
    }
    return error.nNumber == 0;
}

CSampler::SFileError CSampler::ReadRoute(std::FILE* file, std::uint32_t& sum) {
    std::uint32_t count = 0;
    // Bounds the loop below by the size of the file, whatever the count says.
    if (!ReadWord(count, file, sum) || count > GetBytesLeft(file)) {
        return {kReadAreaCount};
    }
    char name[kNameCapacity];
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadStringSummed(name, sizeof name, file, sum)) {
            return {kReadName};
        }
        // The list ends at the first name that is not known.
        const SArea* area = GetAreaById(rkFindArea(name));
        // The size equals i only while all the names before were known. Later names are still
        // read, to keep the file position and the sum right. The list must be empty at the start,
        // which Load sees to.
        if (area != nullptr && m_areas.size() == i) {
            m_areas.push_back(area);
        }
    }
    if (!ReadStringSummed(name, sizeof name, file, sum)) {
        return {kReadName};
    }
    m_nRamp = rkFindRamp(name);
    return {ReadWord(m_nSeed, file, sum) ? 0 : kReadSeed};
}

CSampler::SFileError CSampler::ReadSamples(std::FILE* file, std::uint32_t& sum) {
    if (!ReadWord(m_nFramesPerSample, file, sum)) {
        return {kReadInterval};
    }
    std::uint32_t count = 0;
    if (!ReadWord(count, file, sum)) {
        return {kReadSampleCount};
    }
    // Checked before the block is allocated, so a wild count cannot ask for gigabytes. Dividing
    // the bytes left avoids the overflow that multiplying the count could bring.
    if (const std::size_t left = GetBytesLeft(file); count > left / kSampleSize) {
        return {kReadSamples, left};
    }
    std::vector<std::uint8_t> block(count * kSampleSize);
    if (const std::size_t read = ReadSummed(block.data(), 1, block.size(), file, sum); read != block.size()) {
        return {kReadSamples, read};
    }
    m_samples = Decode(block);
    m_nCapacity = GetCount();
    return {};
}

CSampler::SFileError CSampler::ReadFields(std::FILE* file) {
    std::uint32_t sum = 0;
    if (!ReadWord(m_nVersion, file, sum)) {
        return {kReadVersion};
    }
    // Checked before anything else is read, because the layout of the rest is known for these two
    // versions only.
    if (m_nVersion != kVersion && m_nVersion != kPreviousVersion) {
        Print("--(CSampler::Load) read file %s ver (%x) is invalid\n", m_path.c_str(), m_nVersion);
        return {kUnknownVersion, 1};
    }
    if (const SFileError error = ReadRoute(file, sum); error.nNumber != 0) {
        return error;
    }
    if (const SFileError error = ReadSamples(file, sum); error.nNumber != 0) {
        return error;
    }
    std::uint32_t storedSum = 0;
    // Read without summing, or the stored checksum would change the sum it is compared with.
    if (std::fread(&storedSum, sizeof storedSum, 1, file) != 1) {
        return {kReadChecksum};
    }
    if (sum != storedSum) {
        Print("########### (CSample::Load Sum ERROR ! sum(%x) != infile(%x)\n", sum, storedSum);
        return {kWrongChecksum, 1};
    }
    // Conversion waits until the checksum has matched, and the values are checked after it, in
    // their final form. m_nVersion keeps the file's version until the next Save.
    if (m_nVersion == kPreviousVersion) {
        Conv_110121To120123();
    }
    return {HasSoundValues() ? 0 : kUnsoundValues};
}

bool CSampler::HasSoundValues() const {
    constexpr int kMostFramesPerSample = 600;
    // Times are divided by the frames per sample, so 0 must not get through. A run without samples
    // passes here; IsPlayable is what asks for three.
    return m_nFramesPerSample >= 1 && m_nFramesPerSample <= kMostFramesPerSample && !m_areas.empty() &&
           std::ranges::all_of(m_samples, IsSound);
}

bool CSampler::Load() {
    m_areas.clear();
    FreeSamples();
    const FilePtr file = OpenFile(m_path.c_str(), "rb");
    if (!file) {
        Print("--(CSampler::Load) cant open read file %s \n", m_path.c_str());
        return false;
    }
    const SFileError error = ReadFields(file.get());
    if (error.nNumber != 0) {
        Print("--(CSampler::Load) read file %s\tData Read Error(err no=%d, size=%d)! \n", m_path.c_str(), error.nNumber,
              static_cast<int>(error.nSize));
        m_areas.clear();
        FreeSamples();
        // The failed read may have left any number here, even 0, by which GetIndexAt would divide.
        m_nFramesPerSample = kSampleStep;
    }
    return error.nNumber == 0;
}

void CSampler::Conv_110121To120123() {
    Conv_AreaPtAry110121To120123();
    Conv_SampleInfo110121To120123();
}

void CSampler::Conv_AreaPtAry110121To120123() {
    Print("----Warning. : rkCSampler Conv_AreaPtAry110121To120123() executed. \n");
    std::vector<const SArea*> areas;
    for (const SArea* area : m_areas) {
        const std::size_t sizeBefore = areas.size();
        // Puts all parts of a split area in its place, in driving order: 64 becomes 55, 64, 47.
        // The new list is separate, so parts just added are not split again.
        for (const SSplitPart& part : kSplitParts) {
            if (part.nWholeId == area->id) {
                areas.push_back(GetAreaById(part.nPartId));
            }
        }
        if (areas.size() == sizeBefore) {
            areas.push_back(area);
        }
    }
    m_areas = std::move(areas);
}

void CSampler::Conv_SampleInfo110121To120123() {
    if (m_samples.empty()) {
        return;
    }
    Print("----Warning. : rkCSampler Conv_SampleInfo110121To120123() executed. \n");
    SSampleInfo& first = m_samples.front();
    int wholeId = ConvertOldAreaId(first.eAreaId);
    if (first.fOdo >= GetOldAreaLength(wholeId)) {
        Print("========= ERROR!!!! rkCSampler Conv_110121To120123() [ First Odo > AZMax ]\n");
    }

    // Odometers count from the beginning of the first sample's area, which may now be a later part of it.
    const float origin = FindSplitPart(wholeId, first.fOdo).fStart;
    // Where the current whole area begins, in the file's own odometer count.
    float areaStart = 0.0f;
    float previousOdo = first.fOdo;
    for (SSampleInfo& sample : m_samples) {
        if (const int id = ConvertOldAreaId(sample.eAreaId); id != wholeId) {
            // Forward, the length of the area just left is added; backward, that of the area
            // entered is taken off. Leaving an area of 5000 mm gives 5000, and backing into it
            // gives 0 again.
            areaStart += sample.fOdo > previousOdo ? GetOldAreaLength(wholeId) : -GetOldAreaLength(id);
            wholeId = id;
        }
        // Kept before the origin is taken off, so the next comparison is between two odometers of
        // the old count.
        previousOdo = sample.fOdo;
        sample.eAreaId = FindSplitPart(wholeId, sample.fOdo - areaStart).nPartId;
        // A run that starts at 600000 in old area 64 now starts in part 64, at 600000 - 533358.375
        // = 66641.625. The part is looked up first, as areaStart belongs to the old count.
        sample.fOdo -= origin;
    }

    // first refers into m_samples, so after the loop it holds the converted odometer and area.
    if (first.fOdo >= rkGetAreaLength(first.eAreaId)) {
        Print(" FATAL ERROR !!!!!!! (CSampler::Conv_110121To12012()) Odo:%f >= fAZMax:%f in %s\n", first.fOdo,
              rkGetAreaLength(first.eAreaId), NameOrNone(rkGetAreaName(first.eAreaId)));
    }
}

}  // namespace rk
