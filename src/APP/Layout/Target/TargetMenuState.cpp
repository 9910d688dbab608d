#include "APP/Layout/Target/TargetMenuState.h"

#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutTimerObject.h"

namespace TargetMenuState {

LayoutTimerObject& GetTimer() {
    static LayoutTimerObject timer;
    return timer;
}

void SetRootId(int rootId) {
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        accessor->m_RootId = rootId;
    }
    TargetMenuMemory::Get().rootId = rootId;
}

}  // namespace TargetMenuState
