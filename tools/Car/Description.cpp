/*
 * Turns the text sources into the lists of a Description and answers lookups by car, wheel and
 * message. The constructor hands each style line to ReadLine, which picks the reader and the list
 * by the line's first word. Entries keep the order of their lines, and vinyls, wheels and inks are
 * later found by that position. The helpers index their results right after a check, so they count
 * on SourceLine::Fail not returning.
 */
#include "tools/Car/Description.h"

#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "tools/Support/SourceLine.h"

namespace tools::car {
namespace {

/// Any number of them when `count` is 0.
std::vector<float> Numbers(const SourceLine& line, const std::string& key, std::size_t count = 0) {
    // A missing key leaves the list empty, which passes only when no count is asked for, so a body
    // line may omit its models but not its ends or deck.
    std::vector<float> numbers;
    for (const std::string& text : line.Has(key) ? line.List(key) : std::vector<std::string>()) {
        numbers.push_back(std::stof(text));
    }
    if (count != 0 && numbers.size() != count) {
        line.Fail(key + " needs " + std::to_string(count) + " numbers");
    }
    return numbers;
}

float Float(const SourceLine& line, const std::string& key) {
    return static_cast<float>(line.Number(key, 0));
}

int Int(const SourceLine& line, const std::string& key, int fallback = 0) {
    return static_cast<int>(line.Number(key, fallback));
}

qoVector3 Rgb(const SourceLine& line, const std::string& key = "color") {
    const std::vector<float> rgb = Numbers(line, key, 3);
    return {rgb[0], rgb[1], rgb[2]};
}

BodyStyle ReadBody(const SourceLine& line) {
    // The nose comes first and must have the larger z, since the hull is measured from nose to
    // tail.
    const std::vector<float> ends = Numbers(line, "ends", 2);
    const std::vector<float> axles = Numbers(line, "axles", 2);
    const std::vector<float> cabin = Numbers(line, "cabin", 4);
    return {.name = line.Word(1),
            .models = Numbers(line, "models"),
            .width = Float(line, "width"),
            .nose = ends[0],
            .tail = ends[1],
            .frontAxle = axles[0],
            .rearAxle = axles[1],
            .deck = Numbers(line, "deck", 7),
            .cowl = cabin[0],
            .roofFront = cabin[1],
            .roofRear = cabin[2],
            .cabinRear = cabin[3],
            .roof = Float(line, "roof"),
            .flare = Float(line, "flare"),
            .spoiler = Float(line, "spoiler"),
            .cargo = Float(line, "cargo"),
            .hasRoundLamps = line.Text("lamps") == "round"};
}

// The row in the table becomes both iconId and feelType, so reordering the finishes changes both:
// pearl is 2.
BodyColor ReadPaint(const SourceLine& line, int libraryNum) {
    struct Finish {
        const char* name;
        float specular;
        float reflect;
    };
    constexpr Finish kFinishes[] = {{"solid", 0.8f, 0.5f}, {"metallic", 1.3f, 0.65f}, {"pearl", 1.0f, 0.55f}};
    const Finish* finish = std::ranges::find(kFinishes, line.Text("finish"), &Finish::name);
    if (finish == std::end(kFinishes)) {
        line.Fail("unknown finish");
    }
    const qoVector3 upper = Rgb(line);
    const qoVector3 lower = line.Has("lower") ? Rgb(line, "lower") : upper;
    const int kind = static_cast<int>(finish - kFinishes);
    return {.bodycolor0 = {upper.x, upper.y, upper.z, 1},
            .bodycolor1 = {lower.x, lower.y, lower.z, 1},
            .specular = finish->specular,
            .reflect = finish->reflect,
            .iconId = kind,
            .libraryNum = libraryNum,
            .feelType = kind};
}

void ReadLine(Description& to, const SourceLine& line) {
    const std::string& kind = line.Word(0);
    if (kind == "body") {
        to.bodies.push_back(ReadBody(line));
    } else if (kind == "aero") {
        const std::vector<float> intake = Numbers(line, "intake", 2);
        // Values go in by position, so these lists must follow the order of the struct's fields.
        to.kits.push_back({intake[0], intake[1], Float(line, "lip"), Float(line, "skirt"), Int(line, "ducts"),
                           Int(line, "canards"), Int(line, "fins")});
    } else if (kind == "wing") {
        to.wings.push_back({Float(line, "span"), Float(line, "height"), Float(line, "chord"), Float(line, "plates"),
                            Int(line, "tiers", 1), line.Has("carbon")});
    } else if (kind == "wheel") {
        to.wheels.push_back({Int(line, "spokes"), Float(line, "width"), Float(line, "dish"), Float(line, "split"),
                             Float(line, "twist")});
    } else if (kind == "vinyl") {
        to.vinyls.push_back({line.Text("pattern"), Int(line, "count", 1)});
    } else if (kind == "paint") {
        // Library numbers start at 1: the size is read before the paint is added.
        to.paints.push_back(ReadPaint(line, static_cast<int>(to.paints.size()) + 1));
    } else if (kind == "traffic") {
        to.trafficColors.push_back(Rgb(line));
    } else if (kind == "ink") {
        to.inks.push_back(Rgb(line));
    } else if (kind == "alloy") {
        to.alloys.push_back(Rgb(line));
    } else {
        line.Fail("unknown kind of line");
    }
}

}  // namespace

Description::Description(const std::filesystem::path& sources) {
    for (const char* name : {"bodies.txt", "paints.txt", "vinyls.txt"}) {
        for (const SourceLine& line : ReadSourceLines(sources / name)) {
            ReadLine(*this, line);
        }
    }
    for (const SourceLine& line : ReadSourceLines(sources / "../messages/cars.txt")) {
        // This creates the entry even for an id on its own, and a repeated id adds to the text it
        // already has.
        std::string& text = texts[std::stoi(line.Word(0))];
        // A lone quotation mark as the second word stands for an empty text. The size is tested
        // first, so words[1] is read only where it exists.
        for (std::size_t word = 1; word < line.words.size() && line.words[1] != "\""; ++word) {
            text += (word > 1 ? " " : "") + line.words[word];
        }
    }
}

// The first body that lists the car's model wins, and the first body of all serves a model that
// none lists. The reference points into bodies, so it may dangle once that list grows.
const BodyStyle& Description::GetBody(int carId) const {
    const auto hasModel = [&](const BodyStyle& body) {
        return std::ranges::count(body.models, getCarModel(carId)) > 0;
    };
    const auto body = std::ranges::find_if(bodies, hasModel);
    return body != bodies.end() ? *body : bodies.at(0);
}

// Wheel 0 is the first line; the others cycle through the remaining designs, with one more spoke
// on each new round. With four such designs, wheel 6 takes wheels[2] and one extra spoke.
WheelStyle Description::GetWheel(int wheel) const {
    const int designCount = static_cast<int>(wheels.size()) - 1;
    if (wheel == 0 || designCount < 1) {
        return wheels.at(0);
    }
    WheelStyle style = wheels[1 + (wheel - 1) % designCount];
    style.spokes += (wheel - 1) / designCount;
    return style;
}

std::string Description::GetText(int message) const {
    return texts.contains(message) ? texts.at(message) : "";
}

}  // namespace tools::car
