/*
 * Runs a frame-counted timer: Set starts a phase at zero, and Update moves it on until the end
 * time.
 */
#include "APP/Game/Race/Phase/RacePhase.h"

#include "APP/System/Log/Log.h"

RacePhase& RacePhase::Clear() {
    *this = RacePhase();
    return *this;
}

void RacePhase::Set(int phase, float startTime, float endTime, const char* place) {
    m_usPhaseID = static_cast<uint16_t>(phase);
    m_fTime = 0.0f;
    m_fStartTime = startTime;
    m_fEndTime = endTime;
    // The members are already written here, so phase 0 resets the timer without a log line.
    if (m_usPhaseID == 0) {
        return;
    }
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ RacePhase Set @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "Place[%s] PhaseID:%d StartTime:%.2f EndTime:%.2f\n", place != nullptr ? place : "-",
                m_usPhaseID, static_cast<double>(m_fStartTime), static_cast<double>(m_fEndTime));
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ RacePhase End  @-@-@-@-@-@-@-@-@-@-@\n");
}

void RacePhase::Update() {
    // The time may pass the end by part of a step: 1.0 s stops near 1.008.
    if (m_fEndTime > m_fTime) {
        m_fTime += kFrameStep;
    }
}
