/*
 * Reads the text form of an actor line by line into an ActorDescription. Parse cuts off the
 * comment, looks the first word up in a table of member functions and calls the one found, which
 * takes its values from the rest of the line in m_words. Statements that describe details act on
 * the newest node, material, target or channel, so their order in the text carries the nesting.
 * Mistakes go through Require, which adds the line number and throws.
 */
#include "tools/Motion/MotionSource.h"

#include <algorithm>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace tools {

namespace {

using namespace Sys::MotionProperty;
using Sys::Interpolation;

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

/// A run of properties: `name.c` for each component letter, or plain `name` when there are none.
struct PropertyRow {
    std::string_view motion;
    std::string_view name;
    std::string_view components;
    // The number of the first component; the others follow it in the order of their letters.
    std::uint32_t first;
};

// The mapping's offset and repeat share one run of four numbers, so repeat starts two further on:
// repeat.v is kOffsetRepeat + 3.
constexpr PropertyRow kPropertyRows[] = {
    {"transform", "translation", "xyz", kTranslation},
    {"transform", "rotation", "xyz", kRotationDegrees},
    {"transform", "scale", "xyz", kScale},
    {"material", "scalar0", "", kScalar0},
    {"material", "scalar2", "", kScalar2},
    {"material", "scalar3", "", kScalar3},
    {"material", "color0", "rgb", kColor0},
    {"material", "color1", "rgb", kColor1},
    {"material", "color2", "rgb", kColor2},
    {"material", "color3", "rgb", kColor3},
    {"material", "color4", "rgb", kColor4},
    {"mapping", "offset", "uv", kOffsetRepeat},
    {"mapping", "repeat", "uv", kOffsetRepeat + 2},
};

template <class Value>
using Named = std::pair<std::string_view, Value>;

constexpr Named<Interpolation> kKinds[] = {
    {"step", Interpolation::Step},
    {"linear", Interpolation::Linear},
    {"bezier", Interpolation::Bezier},
    {"hermite", Interpolation::Hermite},
    {"split-bezier", Interpolation::SplitBezier},
    {"split-hermite", Interpolation::SplitHermite},
};

constexpr Named<std::optional<MotionDescription> ActorDescription::*> kMotions[] = {
    {"transform", &ActorDescription::transformMotion},
    {"material", &ActorDescription::materialMotion},
    {"mapping", &ActorDescription::mappingMotion},
};

class Parser {
public:
    ActorDescription Parse(const std::string& text) {
        using Statement = void (Parser::*)();
        static constexpr Named<Statement> kStatements[] = {
            {"node", &Parser::Node},         {"translation", &Parser::Translation},
            {"rotation", &Parser::Rotation}, {"scale", &Parser::Scale},
            {"material", &Parser::Material}, {"scalars", &Parser::Scalars},
            {"color", &Parser::Color},       {"mappings", &Parser::Mappings},
            {"mapping", &Parser::Mapping},   {"palette", &Parser::Palette},
            {"motion", &Parser::Motion},     {"target", &Parser::Target},
            {"channel", &Parser::Channel},   {"key", &Parser::Key},
        };
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            ++m_lineNumber;
            // Without a # find gives npos and the whole line stays. The new stream also drops the
            // end state and number base left by the line before.
            m_words = std::istringstream(line.substr(0, line.find('#')));
            if (HasMore()) {
                (this->*Choose(kStatements, Next<std::string>()))();
                // A handler takes only the values it knows, so leftovers show here.
                Require(!HasMore(), "too many values");
            }
        }
        return std::move(m_actor);
    }

private:
    void Require(bool condition, const std::string& complaint) const {
        if (!condition) {
            throw std::runtime_error("line " + std::to_string(m_lineNumber) + ": " + complaint);
        }
    }

    // Blanks are skipped first, so that a line ending in them counts as finished.
    bool HasMore() { return !(m_words >> std::ws).eof(); }

    template <class Value>
    Value Next() {
        Value value{};
        Require(!(m_words >> value).fail(), "a value is missing or malformed");
        return value;
    }

    /// Decimal, or hexadecimal with 0x.
    std::int32_t NextIndex() {
        m_words.unsetf(std::ios::basefield);
        // Read with 64 bits so that an index of 0x80000000 or more is not refused; the cast keeps
        // the low 32 bits, which turns that one into -2147483648.
        return static_cast<std::int32_t>(Next<std::int64_t>());
    }

    // Braces evaluate from left to right, which keeps the values in the order of the text; the
    // arguments of a plain call could be read in another order.
    qoVector3 NextVector() { return {Next<float>(), Next<float>(), Next<float>()}; }
    std::array<float, 4> NextFour() { return {Next<float>(), Next<float>(), Next<float>(), Next<float>()}; }

    template <class Value, std::size_t Count>
    Value Choose(const Named<Value> (&choices)[Count], const std::string& word) const {
        const auto found = std::ranges::find(choices, word, &Named<Value>::first);
        Require(found != std::end(choices), "unknown word " + word);
        return found->second;
    }

    template <class Entry>
    Entry& Last(std::vector<Entry>& entries, const std::string& statement) const {
        // With no entry to belong to, the complaint names the statement that has to come first.
        Require(!entries.empty(), "this belongs below a " + statement);
        return entries.back();
    }

    Sys::NodeState& LastNode() { return Last(m_actor.nodes, "node").state; }
    Sys::MotionMaterial& LastMaterial() { return Last(m_actor.materials, "material"); }
    GroupDescription& LastTarget() { return Last(Groups(), "target"); }

    std::vector<GroupDescription>& Groups() {
        Require(m_pMotion != nullptr, "this belongs below a motion");
        return m_pMotion->groups;
    }

    void Node() {
        const std::int32_t parent = NextIndex();
        // Counted before the new node is added, so a node cannot be its own parent and the first
        // one must be a root.
        Require(parent < std::ssize(m_actor.nodes), "a parent must come before its children");
        m_actor.nodes.emplace_back().parent = parent;
    }
    void Translation() { LastNode().translation = NextVector(); }
    // The node state is stored in radians, while the keys of a rotation channel stay in degrees as
    // written.
    void Rotation() { LastNode().rotation = NextVector() * kRadiansPerDegree; }
    void Scale() { LastNode().scale = NextVector(); }

    void Material() { m_actor.materials.emplace_back().program = NextIndex(); }
    void Scalars() { LastMaterial().scalars = NextFour(); }

    void Color() {
        const auto number = Next<std::size_t>();
        Require(number < LastMaterial().colors.size(), "no such colour");
        const auto [r, g, b] = NextVector();
        LastMaterial().colors[number] = {r, g, b};
    }

    void Mappings() {
        // Fills all slots: numbers that are not given become -1, and any beyond the last slot are
        // left for Parse to refuse.
        for (std::int32_t& mapping : LastMaterial().mappings) {
            mapping = HasMore() ? NextIndex() : -1;
        }
    }

    void Mapping() { m_actor.mappings.emplace_back().state.offsetRepeat = NextFour(); }

    void Palette() {
        while (HasMore()) {
            m_actor.palette.push_back(Next<std::uint32_t>());
        }
    }

    void Motion() {
        m_motionName = Next<std::string>();
        std::optional<MotionDescription>& motion = m_actor.*Choose(kMotions, m_motionName);
        Require(!motion, "there is such a motion already");
        motion = {Next<float>(), Next<float>(), Next<float>(), {}};
        // The pointer stays good because the motion lives in m_actor itself, and the check above
        // keeps it from being replaced.
        m_pMotion = &*motion;
    }

    /// The game would pass over a group without a target, and so hide the mistake.
    void Target() {
        std::vector<GroupDescription>& groups = Groups();
        // Counts what has been read so far; m_motionName decides which of the three applies.
        const Named<std::size_t> targetCounts[] = {
            {"transform", m_actor.nodes.size()},
            {"material", m_actor.materials.size()},
            {"mapping", m_actor.mappings.size()},
        };
        const auto target = Next<std::uint32_t>();
        Require(target < Choose(targetCounts, m_motionName), "a target must come before its motion");
        groups.emplace_back().target = target;
    }

    void Channel() {
        ChannelDescription& channel = LastTarget().channels.emplace_back();
        channel.property = PropertyOf(Next<std::string>());
        channel.kind = Choose(kKinds, Next<std::string>());
    }

    void Key() {
        ChannelDescription& channel = Last(LastTarget().channels, "channel");
        const std::size_t keySize = floatsPerMotionKey(channel.kind);
        const auto time = Next<float>();
        // Keys lie flat, keySize floats each with the time first, so the last time stands keySize
        // from the end. The linear keys 0 1 and 10 2 give place 4 - 2 = 2, which holds 10.
        Require(channel.keys.empty() || time > channel.keys[channel.keys.size() - keySize], "times must increase");
        channel.keys.push_back(time);
        for (std::size_t count = 1; count < keySize; ++count) {
            channel.keys.push_back(Next<float>());
        }
    }

    std::uint32_t PropertyOf(const std::string& word) const {
        const std::size_t dot = word.find('.');
        const std::string component = dot != std::string::npos ? word.substr(dot + 1) : "";
        const auto row = std::ranges::find_if(kPropertyRows, [&](const PropertyRow& candidate) {
            // The length is checked because find also matches an empty or longer text: without it,
            // rotation alone would pass as rotation.x.
            return candidate.motion == m_motionName && candidate.name == word.substr(0, dot) &&
                   component.size() == (candidate.components.empty() ? 0 : 1) &&
                   candidate.components.find(component) != std::string_view::npos;
        });
        Require(row != std::end(kPropertyRows), "a " + m_motionName + " motion has no property " + word);
        // For rotation.y the letter is at place 1 of xyz, which gives kRotationDegrees + 1; a
        // plain name finds the empty text at place 0.
        return row->first + static_cast<std::uint32_t>(row->components.find(component));
    }

    ActorDescription m_actor;
    MotionDescription* m_pMotion = nullptr;
    std::string m_motionName;
    std::istringstream m_words;  ///< The rest of the current line.
    int m_lineNumber = 0;
};

}  // namespace

// A parser keeps its state and gives its actor away, so each text gets a new one.
ActorDescription ParseMotionSource(const std::string& text) {
    return Parser().Parse(text);
}

}  // namespace tools
