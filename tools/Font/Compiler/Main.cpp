// compile-fonts SOURCES TREE: renders the fonts of fonts.txt. Each holds the basic repertoire, and unless it is marked
// `basic` also every character that the repository's content and code use.

#include <future>
#include <map>
#include <set>

#include "APP/System/Font/FontTable.h"
#include "common/HostFile.h"
#include "tools/Font/TypeFace.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"

namespace {

namespace fs = std::filesystem;
using tools::CharacterRange;

// Each font owns a block of 0x100 texture indices from here on, chosen by its id: id 2 starts at
// 0x7E000200. A font must stay within 256 pages, or its indices run into the next block.
constexpr std::uint32_t kFirstTextureIndex = 0x7E000000;
constexpr std::uint32_t kPagesPerFont = 0x100;
constexpr int kMonoFaceNumber = 5;

struct Face {
    const char* path;
    int number = 0;
};

// The mono entries name the same files as the sans ones and differ only in the face number.
const std::map<std::string, Face> kFaces = {
    {"sans", {tools::kRegularFace}},
    {"sans-bold", {tools::kBoldFace}},
    {"mono", {tools::kRegularFace, kMonoFaceNumber}},
    {"mono-bold", {tools::kBoldFace, kMonoFaceNumber}},
    {"serif", {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"}},
    {"serif-bold", {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"}},
};

/// Latin, common marks, kana, and the full-width and half-width forms.
std::u16string BasicCharacters() {
    // The first range begins at the exclamation mark, so the space is not part of it. Order and
    // repeats do not matter, as WriteFont sorts the glyphs and drops duplicates.
    return CharacterRange(u'!', u'~') + CharacterRange(u'\u00A1', u'\u00FF') + CharacterRange(u'\u3001', u'\u301F') +
           CharacterRange(u'\u3041', u'\u30FF') + CharacterRange(u'\uFF01', u'\uFF9F') +
           CharacterRange(u'\uFFE0', u'\uFFE5') + u"‐–—―‘’“”•…‥※←↑→↓−∞■□▲△▶▼▽◀◆◇○◎●★☆♪";
}

std::u16string UsedCharacters(const fs::path& repository) {
    const std::u16string basic = BasicCharacters();
    // The set gives sorted characters without repeats, so the same content yields the same string,
    // which the comparison in Compile relies on.
    std::set<char16_t> used(basic.begin(), basic.end());
    for (const char* folder : {"content", "src/APP"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(repository / folder)) {
            if (const auto bytes = entry.is_regular_file() ? common::ReadHostFile(entry.path()) : std::nullopt) {
                std::string text(common::AsText(*bytes));
                // In UTF-8 every byte of a character beyond ASCII is above 0x7F, so dropping the
                // lower bytes leaves those characters whole. The printable ASCII characters are
                // already in the basic set.
                std::erase_if(text, [](unsigned char byte) { return byte <= u'\x7F'; });
                const std::u16string characters = tools::CharactersOf(text);
                used.insert(characters.begin(), characters.end());
            }
        }
    }
    return {used.begin(), used.end()};
}

void CompileFont(const tools::SourceLine& line, const std::u16string& used, const fs::path& folder) {
    const auto& names = Sys::Font::kFontNames;
    const auto name = std::ranges::find(names, line.Word(0));
    const auto face = kFaces.find(line.Word(1));
    // Both iterators are dereferenced or measured below, so Fail must not return here.
    if (name == std::end(names) || face == kFaces.end()) {
        line.Fail("no such font or face");
    }
    const int cell = static_cast<int>(line.Number("cell", 0));
    const bool isBasic = line.words.back() == "basic";
    // The position in kFontNames, not in fonts.txt, so reordering the source lines leaves the
    // texture indices alone.
    const auto id = static_cast<std::uint32_t>(name - std::begin(names));
    const tools::FontFiles files = tools::WriteFont(
        tools::TypeFace(face->second.path, face->second.number).Render(isBasic ? BasicCharacters() : used, cell),
        {.cellSize = cell, .firstTextureIndex = kFirstTextureIndex + id * kPagesPerFont});
    tools::WriteOutput(folder / (line.Word(0) + ".qot"), files.textures);
    tools::WriteOutput(folder / (line.Word(0) + ".qfh"), files.table);
}

void Compile(const fs::path& sources, const fs::path& tree) {
    const fs::path table = sources / "fonts.txt";
    const fs::path folder = tree / "data/Font";
    const std::u16string used = UsedCharacters(sources / "../..");

    // Nearly every edit leaves the characters as they were, and then nothing needs rendering.
    const fs::path record = folder / "characters.u16";
    const common::Bytes wanted(reinterpret_cast<const std::uint8_t*>(used.data()),
                               reinterpret_cast<const std::uint8_t*>(used.data() + used.size()));
    // A missing record compares unequal, so its time, which would throw, is never asked for. The
    // record must also be newer than the font list and this program itself, so that a change to
    // either renders the fonts again.
    if (common::ReadHostFile(record) == wanted &&
        fs::last_write_time(record) > std::max(fs::last_write_time(table), fs::last_write_time("/proc/self/exe"))) {
        return;
    }

    std::vector<std::future<void>> jobs;
    for (const tools::SourceLine& line : tools::ReadSourceLines(table)) {
        // The line is copied because the loop variable is gone before the job may run. The
        // characters and folder are only referenced; they are declared before the futures, whose
        // destructors wait for the jobs even when an error unwinds this function.
        jobs.push_back(std::async(std::launch::async, [&, line] { CompileFont(line, used, folder); }));
    }
    for (std::future<void>& job : jobs) {
        // Rethrows a job's exception, which skips writing the record below, so the next run does
        // not take this one for finished.
        job.get();
    }
    tools::WriteOutput(record, wanted);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
