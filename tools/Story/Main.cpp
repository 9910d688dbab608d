// story_compiler SOURCE_DIR TREE_DIR
// Writes the race library's story texts from the table of episodes.
#include <iostream>

#include "Vorna/Story/rkStoryConfig.h"
#include "common/HostFile.h"
#include "tools/Story/StoryTable.h"

// A wrong argument count answers 2, a failure while compiling or writing answers 1. Both texts are
// compiled in memory before either is written, so a faulty table leaves the tree as it was.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: story_compiler SOURCE_DIR TREE_DIR\n";
        return 2;
    }
    const std::filesystem::path source = std::filesystem::path(argv[1]) / "episodes.txt";
    const std::filesystem::path tree = argv[2];
    try {
        const story::StoryTexts texts = story::CompileStory(common::AsText(common::ReadHostFile(source).value()));
        // The || stops at the first failed write: if the series text fails, the rival text is not
        // attempted.
        if (!common::WriteHostFile(tree / rk::GetStorySeriesPath(), common::AsBytes(texts.series)) ||
            !common::WriteHostFile(tree / rk::GetStoryRivalPath(), common::AsBytes(texts.rivals))) {
            throw std::runtime_error("cannot write to " + tree.string());
        }
    } catch (const std::exception& error) {
        std::cerr << source.string() << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
