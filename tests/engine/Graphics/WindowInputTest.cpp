// The input module has to recognise the window that the engine opens.
#include "engine/Input/Input.h"
#include "tests/Support/TestSupport.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

// After the test library, with whose names its macros clash.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

class WindowInput : public test::GraphicsTest {
protected:
    WindowInput() {
        m_settings.width = 0;
        m_settings.height = 0;
    }

    /// What pad 0 holds once the key has gone down or up.
    static std::uint32_t HeldAfter(Display* display, KeySym key, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, 0);
        XSync(display, False);
        qoInputUpdate();
        qoInputPadState pad;
        EXPECT_TRUE(qoInputGetState(QO::Input::kFirstPadSlot, &pad));
        return pad.held;
    }

    test::ScratchDirectory m_scratch;
};

TEST_F(WindowInput, AKeyHeldInTheEnginesWindowReachesPadZero) {
    std::filesystem::create_symlink(test::BuildPath("tree/qinp.dll"), "qinp.dll");
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(qoInputInit(QO::Input::kPad), 0);

    EXPECT_EQ(HeldAfter(display.get(), XK_Up, true), QO::Input::kPadUp);
    EXPECT_EQ(HeldAfter(display.get(), XK_Up, false), 0u);
    qoInputTerm();
}

}  // namespace
