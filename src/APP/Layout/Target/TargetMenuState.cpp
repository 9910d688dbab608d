#include "APP/Layout/Target/TargetMenuState.h"

#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutTimerObject.h"

namespace TargetMenuState {

namespace {

LayoutTimerObject g_timer;
int g_niRememberedRootId = -1;

}  // namespace

LayoutTimerObject& GetTimer() {
    return g_timer;
}

void SetRootId(int rootId) {
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        accessor->m_RootId = rootId;
    }
    g_niRememberedRootId = rootId;
}

int GetRememberedRootId() {
    return g_niRememberedRootId;
}

void ResetRememberedRootId() {
    g_niRememberedRootId = -1;
}

}  // namespace TargetMenuState
