// The movies of the text form (docs/movies.md). Templates and constants of any file serve all of them.
//
//     MovieSources sources;
//     sources.AddDirectory("content/movies");
//     sources.Compile("COM/CMN_CREDIT00").Save(...);
//
// A mistake throws std::runtime_error with "file:line: what is wrong".
#pragma once

#include "tools/Movie/Form/Element.h"
#include "tools/Movie/Writer/MovieWriter.h"

namespace tools::movie {

class MovieSources {
public:
    using Values = std::map<std::string, std::string>;

    /// Every ".movie" file in it and below.
    void AddDirectory(const std::filesystem::path& directory);
    void AddText(const std::string& text, const std::string& file);

    std::vector<std::string> Names() const;
    /// Its texture indices follow from its place among the names.
    MovieFiles Compile(const std::string& name) const;

private:
    class Expansion;

    struct Template {
        Element head;  ///< Its words are the name and the parameters; its settings have their defaults.
        std::vector<Line> body;
    };

    std::map<std::string, Template> m_templates;
    std::map<std::string, Template> m_movies;
    Values m_constants;
};

}  // namespace tools::movie
