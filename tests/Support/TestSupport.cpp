/*
 * Gives tests a polling wait, an X display of their own and whole-file reads and writes; a failed
 * write throws, while a failed read comes back as empty text.
 */
#include "tests/Support/TestSupport.h"

#include <cstdlib>
#include <thread>

#include "common/HostFile.h"
#include "rig/Host/VirtualDisplay.h"

namespace test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is asked before the clock, so even a timeout of zero tests it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void UsePrivateDisplay() {
    // Being static, the server outlives the call and keeps DISPLAY valid for later ones.
    static const rig::VirtualDisplay display;
    setenv("DISPLAY", display.Name().c_str(), 1);
}

void WriteFile(const std::filesystem::path& path, common::ByteSpan bytes) {
    if (!common::WriteHostFile(path, bytes)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    WriteFile(path, common::AsBytes(text));
}

std::string ReadFile(const std::filesystem::path& path) {
    return std::string(common::AsText(common::ReadHostFile(path).value_or(common::Bytes())));
}

}  // namespace test
