#include <gtest/gtest.h>

#include "platform/Site/SiteSettings.h"
#include "tests/Support/TestSupport.h"

namespace platform {
namespace {

TEST(SiteSettings, LastLineWinsAndTheRestFallsBack) {
    test::ScratchDirectory directory;
    EXPECT_EQ(SiteSetting("host", "none"), "none");

    // Names and values are trimmed and split at the first equals sign. 12x is not wholly a number,
    // so the port falls back to 7.
    test::WriteFile(kSiteSettingsFile, "host = a\n host=b=c \r\n# host = d\nport = 12x\nsize = 42\n");
    EXPECT_EQ(SiteSetting("host"), "b=c");
    EXPECT_EQ(SiteNumber("port", 7), 7);
    EXPECT_EQ(SiteNumber("size", 7), 42);
}

}  // namespace
}  // namespace platform
