// What the art tests share: the files of a test folder, and the engine records that they fill with fixed test values.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Mode {

struct FoundFiles {
    bool started = false;  ///< False when the folder cannot be searched at all.
    int handle = 0;        ///< Of the search, as the engine gave it.
    std::vector<std::string> names;
};

/// The names that a pattern such as "sim:data/TEST/QuarnTest/*.qod" matches, in the order found; at most `limit`, since
/// the tests keep fixed tables of them.
FoundFiles FindTestFiles(const std::string& pattern, std::size_t limit);

/// The folder of a pattern, with its "/": "sim:data/TEST/QuarnTest/".
std::string FolderOf(const std::string& pattern);

/// The reflection picture of the car programs, and its first index.
inline constexpr const char* kReflectionPath = "sim:data/Car/tex/CarTestReflect.qot";
inline constexpr unsigned kReflectionIndex = 0x50000000;
inline constexpr int kTestTextureBank = 16;

/// Fills the car, map and effect records with values that light a test model as the game's programs do, and sends
/// them. The car programs mirror the reflection picture.
void ApplyTestCarParam();
void ApplyTestMapParam(unsigned texture = kReflectionIndex);
void ApplyTestEffectParam();

}  // namespace Mode
