// Turns the elements of one movie into definitions, and into the script that keeps them up to date.
#pragma once

#include "tools/Movie/Form/Element.h"
#include "tools/Movie/Writer/MovieWriter.h"

namespace tools::movie {

/// What never changes is placed as it is. Anything else becomes a named clip, which the root's script sets each frame.
class MovieBuilder {
public:
    /// The constants hold the named colours.
    MovieBuilder(const std::string& name, const std::map<std::string, std::string>& constants)
        : m_writer(name), m_constants(constants) {}

    static bool Knows(const std::string& command);

    /// `root` has no templates left in it.
    MovieFiles Build(const Element& root, std::uint32_t movieNumber);

private:
    /// A sprite being filled, and the script variable that holds its clip.
    struct Holder {
        Timeline timeline;
        std::string clip;
    };

    struct Rule {
        void (MovieBuilder::*fill)(const Element&, Holder&);
        size_t mostWords;
        std::set<std::string> settings;  ///< Besides those that everything has.
        bool holdsChildren = false;
    };
    static const std::map<std::string, Rule> kRules;

    void Add(const Element& element, Holder& parent);
    void AddVisible(const Element& element, const Rule& rule, Holder& parent);
    Pose BindPose(const Element& element, const std::string& clip);
    void BindColor(const Element& element, const std::string& clip, Pose& pose);
    void Bind(const Element& element, const std::string& statement);

    void FillGroup(const Element& element, Holder& holder);
    void FillChoice(const Element& element, Holder& holder);
    void FillMask(const Element& element, Holder& holder);
    void FillBox(const Element& element, Holder& holder);
    void FillPolygon(const Element& element, Holder& holder);
    void FillArt(const Element& element, Holder& holder);
    void FillPicture(const Element& element, Holder& holder);
    void FillHeading(const Element& element, Holder& holder);
    void FillText(const Element& element, Holder& holder);
    void FillTouch(const Element& element, Holder& holder);

    Script RootScript(const Element& root) const;

    MovieWriter m_writer;
    const std::map<std::string, std::string>& m_constants;
    std::map<std::string, Character> m_arts;  ///< By kind and size.
    std::set<std::string> m_names;
    int m_niClips = 0;

    // The root's script, in the order in which it runs: the first three once, the others in every frame.
    std::string m_defaults;
    std::string m_clips;
    std::string m_setup;
    std::string m_frame;
    std::string m_bindings;
};

}  // namespace tools::movie
