// A copy of the built colour files in the test's own directory, with the messages that name the library's colours.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "APP/System/Message/MessageDBManager.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {

namespace fs = std::filesystem;

constexpr int kCar = 0;
const std::string kDefaultPath = "data/Car/color/PLC_BNR34_DefaultColor.lua";
const std::string kCustomPath = "data/Car/color/PLC_BNR34_CustomColor.lua";
const std::string kLibraryPath = "data/Car/color/LibraryColor.lua";
// The function lacks its closing end, so Lua cannot compile the script, although its first line
// alone would be valid.
constexpr const char* kBrokenScript = "COLOR_MAX = 3\nfunction ColorMax( )\n\treturn COLOR_MAX\n";

class BodyColorFiles : public test::SystemFixture {
protected:
    void SetUp() override {
        fs::create_directories("data/Car");
        fs::copy(test::BuildPath("tree/data/Car/color"), "data/Car/color", fs::copy_options::recursive);
        // The messages are linked and not copied, unlike the colour files, which tests overwrite.
        // The link needs the data directory made above.
        fs::create_directory_symlink(test::BuildPath("tree/data/MsgDB"), "data/MsgDB");
        Sys::MessageDBManager& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(Sys::MessageDBManager::kResidentTablePath, nullptr);
        // Loading finishes over several frames, and Update has to run in each for IsReady to turn
        // true. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(RunFramesUntil([&] {
            messages.Update();
            return messages.IsReady();
        }));
    }

    void TearDown() override { Sys::MessageDBManager::Finalize(); }

    // A line counts when its line feed is found, so text after the last one is dropped: "a\nb"
    // gives just "a".
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    /// Reports the first line that differs, in place of two whole files.
    static void ExpectSameText(const std::string& actual, const std::string& expected) {
        const std::vector<std::string> actualLines = Lines(actual);
        const std::vector<std::string> expectedLines = Lines(expected);
        const auto [mismatch, expectedMismatch] = std::ranges::mismatch(actualLines, expectedLines);
        const auto quote = [](const auto& at, const auto& end) {
            return at != end ? ::testing::PrintToString(*at) : std::string("the end");
        };
        // The whole texts are compared, not the lines, so a difference in an unterminated tail
        // still fails; both sides then read "the end".
        EXPECT_TRUE(actual == expected) << "line " << mismatch - actualLines.begin() + 1 << ": "
                                        << quote(mismatch, actualLines.end()) << " in place of "
                                        << quote(expectedMismatch, expectedLines.end());
    }
};

}  // namespace test
