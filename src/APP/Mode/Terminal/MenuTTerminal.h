// Mode 10: the terminal's touch-screen UI. Around the terminal's controller it brings up and lets go of what the pages
// share: six fonts, the race sound bank, the menu scene that renders cars, and the car list. When the UI ends it
// leaves to the test mode, if the operator asked for it, or to the terminal attract.
//
// The car view must own the menu scene's first render: the scene is made before the controller's init and the car
// list after it.
#pragma once

#include "APP/Mode/Base/Base.h"
#include "APP/Terminal/Framework/TranMain.h"

namespace Mode {

class MenuTTerminal final : public Base {
public:
    MenuTTerminal();
    ~MenuTTerminal() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    tlayout::CTranMain& getMain() { return m_main; }
    const tlayout::CTranMain& getMain() const { return m_main; }

private:
    tlayout::CTranMain m_main;
};

}  // namespace Mode
