/*
 * Builds the two tag texts of an event scene and a synthetic recorded run for a car. The text
 * functions join their records in the order given. MakeStraightRun fills one display record per
 * frame, in which only z and the wheel angles change, so a caller can place the whole run in the
 * world afterwards.
 */
#include "tools/EventScene/EventSceneWriter.h"

#include <cmath>

namespace tools {
namespace {

constexpr float kWheelBase = 26.0f;  ///< 2.6 m; half of it ahead of the body's centre, half behind.
// Added as it stands on either side, so the wheels are 15 units apart, whereas kWheelBase is
// halved where it is used.
constexpr float kTrack = 7.5f;       ///< Half the width between the wheels.
constexpr float kWheelRadius = 3.2f;
constexpr float kTurn = 65536.0f;
constexpr float kPi = 3.1415927f;

}  // namespace

std::string WriteEventList(const std::vector<EventSeed>& seeds) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EVENT>\n";
    for (const EventSeed& seed : seeds) {
        text += "<LIST><LIST_TYPE>" + seed.list + "</LIST_TYPE>\n<SEED>";
        for (const auto& [tag, value] : seed.values) {
            text += "<" + tag + ">" + value + "</" + tag + ">";
        }
        text += "</SEED>\n</LIST>\n";
    }
    return text + "</EVENT>\n";
}

std::string WriteMessageFile(const std::vector<std::string>& messages) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATA>\n";
    for (const std::string& message : messages) {
        text += "<MES>" + message + "</MES>\n";
    }
    return text + "</DATA>\n";
}

EventSceneCarData MakeStraightRun(int frames, const rk::Vec3& start, float speed) {
    EventSceneCarData cars;
    InitEventSceneCarData(cars, frames);
    const rk::Vec3 offsets[rk::kWheelNum] = {{kTrack, 0.0f, kWheelBase / 2},
                                             {-kTrack, 0.0f, kWheelBase / 2},
                                             {kTrack, 0.0f, -kWheelBase / 2},
                                             {-kTrack, 0.0f, -kWheelBase / 2}};
    for (int frame = 0; frame < frames; ++frame) {
        rk::SInfoCarDisp& disp = cars.disp[frame];
        const float travelled = speed * static_cast<float>(frame);
        disp.bDraw = true;
        disp.bHeadLamp = true;
        disp.body.t = {start.x, start.y + kWheelRadius, start.z + travelled};  // the origin is at axle height
        const float spin = travelled / (2.0f * kPi * kWheelRadius);
        for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
            disp.wheel[wheel].t = disp.body.t + offsets[wheel];
            // A full turn counts 65536 and whole turns are dropped: 25.13 units travelled are
            // about 1.25 turns and give about 16384.
            disp.anWheelAngle[wheel] = static_cast<std::int32_t>(std::fmod(spin, 1.0f) * kTurn);
            // Speed over radius is radians a frame; the factor 60 makes that radians a second at
            // 60 frames a second.
            disp.afWheelRate[wheel] = speed / kWheelRadius * 60.0f;
        }
    }
    // The number of the last frame, not the count: 300 frames give 299.
    cars.header.m_Frame = static_cast<float>(frames - 1);
    return cars;
}

}  // namespace tools
