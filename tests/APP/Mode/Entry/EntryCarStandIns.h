// The entry's menu cars and car stands without the menu scene and the car display, which have tests of their own:
// they record what the screens ask of them. A stand shows a picture once it has a car and a render.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "APP/Mode/Entry/EntryLinks.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace test {

/// What the screens asked of the menu cars and the stands.
struct EntryCarRequests {
    struct StandCar {
        int stand = 0;  ///< The stands are numbered in the order they were made.
        int menuCar = 0;
        int visualModel = 0;
        int color = 0;
    };

    /// The aura of a work that has been set up with a car.
    static constexpr Mode::EntryMenuCars::Aura kAura{.display = 1.0f, .green = 0.5f};
    static constexpr int kFirstPicture = 1000;  ///< Plus the stand's number.

    std::map<int, k529::protobuf::Car> menuCars;  ///< The latest car asked for in each slot.
    std::vector<StandCar> standCars;              ///< Every car put on a stand, in order.
    std::vector<std::string> motions;             ///< Every flight given to a stand, in order.
    int stands = 0;                               ///< Stands made.
    int removals = 0;                             ///< Calls to a stand's RemoveCars.
    bool auraCar = false;                         ///< Work 0 is set up with a car.
    struct Hold {
        int stand = 0;
        bool held = false;
    };
    std::vector<Hold> holds;  ///< Every change of a stand's hold, in order.
};

class RecordingMenuCars final : public Mode::EntryMenuCars {
public:
    explicit RecordingMenuCars(EntryCarRequests& requests) : m_requests(requests) {}

    void RequestMenuCar(int slot, const k529::protobuf::Car& car) override { m_requests.menuCars[slot] = car; }
    const k529::protobuf::Car* GetMenuCar(int slot) const override {
        const auto found = m_requests.menuCars.find(slot);
        return found != m_requests.menuCars.end() ? &found->second : nullptr;
    }
    int SetIDRepCut(int, int, int, int) override { return 1; }
    void SetAllCarState(int, int) override {}
    void SetupAura(int work, const k529::protobuf::Car* car) override {
        if (work == 0 || work == -1) {
            m_requests.auraCar = work == 0 && car != nullptr;
        }
    }
    Aura GetAura(int work) const override { return work == 0 && m_requests.auraCar ? EntryCarRequests::kAura : Aura{}; }

private:
    EntryCarRequests& m_requests;
};

class RecordingCarStand final : public Mode::EntryCarStand {
public:
    explicit RecordingCarStand(EntryCarRequests& requests) : m_requests(requests), m_number(requests.stands++) {}

    void Reset() override {
        m_hasCar = false;
        m_render = -1;
    }
    void SetMotion(const std::string& file, int) override { m_requests.motions.push_back(file); }
    void SetMotionFrame(int) override {}
    void SetCar(int, int menuCar, const k529::protobuf::Car& car) override {
        m_requests.standCars.push_back({.stand = m_number,
                                        .menuCar = menuCar,
                                        .visualModel = static_cast<int>(car.visual_model()),
                                        .color = static_cast<int>(car.default_color())});
        m_hasCar = true;
    }
    void SetRenderIndex(int index) override { m_render = index; }
    bool IsLoading() override { return false; }
    void Update(bool) override {}
    void RemoveCars() override {
        ++m_requests.removals;
        m_hasCar = false;
    }
    int GetTexture() const override {
        return m_hasCar && m_render >= 0 ? EntryCarRequests::kFirstPicture + m_number : -1;
    }
    void PoseAt(int, int) override {}
    void HoldPicture(bool held) override {
        if (held != m_bHeld) {
            m_requests.holds.push_back({.stand = m_number, .held = held});
        }
        m_bHeld = held;
    }

private:
    EntryCarRequests& m_requests;
    int m_number;
    bool m_hasCar = false;
    int m_render = -1;
    bool m_bHeld = false;
};

/// Has the entry make its menu cars and stands as stand-ins that write into `requests`, until the links are reset.
inline void InstallRecordingCars(EntryCarRequests& requests) {
    Mode::EntryLinks& links = Mode::EntryLinks::Get();
    links.createMenuCars = [&requests](LayoutScript&) { return std::make_unique<RecordingMenuCars>(requests); };
    links.createCarStand = [&requests] { return std::make_unique<RecordingCarStand>(requests); };
}

}  // namespace test
