/*
 * Feeds scripted screen reports to a SettledShot and checks, after each one, what the step asks
 * and what it withdraws. Each play gets a new SettledShot, because an answer depends on the
 * reports before it. The frames within a play only rise.
 */
#include "rig/Scenarios/SettledShot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rig {
namespace {

// A screen first reported at frame 100 is due at 100 + 20 = 120: the first play expects nothing at
// 119 and the ask at 120.
constexpr int kFrames = 20;

struct Report {
    std::string screen;
    int frame;
    bool meant = true;
    // Both expected answers default to nothing, so a row that names neither still checks that the
    // step asks and withdraws nothing.
    std::optional<std::string> ask = std::nullopt;
    std::optional<std::string> withdraw = std::nullopt;
};

struct Play {
    const char* what;
    std::vector<Report> reports;
};

TEST(SettledShot, AsksForTheScreenOnceItHasStoodAndNeverForOneThatIsNotMeant) {
    const Play plays[] = {
        {"a screen that stands is asked once",
         {{"Tool/0", 100}, {"Tool/0", 119}, {"Tool/0", 120, true, "Tool/0"}, {"Tool/0", 150}}},
        {"a screen that goes before its frame is held is withdrawn, and the next one asked once it has stood",
         {{"Tool/loading", 100},
          {"Tool/loading", 125, true, "Tool/loading"},
          {"Tool/ready", 126, true, std::nullopt, "Tool/loading"},
          {"Tool/ready", 145},
          {"Tool/ready", 146, true, "Tool/ready"}}},
        {"the menu that a tool has gone back to by itself is never asked, however long it stands",
         {{"DebugMenu/0/3", 100, false}, {"DebugMenu/0/3", 200, false}, {"DebugMenu/0/3", 900, false}}},
        {"a hold asked of a screen that stops being meant is withdrawn",
         {{"Tool/0", 100}, {"Tool/0", 120, true, "Tool/0"}, {"Tool/0", 121, false, std::nullopt, "Tool/0"}}},
        {"a screen that is meant again stands anew before it is asked",
         {{"Tool/0", 100}, {"Tool/0", 110, false}, {"Tool/0", 111}, {"Tool/0", 130}, {"Tool/0", 131, true, "Tool/0"}}},
    };
    for (const Play& play : plays) {
        SettledShot shot(kFrames);
        for (const Report& report : play.reports) {
            const SettledShot::Step step = shot.Observe(report.screen, report.frame, report.meant);
            EXPECT_EQ(step.ask, report.ask) << play.what << ", at frame " << report.frame;
            EXPECT_EQ(step.withdraw, report.withdraw) << play.what << ", at frame " << report.frame;
        }
    }
}

}  // namespace
}  // namespace rig
