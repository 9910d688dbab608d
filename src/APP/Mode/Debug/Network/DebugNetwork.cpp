#include "APP/Mode/Debug/Network/DebugNetwork.h"

#include <cstring>

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Mode/Debug/Network/DebugNetworkImpl.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr char kLogName[] = "debug.network";
constexpr ModeId kModeServiceTest = static_cast<ModeId>(62);
constexpr char kSuccess[] = "SUCCESS";

/// Why an answer is no success: the call's error, or else a response that lacks a required field.
std::string FailureText(const boost::system::error_code& error) {
    return error ? error.message() : "incomplete response";
}

}  // namespace

// ---- The mode

DebugNetwork::DebugNetwork() : m_pImpl(std::make_shared<Impl>()) {}

DebugNetwork::~DebugNetwork() = default;

void DebugNetwork::init() {
    m_pImpl->init();
}

void DebugNetwork::draw() {
    const Impl& impl = *m_pImpl;
    ToolPage page("NETWORK START");
    for (const std::string& serial : impl.GetSerials()) {
        page.AddRow(serial, serial == impl.GetCurrentSerial() ? "in force" : "", serial == impl.GetCurrentEntry());
    }
    page.AddLine("");
    page.AddRow("PCB ID", std::to_string(impl.GetWorkingRecord().pcbId), false);
    page.AddRow("REGISTERED", std::to_string(impl.GetRegisterState()), false);
    page.AddRow("PLACES", std::to_string(impl.GetPlaceListState()), false);
    page.AddRow("LAST ANSWER", impl.GetLastResult(), false);
    ToolPage::DrawText(page.GetText());
}

ModeId DebugNetwork::Step(const PadWords& words) {
    return m_pImpl->Step(words);
}

// ---- The board list

DebugNetwork::Impl::Impl()
    : Sys::Service(kLogName),
      m_place(GameInfo::GetInstance().GetPlaceInfo()),
      m_serials(std::begin(kBuiltInSerials), std::end(kBuiltInSerials)),
      m_current(m_serials.begin()) {
    Sys::Printf(Sys::kLogInfo, " %s: construct\n", kLogName);
}

DebugNetwork::Impl::~Impl() {
    Sys::Printf(Sys::kLogInfo, " %s: destruct\n", kLogName);
}

bool DebugNetwork::Impl::IsDriveSerial(const std::string& serial) const {
    return serial.size() > kRoleDigit && serial[kRoleDigit] == '0';
}

void DebugNetwork::Impl::StoreRecord() {
    GameInfo::GetInstance().SetPlaceInfo(m_place);
}

void DebugNetwork::Impl::SetPcbId(int pcbId) {
    Sys::Network::SetSelfPcbId(pcbId);
    m_place.pcbId = Sys::Network::GetSelfPcbId();
    StoreRecord();
}

void DebugNetwork::Impl::ClearRole() {
    m_place.kind = CabinetKind::None;
    SetPcbId(kNoPcbId);
}

void DebugNetwork::Impl::init() {
    std::string serial = m_place.serial.c_str();
    if (serial.empty()) {
        Sys::Network::GetSystemInfo(m_systemInfo);
        if (m_systemInfo.request.has_pcb_serial()) {
            serial = m_systemInfo.request.pcb_serial();
            if (serial.size() == kSerialLength) {
                m_place.serial = serial.c_str();
                StoreRecord();
            } else {
                Sys::Printf(Sys::kLogWarning, " %s: serial_no: illegal size(%d)\n", kLogName,
                            static_cast<int>(serial.size()));
            }
        }
    }
    m_current = m_serials.insert(serial).first;
    m_currentSerial = serial;
    if (serial.size() > kRoleDigit) {
        switch (serial[kRoleDigit]) {
        case '0':
            SetPcbId(m_place.pcbId >= 0 && m_place.pcbId <= kLastDrivePcbId ? m_place.pcbId : 0);
            break;
        case '1':
            SetPcbId(kTerminalPcbId);
            break;
        default:
            ClearRole();
            break;
        }
    }
}

void DebugNetwork::Impl::ApplySerial() {
    m_currentSerial = *m_current;
    Sys::Network::Stop();
    if (m_currentSerial.size() == kSerialLength) {
        switch (m_currentSerial[kRoleDigit]) {
        case '0':
            m_place.kind = CabinetKind::Drive;
            if (m_place.pcbId < 0) {
                SetPcbId(0);
            } else if (m_place.pcbId > kLastDrivePcbId) {
                SetPcbId(kLastDrivePcbId);
            }
            break;
        case '1':
            m_place.kind = CabinetKind::Terminal;
            SetPcbId(kTerminalPcbId);
            break;
        default:
            ClearRole();
            break;
        }
        m_place.serial = m_currentSerial.c_str();
    } else {
        // The network starts again as the board stored before.
        Sys::Printf(Sys::kLogError, " %s: illegal length(%d)\n", kLogName, static_cast<int>(m_currentSerial.size()));
    }
    StoreRecord();
    Sys::Network::Start(m_place.serial.c_str());
    m_lastResult.clear();
    m_niRegisterState = kNotSent;
    m_niPlaceListState = kNotSent;
}

// ---- The frame

ModeId DebugNetwork::Impl::Step(const PadWords& words) {
    const NetworkStatus& status = GameInfo::GetInstance().GetNetworkStatus();
    m_bNetworkReady = status.GetStatus(NetworkStatus::kAuthentication) == ESystemState_OK &&
                      status.GetStatus(NetworkStatus::kMakerService) == ESystemState_OK;
    Sys::Network::GetSystemInfo(m_systemInfo);
    Update();
    if (m_bNetworkReady) {
        if (m_niRegisterState == kNotSent) {
            m_niRegisterState = kSent;
            Request("register_system_info");
        }
        if (m_niRegisterState == kSucceeded && m_niPlaceListState == kNotSent) {
            m_niPlaceListState = kSent;
            Request("place_list");
        }
    }
    if (DeveloperInput::IsExitChord(words)) {
        m_bExitRequested = true;
    }
    if ((words.repeat & DeveloperInput::kPadUp) != 0) {
        m_current = m_current == m_serials.begin() ? std::prev(m_serials.end()) : std::prev(m_current);
    }
    if ((words.repeat & DeveloperInput::kPadDown) != 0) {
        m_current = std::next(m_current) == m_serials.end() ? m_serials.begin() : std::next(m_current);
    }
    if (IsDriveSerial(*m_current)) {
        if ((words.repeat & DeveloperInput::kPadLeft) != 0) {
            SetPcbId(std::max(m_place.pcbId - 1, 0));
        }
        if ((words.repeat & DeveloperInput::kPadRight) != 0) {
            SetPcbId(std::min(m_place.pcbId + 1, kLastDrivePcbId));
        }
    }
    if ((words.pressed & kKeyApply) != 0) {
        ApplySerial();
    }
    if ((words.pressed & kKeyStop) != 0) {
        Sys::Network::Stop();
    }
    if ((words.pressed & kKeyService) != 0) {
        m_bSwitchRequested = true;
    }
    // No answer may arrive for an object that has gone.
    if (m_bSwitchRequested && !IsBusy()) {
        m_bSwitchRequested = false;
        return kModeServiceTest;
    }
    if (m_bExitRequested && !IsBusy()) {
        m_bExitRequested = false;
        return kModeDebugMenu;
    }
    SendHeartBeat();
    return kModeNone;
}

void DebugNetwork::Impl::SendHeartBeat() {
    ++m_niFrames;
    pb::Message message;
    pb::HeartBeat& beat = *message.mutable_heart_beat();
    beat.set_frame_number(static_cast<std::uint32_t>(m_niFrames));
    if (!m_currentSerial.empty()) {
        beat.set_pcb_serial(m_currentSerial);
    }
    Sys::Network::PostMessage(message);  // Also while the link is down: a refused send is of no consequence.
}

// ---- The requests

bool DebugNetwork::Impl::FillRegisterSystemInfo(pb::RegisterSystemInfoRequest& request) {
    // Whole, even when incomplete: the service then refuses it.
    request = m_systemInfo.request;
    Sys::Printf(Sys::kLogInfo, " %s: register_system_info: pcb_serial=%s, rom_version=%d\n", kLogName,
                request.pcb_serial().c_str(), static_cast<int>(request.rom_version()));
    return true;
}

bool DebugNetwork::Impl::OnRegisterSystemInfo(const pb::RegisterSystemInfoResponse& response) {
    if (!GetError() && response.IsInitialized() && response.error() == 0) {
        m_niRegisterState = kSucceeded;
        m_uiRegionId = response.region_id();
        m_placeId = response.place_id();
        m_lastResult = kSuccess;
        Sys::Printf(Sys::kLogInfo, " %s: register_system_info: region_id=%d, place_id=%s\n", kLogName,
                    static_cast<int>(m_uiRegionId), m_placeId.c_str());
    } else {
        m_niRegisterState = kFailed;
        m_lastResult = FailureText(GetError());
        Sys::Printf(Sys::kLogError, " %s: register_system_info: failed(%s)\n", kLogName, m_lastResult.c_str());
    }
    return true;
}

bool DebugNetwork::Impl::FillPlaceList(pb::PlaceListQuery&) {
    return true;  // Every region's.
}

bool DebugNetwork::Impl::OnPlaceList(const pb::PlaceList& response) {
    Sys::Printf(Sys::kLogInfo, " %s: place_list\n", kLogName);
    if (!GetError() && response.IsInitialized()) {
        m_niPlaceListState = kSucceeded;
        m_placeList = response;
        m_lastResult = kSuccess;
        Sys::Printf(Sys::kLogInfo, " %s: place_list size=%d\n", kLogName, m_placeList.places_size());
    } else {
        m_niPlaceListState = kFailed;
        m_lastResult = FailureText(GetError());
        Sys::Printf(Sys::kLogError, " %s: place_list failed(%s)\n", kLogName, m_lastResult.c_str());
    }
    return true;
}

}  // namespace Mode
