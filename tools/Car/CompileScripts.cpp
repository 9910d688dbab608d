/*
 * Writes the Lua scripts that tell the game where a car's tires, lamps and pipes are, how it sits
 * and what its colours are called, along with the body colour files. CompileScripts takes the
 * points from the same Hull and Body that shape the models, so script and model agree. Scripts
 * with equal text are shared by key, but colour files are written separately for each name.
 * FirstPaint links a car's default colours to the reference colours.
 */
#include <set>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "common/Text.h"
#include "tools/Car/Body.h"
#include "tools/Car/Compile.h"

namespace tools::car {
namespace {

using common::FormatMessageText;

// Each car offers six neighbouring paints out of the first ten, so the description needs at least
// ten.
constexpr int kDefaultColorCount = 6;
constexpr int kDefaultColorChoice = 10;

// Follows the lists that MakeShapeScript writes, and has to: Define receives the tables as the
// script loads, and they would still be nil before. For each of the seven suffixes it creates a
// pair of global functions, such as GetHeadLightNum_N. The game counts from 0 and Lua from 1,
// hence the + 1 on every index.
constexpr const char* kShapeFunctions = R"(
function ExistTirePosName(name) return 1 end
function GetTirePos(name, tire, axis) return Tires[tire + 1][axis + 1] end

-- No aero kit moves a lamp or a pipe.
local function Define(count, position, points)
	for suffix in string.gmatch("NABCDEF", ".") do
		_G[count .. suffix] = function(name) return #points end
		_G[position .. suffix] = function(name, index, axis) return points[index + 1][axis + 1] end
	end
end

Define("GetHeadLightNum_", "GetHeadLightPos_", HeadLights)
Define("GetTailLampNum_", "GetTailLampPos_", TailLamps)
Define("GetMuffler_NNum_", "GetMufflerPos_N_", SinglePipe)
Define("GetMuffler_ANum_", "GetMufflerPos_A_", TwinPipes)
)";

// Odd kinds lower the car by 0.2 and even ones leave it. Aero indices go in pairs: 0 and 1 give 0,
// 2 and 3 give 0.03, 5 gives 0.06.
constexpr const char* kHeightScript =
    R"(-- A highly tuned car sits lower, and each aero kit sets the wheels a little further out.
function GetCarHightDown(kind) return kind % 2 * 0.2 end
function GetCarAeroTireOffset(index) return math.floor(index / 2) * 0.03 end
)";

/// The car viewer asks every car that it poses, the rivals' and the traffic's too.
constexpr const char* kFixedHeightScript =
    R"(-- A car that no player owns takes no tuning and no aero kit: it sits and stands as it was built.
function GetCarHightDown(kind) return 0 end
function GetCarAeroTireOffset(index) return 0 end
)";

/// Neighbours in the catalogue start from different colours.
int FirstPaint(int carId) {
    // Cars 0, 1, 2 and 3 start from paints 1, 4, 7 and 0. As 3 and 10 have no common divisor, ten
    // cars in a row all start differently.
    return (1 + 3 * carId) % kDefaultColorChoice;
}

common::Bytes ToBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Writes a global Lua table of triples, each moved by the offset. No points give an empty table,
// whose length the script's count functions report as 0.
std::string FormatList(const char* name, const std::vector<qoVector3>& points, const qoVector3& offset = {}) {
    std::string text = FormatMessageText("%s = {\n", {name});
    for (const qoVector3& each : points) {
        const qoVector3 point = each + offset;
        text += FormatMessageText("\t{%.3f, %.3f, %.3f},\n", {point.x, point.y, point.z});
    }
    return text + "}\n";
}

std::string MakeShapeScript(const Hull& hull, bool isTraffic) {
    // Just points are asked of this body, so its surfaces have no effect.
    const Body body(hull, Surface::Paint, Surface::Plate);
    const qoVector3 front = hull.GetWheel(ProCarParam::kFront);
    const qoVector3 rear = hull.GetWheel(ProCarParam::kRear);
    // Each wheel is followed by its mirror image, front axle first.
    std::vector<qoVector3> tires = {front, {-front.x, front.y, front.z}, rear, {-rear.x, rear.y, rear.z}};
    if (isTraffic) {
        // Its first two are the middles of its axles.
        tires[0].x = 0;
        // Replaces the mirrored front wheel by the middle of the rear axle; the entries after it
        // remain the rear wheels.
        tires[1] = {0, rear.y, rear.z};
    }
    // The offset is the one the models are moved by; without it lamps and pipes would drift off
    // the body.
    return FormatList("Tires", tires, hull.ToModel()) +
           FormatList("HeadLights", body.GetHeadLightPoints(), hull.ToModel()) +
           FormatList("TailLamps", body.GetTailLampPoints(), hull.ToModel()) +
           FormatList("SinglePipe", body.GetMufflerPoints(false), hull.ToModel()) +
           FormatList("TwinPipes", body.GetMufflerPoints(true), hull.ToModel()) + kShapeFunctions;
}

common::Bytes MakeColorFile(const Description& description, BodyColorKind kind, std::span<const BodyColor> colors) {
    const auto getName = [&](int number) { return description.GetText(getLibraryColorNameMessage(number)); };
    return ToBytes(formatBodyColorFile(kind, colors, getName));
}

void WriteColors(Job& job, int carId, const char* name) {
    const Description& description = job.description;
    const int first = FirstPaint(carId);
    std::vector<BodyColor> colors;
    std::string nameIds;
    for (int index = 0; index < kDefaultColorCount; ++index) {
        // Wraps round after ten: a car that starts from 7 gets 7, 8, 9, 0, 1 and 2.
        const int paint = (first + index) % kDefaultColorChoice;
        colors.push_back(description.paints.at(paint));
        nameIds += std::to_string(paint) + ", ";
    }
    // The key lists the paints, so cars with the same six share a file. In the script an index
    // past the end finds nil and gives -1.
    job.Write(getColorNamePath(name), "colour names " + nameIds, [&] {
        return ToBytes("NameIds = { " + nameIds +
                       "}\nfunction GetDefColorNameID(index) return NameIds[index + 1] or -1 end\n");
    });
    // The colour editor saves these files one by one, so none may be another's link.
    job.Write(getBodyColorPath(kDefaultColors, name), MakeColorFile(description, kDefaultColors, colors));
    // The custom colours begin as the description's paints, cut off at the number the file may
    // hold.
    const std::size_t customCount = std::min<std::size_t>(description.paints.size(), kCustomColorMax);
    job.Write(getBodyColorPath(kCustomColors, name),
              MakeColorFile(description, kCustomColors, std::span(description.paints).first(customCount)));
}

common::Bytes MakeVinylColorScript(const Description& description) {
    // After the ten colours come their second tones.
    constexpr int kSecondToneStep = 3;
    std::vector<qoVector3> colors;
    for (int color = 0; color < 2 * kVinylColorCount; ++color) {
        // The first round takes the inks as they are, the second starts three further on: with ten
        // colours, entry 12 is (12 + 3) % 10 = 5, the second tone of colour 2.
        colors.push_back(description.inks.at((color + color / kVinylColorCount * kSecondToneStep) % kVinylColorCount));
    }
    return ToBytes(FormatList("Colors", colors) +
                   "function getNeonColor(color, component) return Colors[color + 1][component + 1] end\n");
}

}  // namespace

void CompileScripts(Job& job) {
    const Description& description = job.description;
    for (int carId = 0; carId < kCarIdCount; ++carId) {
        const std::string script =
            MakeShapeScript(Hull(description.GetBody(carId), getProCarParam(carId)), !isFullCar(carId));
        // The script is its own key, so cars whose points print alike share one file.
        job.Write(CarFile::TireScript(getCarIdName(carId)), script, [&] { return ToBytes(script); });
        for (const std::string& name : std::set<std::string>{getCarIdName(carId), getCarHightDownName(carId)}) {
            const bool isTuned = isPlayerCar(carId);
            // Two keys are enough, as the text depends on nothing but whether a player can own the
            // car.
            job.Write(CarFile::HeightScript(name.c_str()), isTuned ? "heights" : "fixed heights",
                      [isTuned] { return ToBytes(isTuned ? kHeightScript : kFixedHeightScript); });
            WriteColors(job, carId, name.c_str());
        }
    }

    // The paints that the car viewer compares against: each car's first default colour, both tones.
    std::string reference =
        "-- Each car's first paint, as it leaves the factory: two tones of red, green and blue.\nColors = {\n";
    // Leaves out traffic. The car names become bare keys of a Lua table, so they have to be valid
    // identifiers.
    for (int carId = 0; carId < kFirstTrafficCarId; ++carId) {
        const BodyColor& paint = description.paints.at(FirstPaint(carId));
        reference += FormatMessageText("\t%s = {%.3f, %.3f, %.3f, %.3f, %.3f, %.3f},\n",
                                       {getCarIdName(carId), paint.bodycolor0.x, paint.bodycolor0.y, paint.bodycolor0.z,
                                        paint.bodycolor1.x, paint.bodycolor1.y, paint.bodycolor1.z});
    }
    reference += "}\nfunction GetCarColor(name, index) return Colors[name][index + 1] end\n";
    job.Write(CarFile::kReferenceColors, "reference colours", [&] { return ToBytes(reference); });

    // Library colour 0 has no name.
    std::vector<BodyColor> library = description.paints;
    // Shifts the paints by one, so the description's first paint becomes library colour 1.
    library.insert(library.begin(), BodyColor());
    job.Write(getBodyColorPath(kLibraryColors, ""), MakeColorFile(description, kLibraryColors, library));

    for (int type = 0; type < kVinylTypeCount; ++type) {
        if (isTintedVinyl(type)) {
            job.Write(CarFile::VinylColorScript(type), "vinyl colours",
                      [&] { return MakeVinylColorScript(description); });
        }
    }
}

}  // namespace tools::car
