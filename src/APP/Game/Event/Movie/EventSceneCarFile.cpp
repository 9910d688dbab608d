/*
 * Stores a car's recorded motion as a file image, reads it back, and samples it at a fractional
 * frame. The image is a header followed by the display, effect and info blocks, in that order,
 * written as whole structs. The To... functions convert between these stored structs and the ones
 * the race code uses, and each pair must stay an exact mirror. RecomputeEventSceneCarSizes derives
 * the header's counts and sizes from the vectors, so it has to run after a change to them.
 */
#include "APP/Game/Event/Movie/EventSceneCarFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "APP/Game/Event/Movie/SceneFile.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/MatrixHelpers.h"
#include "engine/Math/Quaternion.h"

namespace {

// The record sizes are part of the file format: changing one of these structs makes existing files
// unreadable. They are signed so that they mix with the header's signed counts.
constexpr std::int32_t kDispSize = sizeof(SInfoCarDispCopy);
constexpr std::int32_t kEffectSize = sizeof(SInfoCarEffectCopy);
constexpr std::int32_t kInfoSize = sizeof(EventScene2CarInfo);
constexpr int kLiftedCarId = 60;  ///< This model sits low in its files and is lifted when it is shown.
constexpr float kLiftedCarRise = 2.2f;
constexpr float kWheelRise = 0.5f;

// Reinterprets the bytes, so both matrix types must keep the same size and the same element order.
qoMatrix ToEngine(const rk::Mtx& matrix) {
    return std::bit_cast<qoMatrix>(matrix);
}

rk::Mtx ToRace(const qoMatrix& matrix) {
    return std::bit_cast<rk::Mtx>(matrix);
}

qoQuaternion RotationOf(const rk::Mtx& matrix) {
    qoMatrixScope scope;
    qoMatrix rotation = ToEngine(matrix);
    // Row 3 holds the translation, which must not enter the rotation. The conversion below takes
    // no matrix argument, so the matrix has to be set just before it.
    rotation.SetRow(3, {0, 0, 0});
    qoMatrixSet(&rotation);
    qoQuaternion quaternion;
    qoQuaternionFromMatrix(&quaternion);
    return quaternion;
}

/// Rotation by slerp, translation by a straight line.
rk::Mtx Blend(const rk::Mtx& from, const rk::Mtx& to, float t) {
    const qoQuaternion a = RotationOf(from);
    const qoQuaternion b = RotationOf(to);
    qoQuaternion blended;
    qoQuaternionSlerpShortest(&blended, &a, &b, t);
    // Keeps the blended quaternion at unit length, so that the matrix built from it is a pure
    // rotation. Scale in the two inputs is therefore not carried over.
    qoQuaternionNormalize(&blended, &blended);
    qoMatrix matrix;
    qoMatrix identity = qoMatrix::Identity();
    MtxFromQuaternion(&matrix, &identity, &blended);
    const qoVector3 p = ToEngine(from).Row(3);
    const qoVector3 q = ToEngine(to).Row(3);
    // With p.x = 2, q.x = 6 and t = 0.25 this gives 2 + 4 * 0.25 = 3.
    matrix.SetRow(3, p + (q - p) * t);
    // The row was set from three components, so the fourth is put in by itself.
    matrix.m[3][3] = 1.0f;
    return ToRace(matrix);
}

void Log(const EventSceneCarHeader& header) {
    // The name may fill its field without a terminator, so its length is bounded by the field
    // size.
    const std::string name(header.m_CarDataName, strnlen(header.m_CarDataName, sizeof header.m_CarDataName));
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_Ver;  %d \n", header.m_Ver);
    Sys::Printf(Sys::kLogInfo, "=========char\th->m_CarH.m_CarDataName[256];%s \n", name.c_str());
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_CarDataNum; %d\n", header.m_CarDataNum);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_CarEffNum; %d\n", header.m_CarEffNum);
    Sys::Printf(Sys::kLogInfo, "=========float\th->m_CarH.m_Frame; %f\n", static_cast<double>(header.m_Frame));
    Sys::Printf(Sys::kLogInfo, "=========float\th->m_CarH.m_AddFrame; %f\n", static_cast<double>(header.m_AddFrame));
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_Size; %d\n", header.m_Size);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_HeaderSize; %d\n", header.m_HeaderSize);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_CarDispSize; %d\n", header.m_CarDispSize);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_CarEffectSize; %d\n", header.m_CarEffectSize);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_CarInfoDataSize; %d\n", header.m_CarInfoDataSize);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_StratFrame; %d\n", header.m_StratFrame);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_EndFrame; %d\n", header.m_EndFrame);
    Sys::Printf(Sys::kLogInfo, "=========int\t\th->m_CarH.m_BUF[32]; %d\n", header.m_BUF[0]);
}

}  // namespace

// Flags are stored as numbers, and anything but zero counts as set. Writing back gives exactly 0
// or 1, so another nonzero value does not survive a round trip.
rk::SInfoCarDisp ToCarDisp(const SInfoCarDispCopy& stored) {
    rk::SInfoCarDisp disp;
    disp.eCarType = stored.carId;
    disp.bDraw = stored.draw != 0;
    disp.body = stored.body;
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        disp.wheel[wheel] = stored.wheel[wheel];
        disp.anWheelAngle[wheel] = stored.wheelAngle[wheel];
        disp.afWheelRate[wheel] = stored.wheelRate[wheel];
    }
    disp.bBrakeLamp = stored.brakeLamp != 0;
    disp.bSpare = stored.spare != 0;
    disp.bHeadLamp = stored.headLamp != 0;
    return disp;
}

SInfoCarDispCopy ToCarDispCopy(const rk::SInfoCarDisp& disp) {
    SInfoCarDispCopy stored;
    stored.carId = disp.eCarType;
    stored.draw = disp.bDraw ? 1 : 0;
    stored.body = disp.body;
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        stored.wheel[wheel] = disp.wheel[wheel];
        stored.wheelAngle[wheel] = disp.anWheelAngle[wheel];
        stored.wheelRate[wheel] = disp.afWheelRate[wheel];
    }
    stored.brakeLamp = disp.bBrakeLamp ? 1 : 0;
    stored.spare = disp.bSpare ? 1 : 0;
    stored.headLamp = disp.bHeadLamp ? 1 : 0;
    return stored;
}

rk::SInfoCarEffect ToCarEffect(const SInfoCarEffectCopy& stored) {
    rk::SInfoCarEffect effect;
    std::copy(std::begin(stored.contact), std::end(stored.contact), effect.avContact.begin());
    effect.vVelocity = stored.velocity;
    effect.bSmokeBurst = stored.smokeBurst != 0;
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        // The 16 values are four groups of four, one value per wheel: slip, smoke, spray on
        // surface 2, then spray on surface 1. Wheel 2 uses indexes 2, 6, 10 and 14. The step of
        // four holds only for four wheels.
        effect.afSlip[wheel] = stored.wheelValues[wheel];
        effect.afSmoke[wheel] = stored.wheelValues[4 + wheel];
        effect.afSpraySurface2[wheel] = stored.wheelValues[8 + wheel];
        effect.afSpraySurface1[wheel] = stored.wheelValues[12 + wheel];
    }
    // Seven values in a row: the strength, then the point, then the vector.
    effect.wallScrape.fStrength = stored.spark[0];
    effect.wallScrape.vPoint = {stored.spark[1], stored.spark[2], stored.spark[3]};
    effect.wallScrape.vVector = {stored.spark[4], stored.spark[5], stored.spark[6]};
    effect.bAfterFire = stored.afterFire != 0;
    return effect;
}

SInfoCarEffectCopy ToCarEffectCopy(const rk::SInfoCarEffect& effect) {
    SInfoCarEffectCopy stored;
    std::copy(effect.avContact.begin(), effect.avContact.end(), std::begin(stored.contact));
    stored.velocity = effect.vVelocity;
    stored.smokeBurst = effect.bSmokeBurst ? 1 : 0;
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        stored.wheelValues[wheel] = effect.afSlip[wheel];
        stored.wheelValues[4 + wheel] = effect.afSmoke[wheel];
        stored.wheelValues[8 + wheel] = effect.afSpraySurface2[wheel];
        stored.wheelValues[12 + wheel] = effect.afSpraySurface1[wheel];
    }
    const rk::SInfoSpark& spark = effect.wallScrape;
    // Must list the values in the order ToCarEffect reads them.
    const float values[7] = {spark.fStrength, spark.vPoint.x,  spark.vPoint.y, spark.vPoint.z,
                             spark.vVector.x, spark.vVector.y, spark.vVector.z};
    std::copy(std::begin(values), std::end(values), std::begin(stored.spark));
    stored.afterFire = effect.bAfterFire ? 1 : 0;
    return stored;
}

// The info block is sized by the display count, whatever the info vector holds. For 100 display
// and 80 effect frames, m_Size is the header size plus 100 display, 80 effect and 100 info
// records. The header size is set to this program's own, even if the file read had a longer one.
void RecomputeEventSceneCarSizes(EventSceneCarData& set) {
    EventSceneCarHeader& header = set.header;
    header.m_CarDataNum = static_cast<std::int32_t>(set.disp.size());
    header.m_CarEffNum = static_cast<std::int32_t>(set.effect.size());
    header.m_HeaderSize = EventSceneCarHeader::kSize;
    header.m_CarDispSize = kDispSize * header.m_CarDataNum;
    header.m_CarEffectSize = kEffectSize * header.m_CarEffNum;
    header.m_CarInfoDataSize = kInfoSize * header.m_CarDataNum;
    header.m_Size =
        EventSceneCarHeader::kSize + header.m_CarDispSize + header.m_CarEffectSize + header.m_CarInfoDataSize;
    set.frameCount = header.m_CarDataNum;
}

// Replaces what the set held. The sizes are worked out again, so the copy's header fits its
// vectors even when the source's did not.
void CreateEventSceneCarData(EventSceneCarData& set, const EventSceneCarData& other) {
    Sys::Printf(Sys::kLogInfo, " ==========================CreateEventSceneCarData \n");
    set = other;
    RecomputeEventSceneCarSizes(set);
}

std::vector<std::uint8_t> writeEventSceneCarData(const EventSceneCarData& set) {
    EventSceneCarData sized;
    sized.header = set.header;
    sized.disp.resize(set.disp.size());
    sized.effect.resize(set.effect.size());
    RecomputeEventSceneCarSizes(sized);
    EventSceneCarHeader header = sized.header;
    header.m_Ver = kEventSceneFileVersion;
    // The slot fields go into the file as zero, whatever the set holds.
    header.dispSlot = 0;
    header.effectSlot = 0;
    header.infoSlot = 0;
    common::ByteWriter writer;
    writer.Write(header);
    for (const rk::SInfoCarDisp& disp : set.disp) {
        writer.Write(ToCarDispCopy(disp));
    }
    for (const rk::SInfoCarEffect& effect : set.effect) {
        writer.Write(ToCarEffectCopy(effect));
    }
    for (std::size_t frame = 0; frame < set.disp.size(); ++frame) {
        // Writes exactly one info record per display frame, as the header states. With 10 display
        // frames and 4 info records, 6 default ones are added; info beyond the display frames is
        // dropped. A shorter block would make the reader refuse the file.
        writer.Write(frame < set.info.size() ? set.info[frame] : EventScene2CarInfo{});
    }
    return writer.Take();
}

// Everything is checked and read into local vectors before the set is touched, so each return of
// false leaves the set as it was.
bool readEventSceneCarData(std::span<const std::uint8_t> image, EventSceneCarData& set) {
    common::ByteReader reader(image);
    const EventSceneCarHeader header = reader.Read<EventSceneCarHeader>();
    if (!reader.IsOk() || header.m_Ver != kEventSceneFileVersion) {
        Sys::Printf(Sys::kLogInfo,
                    "==========================================EVENT_SCENE_CAR_DATA_VER_ERR "
                    "NO_READ====================== \n");
        return false;
    }
    Log(header);
    const std::int64_t frames = header.m_CarDataNum;
    const std::int64_t effects = header.m_CarEffNum;
    // The counts are bounded before they are multiplied or used to allocate. The header may be
    // longer than the known struct, but not shorter.
    const bool countsFit = frames >= 0 && frames <= kEventSceneCarFrames && effects >= 0 &&
                           effects <= kEventSceneCarFrames && header.m_HeaderSize >= EventSceneCarHeader::kSize;
    // The counts are 64-bit, so the products are too and cannot wrap. The 0 is just a filler, as
    // the test below refuses bad counts by themselves.
    const std::int64_t needed =
        countsFit ? header.m_HeaderSize + (kDispSize + kInfoSize) * frames + kEffectSize * effects : 0;
    if (!countsFit || static_cast<std::int64_t>(image.size()) < needed) {
        Sys::Printf(Sys::kLogError,
                    "car data refused: %d frames, %d effect frames, header of %d bytes, file of %zu bytes\n",
                    header.m_CarDataNum, header.m_CarEffNum, header.m_HeaderSize, image.size());
        return false;
    }
    Sys::Printf(Sys::kLogInfo,
                "  h->m_CarH.m_CarDispSize      == sizeof( SInfoCarDispCopy[ h->m_CarH.m_CarDataNum ]  %d %d  )\n",
                header.m_CarDispSize, static_cast<int>(kDispSize * frames));
    Sys::Printf(Sys::kLogInfo,
                "  h->m_CarH.m_CarEffectSize     == sizeof( SInfoCarEffectCopy[ h->m_CarH.m_CarEffNum ]%d %d  )\n",
                header.m_CarEffectSize, static_cast<int>(kEffectSize * effects));
    Sys::Printf(Sys::kLogInfo,
                "  h->m_CarH.m_CarInfoDataSize   == sizeof( EventScene2CarInfo[ h->m_CarH.m_CarDataNum ]%d %d )\n",
                header.m_CarInfoDataSize, static_cast<int>(kInfoSize * frames));
    // A block size that disagrees with its count is only logged. Reading goes by the counts, and
    // the stored sizes are replaced at the end.
    if (header.m_CarDispSize != kDispSize * frames) {
        Sys::Printf(Sys::kLogError,
                    "  h->m_CarH.m_CarDispSize      != sizeof( SInfoCarDispCopy[ h->m_CarH.m_CarDataNum ]  %d %d  )\n",
                    header.m_CarDispSize, static_cast<int>(kDispSize * frames));
    }
    if (header.m_CarEffectSize != kEffectSize * effects) {
        Sys::Printf(Sys::kLogError,
                    "  h->m_CarH.m_CarEffectSize    != sizeof( SInfoCarEffectCopy[ h->m_CarH.m_CarEffNum ]%d %d  )\n",
                    header.m_CarEffectSize, static_cast<int>(kEffectSize * effects));
    }
    if (header.m_CarInfoDataSize != kInfoSize * frames) {
        Sys::Printf(Sys::kLogError,
                    "  h->m_CarH.m_CarInfoDataSize  != sizeof( EventScene2CarInfo[ h->m_CarH.m_CarDataNum ]%d %d )\n",
                    header.m_CarInfoDataSize, static_cast<int>(kInfoSize * frames));
    }
    // Starts at the header size the file states, so extra bytes of a longer header are stepped
    // over.
    common::ByteReader blocks = reader.At(static_cast<std::size_t>(header.m_HeaderSize));
    const std::vector<SInfoCarDispCopy> disps = blocks.ReadArray<SInfoCarDispCopy>(frames);
    const std::vector<SInfoCarEffectCopy> effectCopies = blocks.ReadArray<SInfoCarEffectCopy>(effects);
    std::vector<EventScene2CarInfo> info = blocks.ReadArray<EventScene2CarInfo>(frames);
    if (!blocks.IsOk()) {
        return false;
    }
    // The old contents go only now, when nothing after this point can refuse the file.
    DeleteEventSceneCarData(set);
    set.header = header;
    set.disp.reserve(disps.size());
    for (const SInfoCarDispCopy& disp : disps) {
        set.disp.push_back(ToCarDisp(disp));
    }
    set.effect.reserve(effectCopies.size());
    for (const SInfoCarEffectCopy& effect : effectCopies) {
        set.effect.push_back(ToCarEffect(effect));
    }
    set.info = std::move(info);
    // Brings the header taken from the file into line with what is now in memory.
    RecomputeEventSceneCarSizes(set);
    return true;
}

bool loadEventSceneCarData(std::string_view path, EventSceneCarData& set) {
    Sys::File::Handle handle;
    Sys::File::LoadSync(path, handle);
    if (handle.result != Sys::File::Handle::kSucceeded || handle.data == nullptr) {
        // The handle is freed on failure too, so each path out of this function gives the read
        // back.
        Sys::File::FreeData(handle);
        Sys::Printf(Sys::kLogInfo, "file Load Err  no file [%s]  \n", std::string(path).c_str());
        return false;
    }
    const bool read = readEventSceneCarData(handle.GetBytes(), set);
    // The set holds converted copies in its own vectors, so the file bytes are no longer needed.
    Sys::File::FreeData(handle);
    return read;
}

bool saveEventSceneCarData(std::string_view path, const EventSceneCarData& set) {
    return SceneFile::Save(path, writeEventSceneCarData(set));
}

bool sampleEventSceneCarData(const EventSceneCarSlot& slot, float frame, rk::SInfoCarDisp& disp,
                             rk::SInfoCarEffect& effect) {
    // Cleared before the tests, so a caller that gets false holds default values, not those of an
    // earlier frame.
    disp = {};
    effect = {};
    const int whole = static_cast<int>(frame);
    // The cast drops the fraction, so any frame from -1 down to just above -2 means "no frame".
    // Lower values are clamped to the first frame instead.
    if (whole == -1 || slot.cars == nullptr || slot.cars->disp.empty()) {
        return false;
    }
    const EventSceneCarData& cars = *slot.cars;
    const int held = static_cast<int>(cars.disp.size());
    const int c = std::clamp(whole, 0, held - 1);
    // With 100 frames held, 12.25 gives c = 12, partner 13 and t = 0.25. Frame 150 is clamped to
    // 99 with t = 0, and 99.5 blends frame 99 with itself, so the car rests on its last pose.
    const float t = whole == c ? frame - static_cast<float>(whole) : 0.0f;
    const int partner = c + 1 < held ? c + 1 : c;
    const rk::SInfoCarDisp& a = cars.disp[c];
    const rk::SInfoCarDisp& b = cars.disp[partner];
    // Car type, draw flag and lamps come from the earlier frame; only matrices, wheel angles and
    // wheel rates are blended below.
    disp = a;
    if (!cars.effect.empty()) {
        // Effects are not blended. If there are fewer of them than display frames, the last one is
        // held: with 80 effects, frame 90 uses number 79.
        effect = cars.effect[std::min<std::size_t>(c, cars.effect.size() - 1)];
    }
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        disp.wheel[wheel] = Blend(a.wheel[wheel], b.wheel[wheel], t);
        // The blended part is cut to a whole number: from 100 to 140 at t = 0.25 gives 110.
        disp.anWheelAngle[wheel] =
            a.anWheelAngle[wheel] +
            static_cast<std::int32_t>(t * static_cast<float>(b.anWheelAngle[wheel] - a.anWheelAngle[wheel]));
        disp.afWheelRate[wheel] = a.afWheelRate[wheel] + t * (b.afWheelRate[wheel] - a.afWheelRate[wheel]);
    }
    disp.body = Blend(a.body, b.body, t);
    const bool lifted = slot.carId == kLiftedCarId;
    if (lifted) {
        // Done before the body matrix is taken. The wheels have heights of their own, so they get
        // the same lift separately below.
        disp.body.t.y += kLiftedCarRise;
    }
    const qoMatrix body = ToEngine(disp.body);
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair. The slot gives one side, and the
    // other is its mirror image in x.
    const rk::Vec3 offsets[rk::kWheelNum] = {slot.frontTire,
                                             {-slot.frontTire.x, slot.frontTire.y, slot.frontTire.z},
                                             slot.rearTire,
                                             {-slot.rearTire.x, slot.rearTire.y, slot.rearTire.z}};
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        rk::Vec3& position = disp.wheel[wheel].t;
        // Height stays the recorded one plus a fixed rise: 0.5 as a rule, 0.5 + 2.2 = 2.7 for the
        // lifted model.
        position.y += kWheelRise + (lifted ? kLiftedCarRise : 0.0f);
        const qoVector3 offset = {offsets[wheel].x, offsets[wheel].y, offsets[wheel].z};
        // Turns the offset from the body's axes into the world. For rows (0,0,-1), (0,1,0) and
        // (1,0,0), the offset (0.8, 0, 1.3) becomes (1.3, 0, -0.8).
        const qoVector3 turned = body.Row(0) * offset.x + body.Row(1) * offset.y + body.Row(2) * offset.z;
        // The recorded x and z are replaced, so the wheels sit at the slot's tire positions under
        // the blended body. The turned y is left out, because the height was settled above.
        position.x = disp.body.t.x + turned.x;
        position.z = disp.body.t.z + turned.z;
    }
    return true;
}
