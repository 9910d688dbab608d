/*
 * Hands the introduction screens a motion from an installed maker, or else a still one that
 * reports itself loaded at once, so Make never returns null.
 */
#include "APP/Layout/Hud/Screens/IntroductionMotion.h"

#include "APP/System/Log/Log.h"

namespace {

/// Stands in while no motion player is installed: the introduction runs its phases over a still race view.
class StillMotion final : public IntroductionMotion {
public:
    void LoadMotion(const char* path) override {
        Sys::Printf(Sys::kLogWarning, "IntroductionMotion: no motion player, %s is not played\n", path);
    }
    bool IsLoading() override { return false; }
    void Release() override {}
    void SetCarNum(int) override {}
    void SetCar(int, int, int, int, int, int, ostrel::Content*) override {}
    void SetHold(bool) override {}
    void Start() override {}
    void Stop() override {}
    void Update() override {}
};

std::function<std::unique_ptr<IntroductionMotion>()>& Maker() {
    // Built on first use, so a maker can be set during start-up whatever the order in which
    // globals are initialised.
    static std::function<std::unique_ptr<IntroductionMotion>()> maker;
    return maker;
}

}  // namespace

std::unique_ptr<IntroductionMotion> IntroductionMotion::Make() {
    if (Maker()) {
        // A maker that returns null falls through to the still motion, just as an unset one does.
        if (std::unique_ptr<IntroductionMotion> motion = Maker()()) {
            return motion;
        }
    }
    return std::make_unique<StillMotion>();
}

void IntroductionMotion::SetMaker(std::function<std::unique_ptr<IntroductionMotion>()> maker) {
    Maker() = std::move(maker);
}
