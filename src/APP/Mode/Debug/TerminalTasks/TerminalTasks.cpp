#include "APP/Mode/Debug/TerminalTasks/TerminalTasks.h"

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Mode/Debug/TerminalTasks/RequestCycle.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"

namespace tlayout::debug {
namespace {

constexpr char kDebugCarName[] = "ＤＥＢＵＧ";
constexpr int kFramesPerSecond = 60;

/// The terminal's car record as the car campaign fills it, for the logged-in player and his card.
void fillDebugCar(CarCampaignCarRecord& record, const pb::LoadUserResponse& player, const CICCard& card, int carId) {
    record.userId = player.user_id();
    record.quilcardAmId = player.quilcard_am_id();
    record.accessCode = player.access_code();
    record.chipId = card.getCardChipId();
    record.typeCode = card.getIdType();
    record.regionCode = card.getRegionCode();
    record.device = card.isMobile() ? pb::DEVICE_PHONE : pb::DEVICE_CARD;
    record.method = pb::CAR_NEW;
    pb::Car& car = record.car;
    car.Clear();
    car.set_name(kDebugCarName);
    car.set_manufacturer(static_cast<std::uint32_t>(getCarSpec(carId).maker));
    car.set_model(static_cast<std::uint32_t>(getCarModel(carId)));
    car.set_visual_model(static_cast<std::uint32_t>(carId));
    car.set_level(CreateCar::kLevel);
}

}  // namespace

CreateCar::CreateCar() : m_rShared(CLocalShared::Get()) {}

int CreateCar::init() {
    for (int carId = 0; carId < kCarIdCount; ++carId) {
        m_list.addItem(getCarIdName(carId));
    }
    return 1;
}

bool CreateCar::step(const PadWords& words) {
    switch (m_niState) {
    case kChoosing:
        m_list.updateCursor(words);
        if ((words.pressed & kKeyDecide) != 0) {
            m_niCarId = m_list.getCursor();
            m_niState = kSending;
        }
        break;
    case kSending: {
        const std::uint32_t userId = loggedInUser(m_rShared.m_rHolders);
        m_niState = kChoosing;
        if (!requireLoggedIn(userId, "DEBUG_CreateCar")) {
            break;
        }
        fillDebugCar(m_rShared.m_rCarCampaignCar, m_rShared.m_rHolders.m_loadUser.response(), m_rShared.m_icCard,
                     m_niCarId);
        pb::CreateCarRequest request;
        makeCreateCarRequestC181(request, m_rShared.m_rCarCampaignCar);
        if (sendRequest(m_rShared.m_rHolders.m_createCar, &pb::Rpc::create_car, request)) {
            m_niState = kWaiting;
        }
        break;
    }
    case kWaiting:
        // The answer reaches the error log and the play state through the holder; the task only waits for it.
        if (m_rShared.m_rHolders.m_createCar.isDone()) {
            m_niState = kChoosing;
        }
        break;
    default:
        break;
    }
    // After the step, so that a decide with the modifier held still chose before the task ends.
    return isLeave(words);
}

void CreateCar::draw() {
    if (m_niState == kChoosing) {
        m_list.draw();
    } else {
        Base::draw();
    }
}

std::string CreateCar::describe() const {
    return "DEBUG_CreateCar\nstate " + std::to_string(m_niState) + "\ncar " + std::to_string(m_niCarId) + "\n";
}

IcCardTable::~IcCardTable() {
    Sys::Printf(Sys::kLogInfoD, "IcCardTable::~IcCardTable\n");
}

bool IcCardTable::step(const PadWords& words) {
    if (isLeave(words)) {
        return true;
    }
    if (m_niState == kReading) {
        for (int row = 0; row < m_niRows; ++row) {
            std::string unused;
            // A failing row starts the whole pass again next frame.
            if (!m_file.callText("GetChipIdTable", unused, row) ||
                !m_file.callText("GetAccessCodeTable", unused, row)) {
                return false;
            }
        }
        m_niState = kIdle;
    } else if (isDecide(words) && m_file.open() && m_file.callInt("GetTableMax", m_niRows)) {
        m_niState = kReading;
    }
    return false;
}

std::string IcCardTable::describe() const {
    return "DEBUG_IcCardTable\nstate " + std::to_string(m_niState) + "\nrows " + std::to_string(m_niRows) + "\n";
}

int BookKeep::init() {
    m_panel.Init();
    m_panel.SetEditable(true);
    return 1;
}

bool BookKeep::step(const PadWords& words) {
    m_panel.Step(words);
    return isLeave(words);
}

HeaderTime::HeaderTime() : m_rShared(CLocalShared::Get()) {}

int HeaderTime::init() {
    for (const int seconds : kSeconds) {
        m_list.addItem((" " + std::to_string(seconds) + " SECOND").c_str());
    }
    m_timer.init(kCountdownPeriod, kCountdownSteps);
    return 1;
}

bool HeaderTime::step(const PadWords& words) {
    m_timer.tick();
    bool decided = (words.pressed & kKeyDecide) != 0;
    if ((words.held & kKeyModifier) != 0) {
        if (decided) {
            return true;
        }
        decided = false;
    }
    if ((words.pressed & kKeyModeSwitch) != 0) {
        m_niView = m_niView == kList ? kTimer : kList;
    }
    if (m_niView == kList) {
        m_list.updateCursor(words);
        if (decided) {
            const int seconds = kSeconds[m_list.getCursor()];
            m_rShared.m_valueStore.setInt(kKeyHeaderCount, static_cast<std::uint16_t>(seconds * kFramesPerSecond));
        }
    } else if (decided) {
        m_timer.setPause(m_timer.isPause() != 0 ? 0 : 1);
    } else if ((words.pressed & kKeyTimerReset) != 0) {
        m_timer.setRemain(kTimerRemain, false);
    }
    return false;
}

std::string HeaderTime::describe() const {
    std::string text = m_rShared.m_layoutTimer.isPause() != 0 ? "time Stop\n" : "time Active\n";
    if (m_niView == kTimer) {
        text += std::string(m_timer.isPause() != 0 ? "timer paused " : "timer running ") +
                std::to_string(m_timer.getRemain()) + "\n";
    } else {
        text += m_list.describePage();
    }
    return text;
}

void HeaderTime::draw() {
    drawTaskStatus(describe());
}

}  // namespace tlayout::debug
