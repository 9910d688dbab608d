// course_compiler DESCRIPTION_DIR OUTPUT_DIR
// Writes the race library's course tables, with a survey and a map of each region for the course's author.
#include "Vorna/Interface/rkNameTables.h"
#include "common/HostFile.h"
#include "tools/Course/LibrarySource.h"
#include "tools/Course/Survey.h"

#include <iostream>

namespace {

// Throws on failure, so a file that cannot be written ends the whole run.
void Write(const std::filesystem::path& path, const std::string& text) {
    if (!common::WriteHostFile(path, common::Bytes(text.begin(), text.end()))) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void Compile(const std::filesystem::path& source, const std::filesystem::path& output) {
    // The network is built completely before the first file is written, so a bad description
    // leaves earlier output as it was.
    const course::Network network = course::BuildNetwork(course::ReadDescription(source));
    Write(output / "survey.txt", course::WriteSurvey(network));
    // Region 0 gets no map; counting starts at 1.
    for (int region = 1; region < rk::kRegionCount; ++region) {
        Write(output / (std::string(rk::kRegionNames[region]) + ".svg"),
              course::WriteMap(network, rk::ERegion{region}));
    }
    Write(output / "rkCourseData.cpp", course::WriteLibrarySource(network));
}

}  // namespace

// Returns 2 for a wrong number of arguments and 1 when compiling fails, with the reason on the
// error stream, so that a build can tell them apart.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: course_compiler DESCRIPTION_DIR OUTPUT_DIR\n";
        return 2;
    }
    try {
        Compile(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "course_compiler: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
