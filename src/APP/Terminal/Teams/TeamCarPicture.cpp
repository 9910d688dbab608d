/*
 * Brings one car into a window as a still picture, in steps spread over frames. The page calls
 * make until it returns true, then turn once a frame, and release at its end. The step field
 * carries the progress between these calls and tells release whether there is a menu car to
 * remove.
 */
#include "APP/Terminal/Teams/TeamCarPicture.h"

#include <algorithm>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {
namespace {

constexpr std::int16_t kPictureFrame = 196;
constexpr int kMenuCarSlots = 16;
constexpr int kVanModels[] = {59, 60};  ///< Shown on the van's dummy picture, along their own flight.
constexpr int kCarMotion = 10;
constexpr int kVanMotion = 11;

// The slot is given in the header as a plain number; this stops the build if it drifts from the
// framework's first view car.
static_assert(CTeamCarPicture::kSlot == kFirstViewMenuCar);

}  // namespace

// The result points into the user message, so it is valid only while that message lives unchanged.
const k529::protobuf::Car* CTeamCarPicture::FindTeamCar(const k529::protobuf::LoadUserResponse& user,
                                                        std::uint32_t teamCarId) {
    for (const k529::protobuf::Car& car : user.cars()) {
        if (car.car_id() == teamCarId) {
            return &car;
        }
    }
    // A team car that none of his cars is: his first stands for him.
    return user.cars_size() > 0 ? &user.cars(0) : nullptr;
}

void CTeamCarPicture::reset() {
    m_step = Step::None;
    m_bVan = false;
    m_niMotion = kCarMotion;
}

bool CTeamCarPicture::make(CCar2D& view, CTLayoutBasic& window, const k529::protobuf::Car* car, int heightFlag) {
    CarDispManager* display = CarDispManager::GetInstance();
    // The step stays None here, so turn renders nothing and release removes no menu car.
    if (display == nullptr || car == nullptr) {
        window.setInt("car_type_sel00", 0);
        return true;
    }
    switch (m_step) {
    case Step::None: {
        // One slot still drawn is enough to put the making off; the step remains None and the next
        // frame asks again.
        for (int slot = 0; slot < kMenuCarSlots; ++slot) {
            if (!display->IsMenuCarNoDraw(slot)) {
                return false;
            }
        }
        CarDispManager::MenuCarCreateParam param;
        param.setParamProCar(*car, false, false);
        view.mkMenuCars({{kSlot, param}}, heightFlag);
        const int model = static_cast<int>(car->visual_model());
        view.setCarModel(model);
        // Model 59 or 60 selects motion 11 and the van's dummy picture; another model gets motion
        // 10.
        m_bVan = std::find(std::begin(kVanModels), std::end(kVanModels), model) != std::end(kVanModels);
        m_niMotion = m_bVan ? kVanMotion : kCarMotion;
        window.setInt("car_type_sel00", m_bVan ? 1 : 0);
        m_step = Step::Loading;
        return false;
    }
    case Step::Loading:
        if (!isCarDispReady()) {
            return false;
        }
        // The texture replaces the dummy only after loading has finished, so the window does not
        // show a half-made car.
        view.regist(&window, {{m_bVan ? "c122_car_dummy_hiace00.tga" : "c122_car_dummy_R34_00.tga", kSlot}});
        view.setFrame(kPictureFrame);
        view.setMotion(m_niMotion);
        m_step = Step::Shown;
        return true;
    case Step::Shown:
        return true;
    }
    return true;
}

void CTeamCarPicture::turn(CCar2D& view) const {
    if (m_step == Step::Shown) {
        view.setMotion(m_niMotion);
    }
}

void CTeamCarPicture::release(CCar2D& view, const CTLayoutBasic& window) {
    view.unregist(&window);
    // The window lets go of the texture before the menu car behind it is removed. The reset allows
    // make to start over.
    if (m_step != Step::None) {
        view.removeMenuCar(kSlot);
    }
    reset();
}

}  // namespace tlayout
