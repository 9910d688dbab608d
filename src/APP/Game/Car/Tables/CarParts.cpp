/*
 * Gives a part id's name, or the group whose run of ids holds it.
 */
#include "APP/Game/Car/Tables/CarParts.h"

#include <algorithm>

const char* getCarPartsIdName(int partId) {
#define CAR_PARTS_NAME(id) #id,
    static constexpr const char* kNames[] = {CAR_PARTS_IDS(CAR_PARTS_NAME)};
#undef CAR_PARTS_NAME
    return isPartIn(partId, 0, kCarPartsCount - 1) ? kNames[partId] : "";
}

int getCarPartsGroup(int partId) {
    if (!isPartIn(partId, 0, kCarPartsCount - 1)) {
        return -1;
    }
    // Needs an ascending list: the last entry not above the id is its group.
    return static_cast<int>(std::ranges::upper_bound(CAR_PARTS_ID_LIST, partId) - CAR_PARTS_ID_LIST.begin()) - 1;
}
