/*
 * Keeps the game input for as long as a target screen lives and gives derived screens
 * null-tolerant access to it and to the cover in m_pParts.
 */
#include "APP/Layout/Target/TargetMenuScreen.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Menu/MenuScreen.h"

TargetMenuScreen::TargetMenuScreen() : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {}

TargetMenuScreen::~TargetMenuScreen() = default;

MenuLayoutCover* TargetMenuScreen::Cover() const {
    return m_pParts != nullptr ? m_pParts->cover : nullptr;
}

bool TargetMenuScreen::Key(unsigned key) const {
    return m_pInput != nullptr && m_pInput->IsMenuKey(key);
}
