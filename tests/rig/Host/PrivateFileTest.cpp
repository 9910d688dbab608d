#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "rig/Host/Paths.h"

namespace rig {
namespace {

namespace fs = std::filesystem;

TEST(PrivateFile, IsClosedToOthersAlsoWhereItWasOpenBefore) {
    const ScratchDirectory directory;
    const fs::path file = directory.Path() / "site.conf";
    std::ofstream(file) << "a longer text that was there before\n";
    fs::permissions(file, fs::perms::all);

    WritePrivateFile(file, "key = secret\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str(), "key = secret\n");

    EXPECT_THROW(WritePrivateFile(directory.Path() / "missing" / "site.conf", "x"), std::system_error);
}

}  // namespace
}  // namespace rig
