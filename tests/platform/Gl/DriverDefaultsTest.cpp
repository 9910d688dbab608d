#include "platform/Gl/DriverDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform::Gl {
namespace {

/// Puts the variable back as the test found it.
class DriverDefaultsTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv(kShortcutsVariable)) {
            m_saved = value;
        }
    }

    void TearDown() override {
        if (m_saved) {
            setenv(kShortcutsVariable, m_saved->c_str(), 1);
        } else {
            unsetenv(kShortcutsVariable);
        }
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(DriverDefaultsTest, SetsTheShortcutsOnlyWhereTheEnvironmentHasNone) {
    struct Case {
        const char* before;  ///< Null: not set.
        const char* after;
    };
    const Case cases[] = {
        {nullptr, kShortcuts},
        {"nopt", "nopt"},
        {"brilinear,rho_approx", "brilinear,rho_approx"},
        {"", ""},  // An operator's way of turning them off.
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.before != nullptr ? each.before : "(not set)");
        if (each.before != nullptr) {
            setenv(kShortcutsVariable, each.before, 1);
        } else {
            unsetenv(kShortcutsVariable);
        }
        ApplyDriverDefaults();
        const char* value = std::getenv(kShortcutsVariable);
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, each.after);
    }
}

}  // namespace
}  // namespace platform::Gl
