// Whatever ghost file is accepted must be safe to race against and to show. An empty corpus is seeded with a run that
// the recorder wrote, in this version's layout and marked as the previous one's, less the checksum that the target
// adds.
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "Vorna/Base/rkFile.h"
#include "Vorna/Ghost/rkGhost.h"
#include "Vorna/Ghost/rkTrailCar.h"
#include "fuzz/Support/Seeds.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kFrames = 400;

const char* GetScratchPath() {
    static const std::string path = "/proc/self/fd/" + std::to_string(memfd_create("ghost", 0));
    return path.c_str();
}

/// A sound run whose samples the input overwrites here and there. Raw input would never get past the byte planes.
void WriteDamagedRun(std::span<const std::uint8_t> damage) {
    constexpr int kCount = 120;
    std::vector<rk::SSampleInfo> samples;
    for (int i = 0; i < kCount; ++i) {
        samples.push_back({.fOdo = 3000.0f * i, .fHeight = 300.0f, .fSpeed = 6e4f, .eAreaId = 63, .fBoost = 1.0f});
    }
    const std::span bytes = std::as_writable_bytes(std::span(samples));
    for (; damage.size() >= 3; damage = damage.subspan(3)) {
        bytes[damage[0] % kCount * sizeof(rk::SSampleInfo) + damage[1] % sizeof(rk::SSampleInfo)] =
            std::byte{damage[2]};
    }
    rk::CSampler recorder;
    recorder.SetPath(GetScratchPath());
    recorder.Allocate(kCount, 1, 3);
    recorder.Start(0, 0);
    for (const rk::SSampleInfo& sample : samples) {
        recorder.Record(sample);
    }
    recorder.BuildAreaList();
    recorder.Save();
}

void WriteWithChecksum(std::span<const std::uint8_t> fields) {
    const std::uint32_t sum = std::accumulate(fields.begin(), fields.end(), 0u);
    Bytes file(fields.begin(), fields.end());
    file.resize(fields.size() + sizeof sum);
    std::memcpy(&file[fields.size()], &sum, sizeof sum);
    rk::WriteWholeFile(GetScratchPath(), file.data(), file.size());
}

void Check(const rk::SInfoCarDisp& disp) {
    if (!rk::IsFinite(disp.body.t) || !rk::IsFinite(disp.wheel[0].t)) {
        std::abort();
    }
}

void Play() {
    const rk::CSoundListener listener;
    const rk::STrailParam param = rk::CSimpleParamBuilder::Build(0, {});
    rk::TrailCar target;
    if (!target.Init(1, param, GetScratchPath())) {
        return;
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        target.Physics({});
        target.UpdateHits();
        target.ApplyHits();
        target.Advance(listener);
        Check(target.GetDisplay());
    }
    rk::CGhost ghost;
    ghost.Load(0, {}, GetScratchPath());
    ghost.SetFirst(kFrames, listener);
    Check(ghost.GetCarDisp());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteDamagedRun({});
    std::ifstream file(GetScratchPath(), std::ios::binary);
    Bytes run{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    run.resize(run.size() - sizeof(std::uint32_t));
    Bytes previous = run;
    std::memcpy(previous.data(), &rk::CSampler::kPreviousVersion, sizeof rk::CSampler::kPreviousVersion);
    fuzz::WriteSeeds(*argc, *argv, {run, previous});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const std::FILE* const quiet = std::freopen("/dev/null", "w", stdout);
    WriteWithChecksum({data, size});
    Play();
    WriteDamagedRun({data, size});
    Play();
    return 0;
}
