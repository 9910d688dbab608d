#include "tools/Movie/Form/MovieSources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/Movie/Form/MovieBuilder.h"

namespace tools::movie {
namespace {

constexpr int kMaxNesting = 100;
constexpr const char* kNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
/// What the use of any template may set, as if it stood in a group.
constexpr const char* kGroupSettings[] = {"if", "alpha", "name", "blend"};

std::string FormatNumber(double value, int digits = 0) {
    char text[64];
    std::snprintf(text, sizeof(text), "%0*.10g", digits, value);
    return text;
}

/// Works a sum out, so that it is one value wherever it is put.
std::string Simplify(const std::string& value) {
    const std::optional<double> number = EvaluateConstant(value);
    return number && value.find_first_of("+-*/%") != value.npos ? FormatNumber(*number) : value;
}

}  // namespace

/// Replaces the templates, the loops and the `$` names of one movie.
class MovieSources::Expansion {
public:
    Expansion(const MovieSources& sources, const std::string& name) : m_sources(sources), m_name(name) {}

    Element Movie(const Template& movie) {
        Element use = movie.head;
        use.command = use.Setting("as", "screen");
        use.words.clear();
        use.settings.erase("as");
        use.settings.erase("frames");
        Element root{movie.head.place, "movie", {}, {{"frames", movie.head.Setting("frames", "0")}}};
        Use(use, movie.body, Scope{}, root.children);
        return root;
    }

private:
    struct Scope {
        Values values;
        std::string usedAt;                           ///< Where the movie's own lines call for this template.
        const std::vector<Line>* children = nullptr;  ///< Of that use, and the scope that they were written in.
        const Scope* caller = nullptr;
    };

    static Place PlaceOf(const Line& line, const Scope& scope) {
        return {scope.usedAt.empty() ? line.place.file : scope.usedAt + ": in " + line.place.file, line.place.line};
    }

    std::string Lookup(const std::string& name, const Scope& scope, const Place& place) const {
        for (const Values* values : {&scope.values, &m_sources.m_constants}) {
            if (values->contains(name)) {
                return values->at(name);
            }
        }
        if (name != "movie") {
            place.Fail("$" + name + " is unknown");
        }
        return m_name;
    }

    /// What stands in `${...}`: a name, or a sum with, after a colon, the number of digits to fill it up to.
    std::string Braced(const std::string& inner, const Scope& scope, const Place& place) const {
        if (inner.find_first_not_of(kNameCharacters) == inner.npos) {
            return Lookup(inner, scope, place);
        }
        const size_t colon = inner.find(':');
        const Element at{place};
        const float digits = colon != inner.npos ? at.Number(inner.substr(colon + 1)) : 0;
        return FormatNumber(at.Number(Substitute(inner.substr(0, colon), scope, place)), static_cast<int>(digits));
    }

    std::string Substitute(const std::string& text, const Scope& scope, const Place& place) const {
        std::string result;
        size_t done = 0;
        for (size_t mark = 0; (mark = text.find('$', done)) != text.npos;) {
            result += text.substr(done, mark - done);
            if (text[mark + 1] == '{') {
                const size_t end = text.find('}', mark);
                if (end == text.npos) {
                    place.Fail("a ${ does not end");
                }
                result += Braced(text.substr(mark + 2, end - mark - 2), scope, place);
                done = end + 1;
            } else {
                done = std::min(text.find_first_not_of(kNameCharacters, mark + 1), text.size());
                result += Lookup(text.substr(mark + 1, done - mark - 1), scope, place);
            }
        }
        return result + text.substr(done);
    }

    std::string ScriptOf(const Line& line, size_t skipped, const Scope& scope) const {
        const Place place = PlaceOf(line, scope);
        std::string script = LineDirective(place) + Substitute(line.text.substr(skipped), scope, place);
        for (const Line& child : line.children) {
            script += ScriptOf(child, 0, scope);
        }
        return script;
    }

    void Expand(const std::vector<Line>& lines, const Scope& scope, std::vector<Element>& out) {
        for (const Line& line : lines) {
            if (++m_niNesting > kMaxNesting) {
                line.place.Fail("a template uses itself");
            }
            Expand(line, scope, out);
            --m_niNesting;
        }
    }

    void Expand(const Line& line, const Scope& scope, std::vector<Element>& out) {
        const Place place = PlaceOf(line, scope);
        const std::string command = line.text.substr(0, line.text.find(' '));
        if (command == "script" || command == "frame") {
            out.push_back({.place = place, .command = command, .script = ScriptOf(line, command.size(), scope)});
            return;
        }
        Element element = ParseElement(place, Substitute(line.text, scope, place));
        if (command == "for" || command == "each") {
            Repeat(element, line.children, scope, out);
        } else if (command == "children") {
            InsertChildren(element, scope, out);
        } else if (MovieBuilder::Knows(element.command)) {
            Expand(line.children, scope, element.children);
            out.push_back(std::move(element));
        } else {
            Use(element, line.children, scope, out);
        }
    }

    void Repeat(const Element& loop, const std::vector<Line>& body, Scope scope, std::vector<Element>& out) {
        const std::string& name = loop.Word(0);
        std::vector<std::string> values(loop.words.begin() + 1, loop.words.end());
        if (loop.command == "for") {
            values.clear();
            for (float value = loop.Number(loop.Word(1)); value <= loop.Number(loop.Word(2)); ++value) {
                values.push_back(FormatNumber(value));
            }
        }
        for (size_t index = 0; index < values.size(); ++index) {
            scope.values[name] = values[index];
            scope.values[name + "_i"] = std::to_string(index);
            Expand(body, scope, out);
        }
    }

    void InsertChildren(const Element& element, const Scope& scope, std::vector<Element>& out) {
        if (scope.caller == nullptr) {
            element.place.Fail("children belongs in a template");
        }
        Scope outer = *scope.caller;
        for (const auto& [name, value] : element.settings) {
            outer.values[name] = Simplify(value);
        }
        m_placedChildren.insert(scope.children);
        Expand(*scope.children, outer, out);
    }

    void Use(const Element& use, const std::vector<Line>& children, const Scope& caller, std::vector<Element>& out) {
        const auto found = m_sources.m_templates.find(use.command);
        if (found == m_sources.m_templates.end()) {
            use.place.Fail("'" + use.command + "' is no element and no template");
        }
        const Element& head = found->second.head;
        if (use.words.size() + 1 != head.words.size()) {
            use.place.Fail(use.command + " takes " + std::to_string(head.words.size() - 1) + " words; see " +
                           head.place.Text());
        }

        Scope scope{head.settings, caller.usedAt.empty() ? use.place.Text() : caller.usedAt, &children, &caller};
        scope.values["id"] = std::to_string(++m_niUses);
        for (size_t index = 0; index < use.words.size(); ++index) {
            scope.values[head.words[index + 1]] = Simplify(use.words[index]);
        }
        Element group{use.place, "group"};
        for (const auto& [key, value] : use.settings) {
            if (head.settings.contains(key)) {
                scope.values[key] = Simplify(value);
            } else if (std::ranges::find(kGroupSettings, key) != std::end(kGroupSettings)) {
                group.settings[key] = value;
            } else {
                use.place.Fail(use.command + " has no setting '" + key + "'; see " + head.place.Text());
            }
        }

        Expand(found->second.body, scope, group.children);
        if (!children.empty() && !m_placedChildren.contains(&children)) {
            use.place.Fail("nothing can stand under " + use.command);
        }
        out.push_back(std::move(group));
    }

    const MovieSources& m_sources;
    std::string m_name;
    std::set<const std::vector<Line>*> m_placedChildren;
    int m_niUses = 0;
    int m_niNesting = 0;
};

void MovieSources::AddDirectory(const std::filesystem::path& directory) {
    std::set<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (entry.path().extension() == ".movie") {
            paths.insert(entry.path());
        }
    }
    for (const std::filesystem::path& path : paths) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        AddText(text.str(), path.string());
    }
}

void MovieSources::AddText(const std::string& text, const std::string& file) {
    for (const Line& line : ReadLines(text, file)) {
        const Template entry{ParseElement(line.place, line.text), line.children};
        const Element& head = entry.head;
        const auto add = [&](std::map<std::string, Template>& table, const std::string& name) {
            if (!table.emplace(name, entry).second) {
                line.place.Fail(name + " is already at " + table.at(name).head.place.Text());
            }
        };
        if (head.command == "movie" && !head.words.empty()) {
            std::ranges::for_each(head.words, [&](const std::string& name) { add(m_movies, name); });
        } else if (head.command == "define" && !MovieBuilder::Knows(head.Word(0))) {
            add(m_templates, head.Word(0));
        } else if (head.command != "const") {
            line.place.Fail("expected 'movie NAME', 'define NEW_NAME' or 'const NAME VALUE'");
        } else if (!m_constants.emplace(head.Word(0), head.Word(1)).second) {
            line.place.Fail("there is already a constant " + head.Word(0));
        }
    }
}

std::vector<std::string> MovieSources::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, movie] : m_movies) {
        names.push_back(name);
    }
    return names;
}

MovieFiles MovieSources::Compile(const std::string& name) const {
    const auto movie = m_movies.find(name);
    if (movie == m_movies.end()) {
        throw std::runtime_error("there is no movie " + name);
    }
    const auto number = static_cast<std::uint32_t>(std::distance(m_movies.begin(), movie));
    return MovieBuilder(name, m_constants).Build(Expansion(*this, name).Movie(movie->second), number);
}

}  // namespace tools::movie
