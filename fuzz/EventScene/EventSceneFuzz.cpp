// The files of an event scene as the race reads them: the event list, the camera keys and the cars' movie
// parameters, each given the same bytes. A camera set that is accepted has all its keys, and comes back the same from
// its own file.
#include <cstdlib>

#include "APP/Game/Event/Data/EventRecord.h"
#include "APP/Game/Event/Data/EventSceneCamData.h"
#include "APP/Game/Event/Data/SceneSet.h"
#include "fuzz/Support/Require.h"

namespace {

using fuzz::Require;

void ReadCameraKeys(std::span<const std::uint8_t> image) {
    EventSceneCamData set;
    InitEventSceneCamData(set);
    if (!readEventSceneCamData(image, set)) {
        return;
    }
    Require(set.GetKeyCount() == kCameraKeyCount);
    const std::vector<std::uint8_t> written = writeEventSceneCamData(set);
    EventSceneCamData again;
    Require(readEventSceneCamData(written, again) && writeEventSceneCamData(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<EventRecord> records;
    parseEventList(bytes, records);
    ReadCameraKeys(bytes);
    EventSceneCarParams params;
    parseMovieParams(bytes, params);
    return 0;
}
