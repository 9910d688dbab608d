// The network start test's board list, its requests and what their answers leave. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "APP/Game/PlayState/Records/PlaceInfo.h"
#include "APP/Mode/Debug/Network/DebugNetwork.h"
#include "APP/Network/Core/Service.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Mode {

class DebugNetwork::Impl final : public Sys::Service, public std::enable_shared_from_this<DebugNetwork::Impl> {
public:
    /// Of the registration and of the place list.
    enum RequestState : int { kNotSent = 0, kSent = 1, kFailed = 2, kSucceeded = 3 };

    enum Key : std::uint32_t {
        kKeyApply = 0x0002,    ///< Restarts the network as the chosen board.
        kKeyStop = 0x0004,     ///< Stops the network; only an apply starts it again.
        kKeyService = 0x0008,  ///< To the service test.
    };

    static constexpr std::size_t kSerialLength = 12;
    static constexpr std::size_t kRoleDigit = 5;  ///< '0' a drive cabinet, '1' a terminal.
    static constexpr int kNoPcbId = -1;
    static constexpr int kLastDrivePcbId = 3;
    /// Boards of a developer's rig, five drives and two terminals.
    static constexpr const char* kBuiltInSerials[] = {
        "999910990001", "999910990002", "999910990003", "999910990004", "999910990005", "999911990001", "999911990002",
    };

    Impl();
    ~Impl() override;

    void init();
    ModeId Step(const PadWords& words);

    void ApplySerial();
    void SetPcbId(int pcbId);
    /// A serial that names neither a drive nor the terminal: the cabinet has no kind and no board id.
    void ClearRole();

    const std::set<std::string>& GetSerials() const { return m_serials; }
    const std::string& GetCurrentEntry() const { return *m_current; }
    const std::string& GetCurrentSerial() const { return m_currentSerial; }
    const PlaceInfo& GetWorkingRecord() const { return m_place; }
    int GetRegisterState() const { return m_niRegisterState; }
    int GetPlaceListState() const { return m_niPlaceListState; }
    std::uint32_t GetRegionId() const { return m_uiRegionId; }
    const std::string& GetPlaceId() const { return m_placeId; }
    const std::string& GetLastResult() const { return m_lastResult; }
    int GetFrameCount() const { return m_niFrames; }

    // ---- The requests and their answers (public for tests)
    bool FillRegisterSystemInfo(k529::protobuf::RegisterSystemInfoRequest& request) override;
    bool OnRegisterSystemInfo(const k529::protobuf::RegisterSystemInfoResponse& response) override;
    bool FillPlaceList(k529::protobuf::PlaceListQuery& request) override;
    bool OnPlaceList(const k529::protobuf::PlaceList& response) override;

    SystemInfoRequestData m_systemInfo;  ///< As the network last reported it; tests set it.

private:
    bool IsDriveSerial(const std::string& serial) const;
    void StoreRecord();
    void SendHeartBeat();

    int m_niFrames = 0;
    PlaceInfo m_place;  ///< The working copy of the play state's record.
    std::set<std::string> m_serials;
    std::set<std::string>::const_iterator m_current;
    std::string m_currentSerial;
    bool m_bNetworkReady = false;
    bool m_bSwitchRequested = false;
    bool m_bExitRequested = false;
    int m_niRegisterState = kNotSent;
    std::uint32_t m_uiRegionId = 0;
    std::string m_placeId;
    int m_niPlaceListState = kNotSent;
    k529::protobuf::PlaceList m_placeList;
    std::string m_lastResult;
};

}  // namespace Mode
