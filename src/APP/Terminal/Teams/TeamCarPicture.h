// The still picture of the car that stands for a player in his team, in a window whose movie holds the two dummy
// pictures "c122_car_dummy_R34_00.tga" and "c122_car_dummy_hiace00.tga" (the van's, "car_type_sel00" 1): the car is
// made as menu car 10 once no other menu car is drawn, and shown at frame 196 of its flight. The sticker windows of the
// founding and of the joined notice share it. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/MessageNames.h"

namespace tlayout {

class CCar2D;
class CTLayoutBasic;

class CTeamCarPicture {
public:
    /// The menu car and texture of the picture.
    static constexpr std::uint16_t kSlot = 10;

    /// The player's team car, else his first; none without cars.
    static const k529::protobuf::Car* FindTeamCar(const k529::protobuf::LoadUserResponse& user,
                                                  std::uint32_t teamCarId);

    /// A page's new visit: nothing made yet.
    void reset();
    /// One step of the making, once a frame while the page waits: true once the picture is in, or at once when there
    /// is no car or no car display.
    bool make(CCar2D& view, CTLayoutBasic& window, const k529::protobuf::Car* car, int heightFlag);
    /// Renders the picture again, once a frame: the view renders only when asked.
    void turn(CCar2D& view) const;
    /// At the page's end: the picture leaves the window and its menu car goes.
    void release(CCar2D& view, const CTLayoutBasic& window);

    /// Its menu car was made, also while it still loads.
    bool hasCar() const { return m_step != Step::None; }
    bool isVan() const { return m_bVan; }

private:
    enum class Step { None, Loading, Shown };

    Step m_step = Step::None;
    bool m_bVan = false;
    int m_niMotion = 10;  ///< The flight: 10 for a car, 11 for a van.
};

}  // namespace tlayout
