/*
 * Creates the wipe movie undrawn and starts it once on request; m_bFaded both enables drawing and
 * blocks a second start.
 */
#include "APP/Layout/Hud/RaceLayoutFader.h"

#include "APP/System/Log/Log.h"

void RaceLayoutFader::Create() {
    CreateMovie("COM/CMN_SCNWIPE_BLK00");
    m_bFaded = 0;
}

void RaceLayoutFader::Draw() {
    if (m_bFaded != 0) {
        m_Flash.Draw();
    }
}

void RaceLayoutFader::In() {
    Sys::Printf(Sys::kLogInfo, "RaceLayoutFader In\n");
    if (m_bFaded == 0 && HasContent()) {
        SetInt("scnwipe_inout", 1);
        m_bFaded = 1;
    }
}
