// Any bytes as the saved settings text, read as the start-up reads it: whatever the text does, it ends, and every
// field comes back within its range.
#include <cstdlib>

#include "APP/Setting/SettingLuaReader.h"
#include "APP/Setting/SettingLuaWriter.h"
#include "fuzz/Support/Seeds.h"

namespace {

common::Bytes Seed(std::string_view text) {
    const common::ByteSpan bytes = common::AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Sys::Setting::SettingData changed;
    // One field at its maximum gives a second well-formed text that differs from the one made of
    // default settings.
    changed.mCoinChute = static_cast<decltype(changed.mCoinChute)>(Sys::Setting::kSettingRanges.mCoinChute.maximum);
    // The third text sets one name twice, so plain Lua would end with -1.5, and then loops a
    // billion times. The fourth never ends and holds 4096 more bytes each turn, so it strains both
    // running time and memory.
    fuzz::WriteSeeds(*argc, *argv,
                     {Seed(Sys::Setting::FormatSettingText({})), Seed(Sys::Setting::FormatSettingText(changed)),
                      Seed("mCoinChute = 99999\nmCoinChute = -1.5\nfor i = 1, 1e9 do end\n"),
                      Seed("local t = {} while true do t[#t + 1] = string.rep('x', 4096) end")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Sys::Setting::SettingData read = Sys::Setting::SettingScript("SettingTextFuzz").ReadParams({data, size});
// Expanded once per field of the list, pairing the value read with the range of the same name.
// Both bounds are allowed; a value outside them aborts, which the fuzzer reports as a crash.
#define SYS_SETTING_IN_RANGE(type, name, ...)                                       \
    if (const Sys::Setting::SettingRange range = Sys::Setting::kSettingRanges.name; \
        read.name < range.minimum || read.name > range.maximum) {                   \
        std::abort();                                                               \
    }
    SYS_SETTING_FIELDS(SYS_SETTING_IN_RANGE)
#undef SYS_SETTING_IN_RANGE
    return 0;
}
