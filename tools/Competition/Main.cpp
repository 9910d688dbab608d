// Copies the competition's two scripts into the tree, reads them as the game does, and paints the pictures they list.
#include <stdexcept>

#include "APP/Game/Ghost/Competition/Info/InfoFiles.h"
#include "APP/Game/Ghost/Competition/Info/TexturePaths.h"
#include "tools/Competition/Pictures.h"
#include "tools/Support/Output.h"
#include "tools/Texture/TextureWriter.h"

namespace {

namespace fs = std::filesystem;

// Indexed by title type. Each text takes one number, the convention's ID.
constexpr const char* kCaptions[kConventionTextureTypeCount] = {"GHOST CUP %d  QUALIFYING", "GHOST CUP %d  FINAL",
                                                                "GHOST CUP %d"};

// Gathers the titles of one segment into one file, in order of type. Types that are skipped leave
// no gap, so a picture's place in the file is not its type.
void WriteConvention(tools::TypeFace& face, const ConventionInfo& info, TextureSegment segment) {
    tools::TextureWriter file;
    for (int type = 0; type < info.ConventionTextureNum; ++type) {
        if (info.TextureUsedSegment[type] == segment && info.isTexture[type]) {
            // The remainder keeps the index inside the table, however many types a record lists.
            const char* caption = kCaptions[type % std::size(kCaptions)];
            file.Add(
                PaintConventionTitle(face, info.ConventionID, common::FormatMessageText(caption, {info.ConventionID})));
        }
    }
    tools::WriteOutput(GetConventionTexturePath(info.ConventionID, segment == kSegmentRace), file.Write());
}

// Appends to the file it is given, which lets the menu file collect the sizes of all colours while
// each race file gets those of one.
void AddSizes(tools::TextureWriter& file, const NamePlateInfo& info, int color, TextureSegment segment) {
    for (int size = 0; size < info.SizeMaxNum; ++size) {
        if (info.TextureUsedSegment[size] == segment && info.isSize[color][size]) {
            file.Add(tools::PaintNamePlate(info.PatternID, info.GroupID, color, size));
        }
    }
}

// A pattern with three colours gives three race files and one menu file, the latter ordered by
// colour and then by size.
void WriteNamePlate(const NamePlateInfo& info) {
    tools::TextureWriter menu;
    for (int color = 0; color < info.ColorNum; ++color) {
        tools::TextureWriter race;
        AddSizes(menu, info, color, kSegmentMenu);
        AddSizes(race, info, color, kSegmentRace);
        tools::WriteOutput(GetRaceNamePlatePath(info.PatternID, color), race.Write());
    }
    tools::WriteOutput(GetMenuNamePlatePath(info.PatternID), menu.Write());
}

void Compile(const fs::path& sources, const fs::path& tree) {
    // The scripts lie side by side in the source directory but keep their own directories in the
    // tree.
    for (const fs::path script : {ConventionInfoFile::kPath, NamePlateInfoFile::kPath}) {
        fs::create_directories(tree / script.parent_path());
        fs::copy_file(sources / script.filename(), tree / script, fs::copy_options::overwrite_existing);
    }
    // The loaders take no path, so the tree becomes the working directory before they run. Both
    // arguments may be relative, so the copying has to be finished by then.
    fs::current_path(tree);
    ConventionInfoFile conventions;
    NamePlateInfoFile plates;
    conventions.LoadConventionInfoFile();
    plates.LoadNamePlateInfoFile();
    // Stops before a picture is painted, rather than leaving a tree with scripts but no textures.
    if (conventions.GetRecords().empty() || plates.GetRecords().empty()) {
        throw std::runtime_error("a script gives no records");
    }

    tools::TypeFace face(tools::kBoldFace);
    for (const ConventionInfo& info : conventions.GetRecords()) {
        WriteConvention(face, info, kSegmentMenu);
        WriteConvention(face, info, kSegmentRace);
    }
    for (const NamePlateInfo& info : plates.GetRecords()) {
        WriteNamePlate(info);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
