/*
 * Clears the hand-over record; releaseAll releases the layouts first, because reset drops the
 * pointer to them.
 */
#include "APP/Terminal/Framework/TranData.h"

#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {

void CTranData::reset() {
    *this = CTranData();
}

void CTranData::releaseAll() {
    if (isDataExists() && m_pLayouts != nullptr) {
        for (CTLayoutBasic* layout : *m_pLayouts) {
            layout->release();
        }
    }
    reset();
}

}  // namespace tlayout
