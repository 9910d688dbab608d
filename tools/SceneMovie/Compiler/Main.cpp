// scene_movie_compiler SOURCE_DIR TREE_DIR: makes the camera flights that SOURCE_DIR/*.txt describe, each under
// TREE_DIR/data/NAME.MED for every one of its names.
#include <stdexcept>

#include "tools/SceneMovie/CameraFlight.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"

namespace fs = std::filesystem;

namespace {

// Turns each "flight" line of the source texts into a checked CameraFlight, then writes the movie
// made from it once for every name on the line. Fields that a line omits take the defaults of
// CameraFlight, and the film aperture and tire radius are not read from the line at all, so they
// keep theirs. Frame and car counts lose their fraction before the range checks, so 0.5 frames
// counts as 0 and is refused.
tools::CameraFlight ReadFlight(const tools::SourceLine& line) {
    const tools::CameraFlight defaults;
    tools::CameraFlight flight;
    flight.frames = static_cast<int>(line.Number("frames", defaults.frames));
    flight.radius = static_cast<float>(line.Number("radius", defaults.radius));
    flight.height = static_cast<float>(line.Number("height", defaults.height));
    flight.look = static_cast<float>(line.Number("look", defaults.look));
    flight.turns = static_cast<float>(line.Number("turns", defaults.turns));
    flight.focalLength = static_cast<float>(line.Number("focal", defaults.focalLength));
    flight.cars = static_cast<int>(line.Number("cars", defaults.cars));
    flight.spacing = static_cast<float>(line.Number("spacing", defaults.spacing));
    flight.ring = static_cast<float>(line.Number("ring", defaults.ring));
    if (flight.frames < 1) {
        line.Fail("a flight needs a frame at least");
    }
    if (flight.ring < 0.0f) {
        line.Fail("a ring's radius cannot be below 0");
    }
    if (flight.cars < 1 || flight.cars > SceneMovieFile::kCarCount) {
        line.Fail("a flight shows one to four cars");
    }
    return flight;
}

void CompileAll(const fs::path& sources, const fs::path& tree) {
    tools::SharedOutputs outputs;
    for (const fs::path& source : fs::directory_iterator(sources)) {
        // CMakeLists.txt shares the extension of the flight descriptions, so it has to be excluded
        // by name.
        if (source.extension() != ".txt" || source.filename() == "CMakeLists.txt") {
            continue;
        }
        for (const tools::SourceLine& line : tools::ReadSourceLines(source)) {
            if (line.Word(0) != "flight") {
                line.Fail("expected a flight");
            }
            const tools::CameraFlight flight = ReadFlight(line);
            // All names of one line share this key and the same flight, so their files get the
            // same content; a different line has its own place as key.
            const std::string key = line.place;
            for (const std::string& name : line.List("names")) {
                outputs.Write(tree / "data" / (name + ".MED"), key,
                              [&] { return SceneMovieFile::Write(tools::MakeCameraFlight(flight)); });
            }
        }
    }
}

}  // namespace

// RunCompiler receives the arguments and the function that does the work, so CompileAll deals only
// with the two directories.
int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, CompileAll);
}
