// Runs a fuzz target without libFuzzer, so that every build links and exercises it: each file named on the command
// line, or found in a folder named there, then as many damaged copies of them as -runs= asks for. The damage is
// drawn from a fixed seed, so that a failure comes back on the next run.
//
//     TARGET [-runs=COUNT] PATH...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Input = std::vector<std::uint8_t>;

constexpr std::string_view kRunsOption = "-runs=";
constexpr std::size_t kMaxDamages = 8;     ///< Changes to one copy.
constexpr std::size_t kMaxInsertion = 64;  ///< Bytes that one change inserts.

Input ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<Input> ReadInputs(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& path : paths) {
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else if (std::filesystem::is_regular_file(path)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", path.c_str());
            std::exit(EXIT_FAILURE);
        }
    }
    // Folders list their files in no set order; the damage drawn for each must not depend on it.
    std::ranges::sort(files);
    std::vector<Input> inputs;
    for (const std::filesystem::path& file : files) {
        inputs.push_back(ReadFile(file));
    }
    return inputs;
}

/// Each input in a block of its own size, so that the address sanitizer sees a read beyond its end.
void Run(const Input& input) {
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[input.size()]);
    std::ranges::copy(input, copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

Input Damage(Input input, std::mt19937& random) {
    const auto below = [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound)(random); };
    const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
    for (std::size_t count = 1 + below(kMaxDamages - 1); count > 0; --count) {
        const std::size_t at = below(input.size());
        switch (below(3)) {
        case 0:  // Flips a bit.
            if (at < input.size()) {
                input[at] ^= static_cast<std::uint8_t>(1u << below(7));
            }
            break;
        case 1:  // Sets a byte, often to a bound of its range.
            if (at < input.size()) {
                constexpr std::uint8_t kBounds[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
                input[at] = below(1) == 0 ? kBounds[below(std::size(kBounds) - 1)] : byte();
            }
            break;
        case 2: {  // Inserts bytes.
            Input bytes(1 + below(kMaxInsertion - 1));
            std::ranges::generate(bytes, byte);
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
            break;
        }
        default:  // Cuts the rest off.
            input.resize(at);
            break;
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    long runs = 0;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kRunsOption)) {
            runs = std::strtol(argument.substr(kRunsOption.size()).data(), nullptr, 10);
        } else {
            paths.emplace_back(argument);
        }
    }

    std::vector<Input> inputs = ReadInputs(paths);
    const std::size_t given = inputs.size();
    Run({});
    for (const Input& input : inputs) {
        Run(input);
    }
    if (inputs.empty()) {
        inputs.emplace_back();
    }
    std::mt19937 random(1);
    for (long run = 0; run < runs; ++run) {
        Run(Damage(inputs[static_cast<std::size_t>(run) % inputs.size()], random));
    }
    std::printf("%zu inputs and %ld damaged copies ran\n", given, runs);
    return 0;
}
