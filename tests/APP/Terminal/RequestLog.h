// What a test reads of a request's send in the log: the lines that tell of a send, with their levels.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tlayout {

/// The lines of `log`, as test::CaptureEveryLevel writes it ("level text"), that tell of a send.
inline std::vector<std::string> SendLines(const std::string& log) {
    std::vector<std::string> sends;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("requestRE") != std::string::npos) {
            sends.push_back(line + "\n");
        }
    }
    return sends;
}

/// One send was logged, with `line` (level 9, where the log is printed).
inline void ExpectOneSendLogged(const std::string& log, const char* what, const char* line = "9 requestREC \n") {
    const std::vector<std::string> sends = SendLines(log);
    ASSERT_EQ(sends.size(), 1u) << what << ":\n" << log;
    EXPECT_EQ(sends.front(), line) << what;
}

}  // namespace tlayout
