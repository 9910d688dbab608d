#include "APP/Layout/Target/TargetMenuState.h"

#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutTimerObject.h"

namespace TargetMenuState {

LayoutTimerObject& GetTimer() {
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        return accessor->m_Timer;
    }
    // A screen shown without the target data counts on a timer of its own.
    static LayoutTimerObject standalone;
    return standalone;
}

void SetRootId(int rootId) {
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        accessor->m_RootId = rootId;
    }
    TargetMenuMemory::Get().rootId = rootId;
}

}  // namespace TargetMenuState
