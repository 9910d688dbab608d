/*
 * Shows a menu until an entry is chosen, then drives the check it makes through init, wait, Step
 * and term. Whether m_pCheck is set decides which of the two is active, and m_niPhase tells how
 * far the check's run has come. While a check exists, the exit chord is not read here: the check
 * gets the pad words in its own Step.
 */
#include "APP/Mode/Debug/Car/DebugRootCarDataCheck.h"

#include "APP/Mode/Debug/Car/CarDataCheck.h"
#include "APP/System/Log/Log.h"

namespace Mode {

DebugRootCarDataCheck::DebugRootCarDataCheck()
    : DebugRootCarDataCheck([] { return std::make_unique<CarDataCheck>(); }) {}

DebugRootCarDataCheck::DebugRootCarDataCheck(MakeCheck make) : m_make(std::move(make)) {}

// A check that is cut short still gets its term before it is destroyed.
DebugRootCarDataCheck::~DebugRootCarDataCheck() {
    if (m_pCheck) {
        m_pCheck->term();
    }
}

void DebugRootCarDataCheck::init() {
    m_niPhase = kRunning;
    m_niCursor = 0;
    m_niEndingFrames = 0;
}

ModeId DebugRootCarDataCheck::Step(const PadWords& words) {
    if (!m_pCheck) {
        if (DeveloperInput::IsExitChord(words)) {
            return kModeDebugMenu;
        }
        if ((words.pressed & DeveloperInput::kPadDecide) != 0) {
            // Both entries make the same check.
            m_pCheck = m_make();
            Sys::Printf(Sys::kLogInfo, "MODE WAIT   :: [ DebugRootCarDataCheck::CreateMode ]\n");
            // The maker must not give null, as the check is used at once. Its first wait comes on
            // the next Step.
            m_pCheck->init();
            m_niPhase = kWaiting;
        } else if ((words.pressed & DeveloperInput::kPadUp) != 0) {
            m_niCursor = (m_niCursor + kEntryCount - 1) % kEntryCount;
        } else if ((words.pressed & DeveloperInput::kPadDown) != 0) {
            m_niCursor = (m_niCursor + 1) % kEntryCount;
        }
        return kModeNone;
    }
    switch (m_niPhase) {
    case kWaiting:
        if (m_pCheck->wait()) {
            m_niPhase = kRunning;
        }
        break;
    case kRunning:
        // The check's answer only says that it has finished: the root's menu comes back, not the debug menu.
        if (m_pCheck->Step(words) != kModeNone) {
            m_niPhase = kEnding;
            m_niEndingFrames = 0;
        }
        break;
    default:
        // The Step in which the check answered does not count: term comes on the fifth Step after
        // it.
        if (++m_niEndingFrames >= kEndingFrames) {
            m_pCheck->term();
            m_pCheck.reset();
            m_niPhase = kRunning;
        }
        break;
    }
    return kModeNone;
}

// Nothing is drawn while a check waits or ends, since its draw is called only between a true wait
// and its answer.
void DebugRootCarDataCheck::draw() {
    if (!m_pCheck) {
        DrawCleared();
    } else if (m_niPhase == kRunning) {
        m_pCheck->draw();
    }
}

}  // namespace Mode
