/*
 * Turns a tree of elements into a movie. Each visible element passes its rule's checks, gets a
 * pose, fills a timeline of its own and is then placed on its parent's, either as a sprite or, if
 * nothing can change it, as a bare instance. Constants are worked into the pose, while live
 * expressions become script. That script gathers in shared strings during the walk and is joined
 * only afterwards, so the walk has to be complete first. The shape helpers cut away transparent
 * parts without changing the area that a shape covers.
 */
#include "tools/Movie/Form/MovieBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "tools/Movie/Form/Art.h"

namespace tools::movie {
namespace {

using ostrel::Rectangle;

constexpr size_t kAnyNumber = SIZE_MAX;
constexpr float kPercent = 100;
/// The size of the font that draws a text of up to so many pixels, scaled where the two differ.
const std::map<float, float> kFontSizes = {{16, 16}, {20, 20}, {95, 28}, {INFINITY, 96}};
/// From a field's top to the middle of its capitals, in font sizes.
constexpr float kTextMiddle = 0.63F;
constexpr float kFieldWidth = 4096;

const std::set<std::string> kCommonSettings = {"if",     "name",   "color", "alpha", "scale",
                                               "xscale", "yscale", "turn",  "blend"};

// The first quote after the opening one must be the last character, so "a" + "b" is not taken for
// one string, and neither is a text with an escaped quote inside.
bool IsString(const std::string& word) {
    return word.size() >= 2 && word.front() == '"' && word.find('"', 1) == word.size() - 1;
}

/// Whether the value is worked out while the movie plays.
bool IsLive(const std::string& value) {
    // A bracket marks an expression: (x + 1) is live, (2 * 3) is worked out at once, and a bare x
    // is not live, so it fails where a number is needed.
    return !IsString(value) && value.find('(') != value.npos && !EvaluateConstant(value);
}

std::string Unquote(const Element& element, const std::string& word) {
    if (!IsString(word)) {
        element.place.Fail(word + " is neither a \"text\" nor an (expression)");
    }
    std::string text = word.substr(1, word.size() - 2);
    for (size_t at = 0; (at = text.find("\\n", at)) != text.npos;) {
        text.replace(at, 2, "\n");
    }
    return text;
}

/// Words 2 and 3 are its size. Its origin is its top left corner, or with `centred` its middle.
Rectangle AreaOf(const Element& element) {
    const float width = element.Number(element.Word(2));
    const float height = element.Number(element.Word(3));
    const float shift = element.Number(element.Setting("centred", "0")) / 2;
    // With a width of 100, centred=1 gives a shift of 0.5 and an area from -50 to 50; without it
    // the area runs from 0 to 100.
    return {-width * shift, -height * shift, width * (1 - shift), height * (1 - shift)};
}

/// How much of a text's width lies to the left of its origin.
float LeftShare(const Element& element) {
    static const std::map<std::string, float> kShares = {{"left", 0}, {"centre", 0.5F}, {"right", 1}};
    const std::string align = element.Setting("align", "left");
    if (!kShares.contains(align)) {
        element.place.Fail("align is left, centre or right");
    }
    return kShares.at(align);
}

ostrel::BlendMode BlendOf(const Element& element) {
    // The position in the list is cast to the mode, so the names must stand in the order of the
    // enumeration.
    const auto found = std::ranges::find(ostrel::kBlendModeNames, element.Setting("blend"));
    if (found == ostrel::kBlendModeNames.end()) {
        element.place.Fail("there is no such blend mode");
    }
    return static_cast<ostrel::BlendMode>(found - ostrel::kBlendModeNames.begin());
}

/// The pieces of a shape as the picture lays them out, and as much of each as shows anything: a clear margin would cost
/// a blend of every pixel it covers.
struct Pieces {
    std::vector<Graphic> whole;
    std::vector<Graphic> shown;
};

void AddPiece(Pieces& pieces, const Image& picture, std::uint32_t image, const Rectangle& area,
              const Rectangle& texture) {
    pieces.whole.push_back({QuadOf(area, texture), image});
    if (const auto shown = ShownPart(picture, area, texture)) {
        pieces.shown.push_back({QuadOf(shown->first, shown->second), image});
    }
}

/// What the player takes a shape to cover, for its size that a script reads and for where a touch lands on it: the
/// quad of a shape of one graphic, the bounds of any other.
Rectangle CoveredArea(const std::vector<Graphic>& graphics, const Rectangle& bounds) {
    // Corners 0 and 2 are opposite ones. They are put in order below because a negative width or
    // height would swap the edges, and areas are compared for equality.
    const auto [left, top, right, bottom] = graphics.size() == 1
                                                ? Rectangle{graphics.front().quad[0].x, graphics.front().quad[0].y,
                                                            graphics.front().quad[2].x, graphics.front().quad[2].y}
                                                : bounds;
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

/// The shown pieces where the shape still covers what the whole ones do. A single shown piece inside bounds that the
/// whole shape covers is drawn as two halves, so that the shape keeps its bounds; otherwise the whole pieces stay.
std::vector<Graphic> KeepingTheArea(Pieces pieces, const Rectangle& bounds) {
    const Rectangle area = CoveredArea(pieces.whole, bounds);
    // This also holds when nothing is shown and the whole shape covers its bounds, and the result
    // is then a shape without graphics.
    if (CoveredArea(pieces.shown, bounds) == area) {
        return std::move(pieces.shown);
    }
    // The halves work because a shape of two graphics is measured by its bounds instead of its
    // quad. They are of no use if the whole shape did not cover those bounds to begin with.
    if (pieces.shown.size() != 1 || CoveredArea({}, bounds) != area) {
        return std::move(pieces.whole);
    }
    // The halves meet at a whole pixel where there is one between the edges, and sample the picture as the piece does.
    const ostrel::Quad& quad = pieces.shown.front().quad;
    const Rectangle box{quad[0].x, quad[0].y, quad[2].x, quad[2].y};
    const Rectangle texture{quad[0].u, quad[0].v, quad[2].u, quad[2].v};
    const bool across = std::abs(box.width()) >= std::abs(box.height());
    const float from = across ? box.xmin : box.ymin;
    const float to = across ? box.xmax : box.ymax;
    // Edges at 2 and 7 meet at 5, which is a share of 0.6 of the texture as well. Edges at 0.25
    // and 0.75 would round to 1, outside the piece, so they fall back to 0.5.
    float middle = std::round((from + to) / 2);
    if (!(std::min(from, to) < middle && middle < std::max(from, to))) {
        middle = (from + to) / 2;
    }
    const float share = (middle - from) / (to - from);
    const std::uint32_t image = std::get<std::uint32_t>(pieces.shown.front().fill);
    if (across) {
        const float u = std::lerp(texture.xmin, texture.xmax, share);
        return {{QuadOf({box.xmin, box.ymin, middle, box.ymax}, {texture.xmin, texture.ymin, u, texture.ymax}), image},
                {QuadOf({middle, box.ymin, box.xmax, box.ymax}, {u, texture.ymin, texture.xmax, texture.ymax}), image}};
    }
    const float v = std::lerp(texture.ymin, texture.ymax, share);
    return {{QuadOf({box.xmin, box.ymin, box.xmax, middle}, {texture.xmin, texture.ymin, texture.xmax, v}), image},
            {QuadOf({box.xmin, middle, box.xmax, box.ymax}, {texture.xmin, v, texture.xmax, texture.ymax}), image}};
}

/// An art without a border is cut into a grid of cells of at least so many pixels, and at most so many a side,
constexpr float kLeastCellPixels = 16;
constexpr int kMostCells = 16;

/// and the cells that show only transparent texels are left out, such as the inside of a ring or the corners of a disc:
/// each would cost a blend of every pixel it covers. A run of cells along a row is one quad, and rows with the same
/// runs share theirs, so that a picture with nothing to leave out stays one quad.
Pieces Cells(const Art& art, std::uint32_t image, const Rectangle& area, const Rectangle& texture) {
    const auto count = [](float pixels) {
        // 100 pixels make 6 cells, 10 make 1, and 400 would make 25 but are held to 16.
        return std::clamp(static_cast<int>(std::abs(pixels) / kLeastCellPixels), 1, kMostCells);
    };
    const int columns = count(area.width());
    const int rows = count(area.height());
    // Neighbouring cells compute their common edge from the same step, so they meet without a gap
    // or an overlap.
    const auto at = [](float from, float to, int step, int steps) {
        return std::lerp(from, to, static_cast<float>(step) / static_cast<float>(steps));
    };
    // The runs of each row, as [first, last) column pairs.
    using Runs = std::vector<std::pair<int, int>>;
    std::vector<Runs> runs(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const float v0 = at(texture.ymin, texture.ymax, row, rows);
        const float v1 = at(texture.ymin, texture.ymax, row + 1, rows);
        for (int column = 0; column < columns; ++column) {
            const float u0 = at(texture.xmin, texture.xmax, column, columns);
            const float u1 = at(texture.xmin, texture.xmax, column + 1, columns);
            if (IsClearBetween(art.image, u0, v0, u1, v1)) {
                continue;
            }
            Runs& row_runs = runs[static_cast<size_t>(row)];
            // A run grows while its end is the current column. If only columns 2 and 3 of 6 are
            // clear, the row becomes [0, 2) and [4, 6).
            if (!row_runs.empty() && row_runs.back().second == column) {
                row_runs.back().second = column + 1;
            } else {
                row_runs.emplace_back(column, column + 1);
            }
        }
    }
    Pieces pieces;
    for (int first = 0; first < rows;) {
        int last = first + 1;
        // Rows are merged only when their runs match exactly, so that each run can become one
        // rectangle over all of them. Rows without runs merge too, and add no piece.
        while (last < rows && runs[static_cast<size_t>(last)] == runs[static_cast<size_t>(first)]) {
            ++last;
        }
        for (const auto& [from, to] : runs[static_cast<size_t>(first)]) {
            AddPiece(pieces, art.image, image,
                     {at(area.xmin, area.xmax, from, columns), at(area.ymin, area.ymax, first, rows),
                      at(area.xmin, area.xmax, to, columns), at(area.ymin, area.ymax, last, rows)},
                     {at(texture.xmin, texture.xmax, from, columns), at(texture.ymin, texture.ymax, first, rows),
                      at(texture.xmin, texture.xmax, to, columns), at(texture.ymin, texture.ymax, last, rows)});
        }
        first = last;
    }
    return pieces;
}

/// Samples stay half a texel inside, so that the opposite edge does not bleed in. A piece of a bordered art that shows
/// only transparent texels is left out, such as the inside of a rim, which would cost a blend of every pixel it covers.
Pieces Stretch(const Art& art, std::uint32_t image, const Rectangle& area) {
    const auto size = static_cast<float>(art.image.Width());
    const float inset = 0.5F / size;
    if (art.border == 0) {
        return Cells(art, image, area, {inset, inset, 1 - inset, 1 - inset});
    }
    // On an area of 40 by 10, a border of 12 shrinks to 5: the top and bottom strips then meet in
    // the middle instead of crossing over.
    const float border = std::min({static_cast<float>(art.border), area.width() / 2, area.height() / 2});
    const float xs[] = {area.xmin, area.xmin + border, area.xmax - border, area.xmax};
    const float ys[] = {area.ymin, area.ymin + border, area.ymax - border, area.ymax};
    const float share = static_cast<float>(art.border) / size;
    // The texture is always cut at the art's full border, even where the drawn one shrank. For a
    // size of 32 and a border of 12 the cuts are at 0.375 and 0.625.
    const float uvs[] = {inset, share, 1 - share, 1 - inset};
    Pieces pieces;
    for (size_t row = 0; row + 1 < std::size(ys); ++row) {
        for (size_t column = 0; column + 1 < std::size(xs); ++column) {
            if (IsClearBetween(art.image, uvs[column], uvs[row], uvs[column + 1], uvs[row + 1])) {
                continue;
            }
            AddPiece(pieces, art.image, image, {xs[column], ys[row], xs[column + 1], ys[row + 1]},
                     {uvs[column], uvs[row], uvs[column + 1], uvs[row + 1]});
        }
    }
    return pieces;
}

Art ArtOf(const Element& element, const std::string& kind) {
    std::optional<Art> art = PaintArt(kind);
    if (!art) {
        element.place.Fail("there is no art '" + kind + "'");
    }
    return std::move(*art);
}

}  // namespace

// For each visible command: the method that fills its timeline, the most words it takes, the
// settings it has besides the common ones, and whether it may hold children. Too few words are
// noticed only when the method asks for the missing one. A method of a command without children
// must add exactly one instance, because AddVisible may lift that one out.
const std::map<std::string, MovieBuilder::Rule> MovieBuilder::kRules = {
    {"group", {&MovieBuilder::FillGroup, 2, {}, true}},
    {"choose", {&MovieBuilder::FillChoice, 2, {"by", "from"}, true}},
    {"mask", {&MovieBuilder::FillMask, 4, {"centred"}, true}},
    {"box", {&MovieBuilder::FillBox, 4, {"centred"}}},
    {"quad", {&MovieBuilder::FillPolygon, 8, {}}},
    {"art", {&MovieBuilder::FillArt, 5, {"centred"}}},
    {"picture", {&MovieBuilder::FillPicture, 5, {"centred", "art", "flip"}}},
    {"heading", {&MovieBuilder::FillHeading, 3, {"size", "align"}}},
    {"text", {&MovieBuilder::FillText, kAnyNumber, {"size", "align", "by", "from", "font"}}},
    {"touch", {&MovieBuilder::FillTouch, 4, {"centred", "press", "release"}}},
};

bool MovieBuilder::Knows(const std::string& command) {
    return kRules.contains(command) || command == "var" || command == "script" || command == "frame";
}

MovieFiles MovieBuilder::Build(const Element& root, std::uint32_t movieNumber) {
    Holder holder{.clip = "this"};
    FillGroup(root, holder);
    Timeline& timeline = holder.timeline.Run(RootScript(root));

    // A loader hides a movie that rests on its last frame, so one without a length waits on the first of two.
    const auto frames = static_cast<size_t>(root.Number(root.Setting("frames")));
    if (frames == 0) {
        timeline.Run({"stop();"});
    }
    do {
        timeline.NextFrame();
    } while (timeline.Frames().size() < frames);
    return m_writer.Write(timeline.Run({"stop();"}), movieNumber);
}

Script MovieBuilder::RootScript(const Element& root) const {
    const std::string here = LineDirective(root.place);
    // Frame scripts precede the bindings, so that these show the values of the same frame. The
    // handler is also called once directly, so that bound properties are set without waiting for
    // the next frame.
    const std::string main =
        m_setup + here + "this.onEnterFrame = function () {" + m_frame + m_bindings + here + "}; this.onEnterFrame();";
    // Names that are still undefined by now start as 0, so that expressions have a number to work
    // with. The defaults come earlier in the text, so a value from `var` wins, and one that was
    // set from outside wins over both.
    std::string zeros = here;
    for (const std::string& name : FindFreeNames({m_clips + main})) {
        zeros += "if (" + name + " === undefined) " + name + " = 0;";
    }
    return {.text = m_defaults + m_clips + zeros + main, .assignsGlobals = true};
}

void MovieBuilder::Add(const Element& element, Holder& parent) {
    if (kRules.contains(element.command)) {
        AddVisible(element, kRules.at(element.command), parent);
    } else if (element.command != "var") {
        (element.command == "script" ? m_setup : m_frame) += element.script;
    } else if (!element.words.empty() || !element.children.empty()) {
        element.place.Fail("var takes name=value");
    } else {
        // The settings are a sorted map, so the defaults of one line are emitted in order of name,
        // not as written. One that reads another is better placed on a later line.
        for (const auto& [name, value] : element.settings) {
            m_defaults +=
                LineDirective(element.place) + "if (" + name + " === undefined) " + name + " = " + value + ";";
        }
    }
}

void MovieBuilder::AddVisible(const Element& element, const Rule& rule, Holder& parent) {
    if (element.words.size() > rule.mostWords || (!rule.holdsChildren && !element.children.empty())) {
        element.place.Fail("that is more than " + element.command + " takes");
    }
    for (const auto& [key, value] : element.settings) {
        if (!kCommonSettings.contains(key) && !rule.settings.contains(key)) {
            element.place.Fail(element.command + " has no setting '" + key + "'");
        }
    }
    const std::string condition = element.Setting("if", "1");
    // A condition that is constantly 0 drops the element with all its children, before it takes a
    // name or leaves any script.
    if (!IsLive(condition) && element.Number(condition) == 0) {
        return;
    }
    // A group with neither words nor settings needs no clip: its children go straight onto the
    // parent's timeline.
    if (element.command == "group" && element.words.empty() && element.settings.empty()) {
        return FillGroup(element, parent);
    }

    Holder holder{.clip = element.Setting("name", "clip" + std::to_string(++m_niClips))};
    // Clips become script variables of one shared scope, so a name must be unique in the whole
    // movie and not just among siblings.
    if (!m_names.insert(holder.clip).second) {
        element.place.Fail("there is already a clip " + holder.clip);
    }
    // The lengths of the script strings are noted before and after the element's own declaration,
    // to tell later whether it or its children added anything.
    const size_t clipsBefore = m_clips.size();
    m_clips += LineDirective(element.place) + "var " + holder.clip + " = " + parent.clip + "." + holder.clip + ";";
    const size_t scriptBefore = m_setup.size() + m_bindings.size();

    // What is hidden is not kept up to date.
    if (IsLive(condition)) {
        // The single equals sign is meant: it sets the visibility and tests it in one go. The
        // block stays open while the pose and the children add their bindings, and is closed after
        // the fill under the same condition.
        Bind(element, "if (" + holder.clip + "._visible = " + condition + ") {");
    }
    const Pose pose = BindPose(element, holder.clip);
    const size_t clipsWithOwn = m_clips.size();
    (this->*rule.fill)(element, holder);
    if (IsLive(condition)) {
        m_bindings += "}";
    }

    // Still means that no script, binding or further clip came from the element or its children,
    // and that it has no name by which a script could reach it.
    const bool isStill = m_setup.size() + m_bindings.size() == scriptBefore && m_clips.size() == clipsWithOwn &&
                         !element.settings.contains("name");
    if (isStill) {
        // Cutting the tail removes exactly this element's declaration, as nothing was added behind
        // it.
        m_clips.resize(clipsBefore);
    }
    if (isStill && !rule.holdsChildren && !element.settings.contains("blend")) {
        // The only instance takes the sprite's place. Its own matrix, such as the scale of a text,
        // applies first and the element's pose after it. The tint can simply be replaced, since
        // the fill methods leave it at its default.
        Instance only = holder.timeline.StageAt(0).front().instance;
        only.pose = {pose.matrix * only.pose.matrix, pose.tint};
        parent.timeline.Add(only);
    } else {
        parent.timeline.Add({m_writer.Sprite(holder.timeline), pose, holder.clip, BlendOf(element)});
    }
}

void MovieBuilder::Bind(const Element& element, const std::string& statement) {
    m_bindings += LineDirective(element.place) + statement;
}

Pose MovieBuilder::BindPose(const Element& element, const std::string& clip) {
    // A constant goes into the pose. A live value is bound in script instead, and the pose gets
    // the neutral value given, such as 100 for a scale in percent.
    const auto property = [&](const std::string& name, const std::string& value, float whenLive) {
        if (!IsLive(value)) {
            return element.Number(value);
        }
        Bind(element, clip + "." + name + " = " + value + ";");
        return whenLive;
    };
    // The first two words are the position. A group may leave them out and then stays at the
    // origin, but a text may not and fails in Word.
    const bool isPlaced = !element.words.empty() || element.command == "text";
    const std::string scale = element.Setting("scale", "100");
    const float x = property("_x", isPlaced ? element.Word(0) : "0", 0);
    const float y = property("_y", isPlaced ? element.Word(1) : "0", 0);
    const float angle = property("_rotation", element.Setting("turn", "0"), 0) * std::numbers::pi_v<float> / 180;
    const float scaleX = property("_xscale", element.Setting("xscale", scale), kPercent) / kPercent;
    const float scaleY = property("_yscale", element.Setting("yscale", scale), kPercent) / kPercent;
    const float alpha = property("_alpha", element.Setting("alpha", "100"), kPercent) / kPercent;

    // The turn is applied after the scales: turn=90 at full scale gives 0, 1, -1, 0, so a point to
    // the right of the origin moves to below it, as y grows downwards.
    Pose pose{{scaleX * std::cos(angle), scaleX * std::sin(angle), -scaleY * std::sin(angle), scaleY * std::cos(angle),
               x, y}};
    pose.tint.multipliers.alpha = static_cast<ostrel::si16>(alpha * ostrel::ColorTransform::kOne);
    BindColor(element, clip, pose);
    return pose;
}

void MovieBuilder::BindColor(const Element& element, const std::string& clip, Pose& pose) {
    const std::string color = element.Setting("color");
    if (IsLive(color)) {
        // Paints only when the clip's present colour differs, not on every frame.
        Bind(element, "if (" + clip + ".rgb !== " + color + ") paint(" + clip + ", " + color + ");");
    } else if (!color.empty()) {
        // A name from the constants is replaced by its text; anything else must be a number.
        // Hexadecimal works because strtod reads it: 0xFF8000 splits into 255, 128 and 0. As art
        // is white, multiplying by these gives the colour itself.
        const auto rgb = static_cast<int>(element.Number(m_constants.contains(color) ? m_constants.at(color) : color));
        pose.tint.multipliers.red = static_cast<uint8_t>(rgb >> 16);
        pose.tint.multipliers.green = static_cast<uint8_t>(rgb >> 8);
        pose.tint.multipliers.blue = static_cast<uint8_t>(rgb);
    }
}

void MovieBuilder::FillGroup(const Element& element, Holder& holder) {
    for (const Element& child : element.children) {
        Add(child, holder);
    }
}

void MovieBuilder::FillChoice(const Element& element, Holder& holder) {
    if (!IsLive(element.Setting("by"))) {
        element.place.Fail("choose needs by=(expression)");
    }
    auto value = static_cast<int>(element.Number(element.Setting("from", "0")));
    for (const Element& child : element.children) {
        // With from=1, three children get (x == 1), (x == 2) and (x == 3). The wrapping group has
        // a setting, so it is not dissolved into its parent, and its condition hides the child and
        // skips its bindings.
        const std::string condition = "(" + element.Setting("by") + " == " + std::to_string(value++) + ")";
        Add({.place = child.place, .command = "group", .settings = {{"if", condition}}, .children = {child}}, holder);
    }
}

void MovieBuilder::FillMask(const Element& element, Holder& holder) {
    constexpr Slot kAllSlots = ostrel::kDepthOffset - 1;
    // The mask goes in ahead of the children, and its reach spans all slots, so that whatever is
    // added after it in this clip is cut to its area.
    holder.timeline.Add({.character = m_writer.Box(AreaOf(element), kWhite), .masksUpTo = kAllSlots});
    FillGroup(element, holder);
}

void MovieBuilder::FillBox(const Element& element, Holder& holder) {
    holder.timeline.Add({m_writer.Box(AreaOf(element), kWhite)});
}

void MovieBuilder::FillPolygon(const Element& element, Holder& holder) {
    ostrel::Quad quad{};
    for (size_t corner = 1; corner < quad.size(); ++corner) {
        // The pose already moves the clip to the first corner, so the others are stored relative
        // to it: corners at (10, 10) and (30, 10) become (0, 0) and (20, 0).
        quad[corner].x = element.Number(element.Word(2 * corner)) - element.Number(element.Word(0));
        quad[corner].y = element.Number(element.Word(2 * corner + 1)) - element.Number(element.Word(1));
    }
    holder.timeline.Add({m_writer.Shape({{quad, kWhite}})});
}

void MovieBuilder::FillArt(const Element& element, Holder& holder) {
    const std::string& kind = element.Word(4);
    // Elements with the same art, size and centring share one shape. The key holds the words as
    // written, so 100 and 100.0 make two shapes, though both still use one image.
    const std::string key = kind + " " + element.Word(2) + " " + element.Word(3) + " " + element.Setting("centred");
    if (!m_arts.contains(key)) {
        const Art art = ArtOf(element, kind);
        const std::optional<std::uint32_t> known = m_writer.FindImage(kind);
        const Rectangle area = AreaOf(element);
        m_arts[key] = m_writer.Shape(
            KeepingTheArea(Stretch(art, known ? *known : m_writer.AddImage(kind, art.image), area), area), area);
    }
    holder.timeline.Add({m_arts.at(key)});
}

void MovieBuilder::FillPicture(const Element& element, Holder& holder) {
    const std::string& name = element.Word(4);
    const std::optional<std::uint32_t> known = m_writer.FindImage(name);
    // The art counts only the first time a name is seen; later pictures of that name reuse the
    // image. The quad is not trimmed, because the default art is clear all over and trimming would
    // leave no graphic to hold the image.
    const std::uint32_t image =
        known ? *known : m_writer.AddImage(name, ArtOf(element, element.Setting("art", "none")).image);
    // flip=1 runs the texture from 1 down to 0, which turns the picture upside down.
    const float top = element.Number(element.Setting("flip", "0"));
    holder.timeline.Add({m_writer.Shape({{QuadOf(AreaOf(element), {0, top, 1, 1 - top}), image}})});
}

void MovieBuilder::FillHeading(const Element& element, Holder& holder) {
    const std::string size = element.Setting("size", "48");
    Image image = PaintHeading(Unquote(element, element.Word(2)), static_cast<int>(element.Number(size)));
    const auto width = static_cast<float>(image.Width());
    const auto height = static_cast<float>(image.Height());
    // Whole pixels keep the painted texels aligned with the screen at full scale: a centred
    // heading 101 wide starts at -51, not at -50.5.
    const float left = std::round(-width * LeftShare(element));
    const float top = std::round(-height / 2);
    const std::string name = "heading " + size + " " + element.Word(2);
    const Rectangle box{left, top, left + width, top + height};
    const std::optional<std::uint32_t> known = m_writer.FindImage(name);
    Pieces pieces;
    // The trimming has to read the pixels before the image is moved into the writer, and the
    // number is known only after that. The pieces therefore carry 0 until the loops below fill it
    // in.
    AddPiece(pieces, image, 0, box, kWholeImage);
    const std::uint32_t id = known ? *known : m_writer.AddImage(name, std::move(image));
    for (Graphic& graphic : pieces.whole) {
        graphic.fill = id;
    }
    for (Graphic& graphic : pieces.shown) {
        graphic.fill = id;
    }
    holder.timeline.Add({m_writer.Shape(KeepingTheArea(std::move(pieces), box), box)});
}

void MovieBuilder::FillText(const Element& element, Holder& holder) {
    const float size = element.Number(element.Setting("size", "20"));
    const float share = LeftShare(element);
    TextField field{
        .size = kFontSizes.lower_bound(size)->second,
        .width = kFieldWidth,
        .alignment = share == 0 ? ostrel::kAlignLeft : (share == 1 ? ostrel::kAlignRight : ostrel::kAlignCentre)};
    if (element.settings.contains("by")) {
        std::string choices;
        // Skipping two words cannot run past the end, because BindPose has already asked for both
        // of them.
        std::for_each(element.words.begin() + 2, element.words.end(), [&](const auto& word) { choices += word + ","; });
        const std::string table = holder.clip + "Texts";
        m_clips += LineDirective(element.place) + "var " + table + " = [" + choices + "];";
        // The start value is subtracted to get an index: with from=1, a value of 2 picks the
        // second text. The table itself is declared once beside the clips, and only this lookup
        // runs with the bindings.
        Bind(element, holder.clip + ".shown = " + table + "[" + element.Setting("by") + " - " +
                          element.Setting("from", "0") + "];");
        field.variable = "shown";
    } else if (element.words.size() > 3) {
        element.place.Fail("several texts need by=(expression)");
    } else if (IsString(element.Word(2))) {
        field.text = Unquote(element, element.Word(2));
    } else if (IsLive(element.Word(2))) {
        Bind(element, holder.clip + ".shown = " + element.Word(2) + ";");
        field.variable = "shown";
    } else {
        // A constant expression is shown as a whole number, so (3 * 2) becomes the text 6. Other
        // words fail in Unquote.
        field.text = EvaluateConstant(element.Word(2)) ? std::to_string(std::lround(element.Number(element.Word(2))))
                                                       : Unquote(element, element.Word(2));
    }

    const float scale = size / field.size;
    // The field is far wider than its text, so the matrix moves the aligned edge or middle onto
    // the origin: a centred text of size 24 shifts left by 2048 * 24 / 28, about 1755 pixels.
    // Upwards it moves by round(15.12) = 15, which puts the middle of the capitals there.
    const ostrel::Matrix matrix{scale, 0, 0, scale, -kFieldWidth * share * scale, std::round(-size * kTextMiddle)};
    holder.timeline.Add({m_writer.DynamicText(field), {matrix}, element.Setting("font")});
}

void MovieBuilder::FillTouch(const Element& element, Holder& holder) {
    // The three faces are an empty shape, so the button draws nothing and only its last part, the
    // area, reacts.
    const Character face = m_writer.Shape({});
    holder.timeline.Add({.character = m_writer.Button({face, face, face, AreaOf(element)}), .name = "area"});
    for (const auto& [setting, handler] : {std::pair{"press", "onPress"}, {"release", "onRelease"}}) {
        // The handlers are set up once and belong to the button, so `this` is the area, which must
        // be on show for the action to run. Having added script, the element is never still and
        // keeps the clip through which `area` is reached.
        m_setup += LineDirective(element.place) + holder.clip + ".area." + handler +
                   " = function () { if (isOnShow(this)) " + element.Setting(setting) + "; };";
    }
}

}  // namespace tools::movie
