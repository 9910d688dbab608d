#include "APP/Game/PlayState/Records/PlaceInfo.h"

#include "APP/Game/PlayState/GameInfo.h"

namespace Mode {

void PlaceInfo::SetRegionID(int id) {
    regionId = id;
    regionName = GameInfo::GetRegionName(id);
}

void PlaceInfo::ClearNames() {
    names.fill(kNoName);
    nameCount = 0;
}

}  // namespace Mode
