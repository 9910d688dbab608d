/*
 * Checks the update manager's passes, the frame count and the button states without a fixture.
 * Clients append their letters to one string, so that the order of calls reads as text. The
 * manager and the frame count are shared by the whole program, so a test that uses them must bring
 * them to a known state itself.
 */
#include <gmock/gmock.h>

#include "APP/System/Frame/ButtonState.h"
#include "APP/System/Frame/FrameCounter.h"
#include "APP/System/Frame/UpdateManager.h"

namespace Sys::Utility {
namespace {

struct Client : UpdateInterface {
    explicit Client(std::function<bool()> action) : action(std::move(action)) {}
    bool Update() override { return action(); }

    std::function<bool()> action;
};

TEST(UpdateManager, CallsLiveClientsInOrderAndAllowsNestedPasses) {
    std::string calls;
    const auto makeClient = [&calls](
                                char name, bool stays, std::function<void()> extra = [] {}) {
        return std::make_shared<Client>([=, &calls] {
            calls += name;
            extra();
            return stays;
        });
    };
    const auto late = makeClient('l', false);
    const auto nesting = makeClient('n', false, [&] {
        UpdateManager::Register(late);
        UpdateManager::Update();
    });
    auto steady = makeClient('s', true);
    UpdateManager::Register(makeClient('x', true));
    UpdateManager::Register(nesting);
    UpdateManager::Register(steady);
    const std::weak_ptr<UpdateManager> manager = UpdateManager::GetInstance();

    UpdateManager::Update();
    // x died with its temporary pointer. n registers l and runs a nested pass, which skips the
    // running n and calls s and l; the outer pass then goes on to s.
    EXPECT_EQ(calls, "nsls");
    steady.reset();
    UpdateManager::Update();
    EXPECT_EQ(calls, "nsls");
    EXPECT_TRUE(manager.expired());
}

TEST(FrameCounter, MeasuresAcrossTheWrap) {
    ResetFrameCount();
    const std::uint32_t start = GetFrameCount();
    for (int frame = 0; frame < 300; ++frame) {
        CountFrame();
    }
    // The count passes zero on the 256th of the 300 frames and ends at 44; the difference must
    // still be 300, or 5 seconds at 60 a second.
    EXPECT_EQ(GetFrameCount(), 44u);
    EXPECT_EQ(GetFramesSince(start), 300u);
    EXPECT_EQ(GetSecondsSince(start), 5.0);
}

TEST(ButtonState, RepeatsMaskedButtonsAndIgnoresThoseHeldFromTheStart) {
    constexpr std::uint32_t kStuck = 1, kRepeating = 0x80000000, kPlain = 4;
    ButtonState buttons(30, 10, kStuck | kRepeating);
    buttons.Update(kStuck);
    std::vector<int> pulses;
    for (int frame = 1; frame <= 60; ++frame) {
        EXPECT_EQ(buttons.Update(kStuck | kRepeating | kPlain).trigger, frame == 1 ? kRepeating | kPlain : 0);
        if (buttons.GetRepeat() != 0) {
            EXPECT_EQ(buttons.GetRepeat(), kRepeating);
            pulses.push_back(frame);
        }
    }
    // The first repeat comes 30 frames after the press, the next ones 10 apart. kStuck, though in
    // the mask, stays silent until it is let go.
    EXPECT_THAT(pulses, testing::ElementsAre(1, 31, 41, 51));
    EXPECT_EQ(buttons.Update(0).release, kRepeating | kPlain);
    EXPECT_EQ(buttons.Update(kStuck).trigger, kStuck);
}

}  // namespace
}  // namespace Sys::Utility
