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

    /// Whether pad 0 comes to hold `held` once the key has gone down or up. The module sees the server's events a
    /// little after the server has made them.
    static bool Holds(Display* display, KeySym key, bool down, std::uint32_t held) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, 0);
        XSync(display, False);
        return test::WaitUntil([&] {
            qoInputUpdate();
            qoInputPadState pad;
            EXPECT_TRUE(qoInputGetState(QO::Input::kFirstPadSlot, &pad));
            return pad.held == held;
        });
    }

    test::ScratchDirectory m_scratch;
};

TEST_F(WindowInput, AKeyHeldInTheEnginesWindowReachesPadZero) {
    std::filesystem::create_symlink(test::BuildPath("tree/qinp.dll"), "qinp.dll");
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(qoInputInit(QO::Input::kPad), 0);

    EXPECT_TRUE(Holds(display.get(), XK_Up, true, QO::Input::kPadUp));
    EXPECT_TRUE(Holds(display.get(), XK_Up, false, 0));
    qoInputTerm();
}

}  // namespace
