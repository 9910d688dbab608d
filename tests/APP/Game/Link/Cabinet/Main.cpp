// A cabinet that is nothing but its linked play, on the real link: `link-cabinet PCB_ID`. Its standard input is a
// packet socket, on which it takes one request "Name argument" a frame and answers with a number.
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/LinkPaths.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Monitor/Client.h"
#include "APP/System/Monitor/Queues.h"
#include "APP/System/Monitor/Server.h"
#include "APP/System/Protobuf/message.pb.h"
#include "engine/Display/VSync.h"
#include "platform/Tools/SimulatedRunner.h"

namespace {

using namespace std::chrono_literals;
using Mode::GameInfo;
using Mode::NetManager;
using Mode::VSNetCommon;

// Maps request names to functions from an int to a double and serves them between updates of the
// link. Some handlers hold pointers to m_versus, so the object must stay where it was built.
class Cabinet {
public:
    Cabinet() {
        OfferSteps();
        OfferReadings();
        OfferPlayState();
    }

    /// False when the test has hung up.
    bool RunFrame() {
        // The blank is signalled by hand each frame. Both managers are updated before the request
        // is read, so an answer reflects the state of this very frame.
        QO::System::VSync::Get().SignalBlank();
        m_manager->Update();
        Mode::NetMgr::GetInstance().Update();

        char request[64];
        // Does not block, so the link keeps running while the test is silent. Without a request
        // recv gives -1 and the loop goes on; 0 means that the other end was closed. A request has
        // to fit the 64 bytes.
        const ssize_t size = recv(STDIN_FILENO, request, sizeof(request), MSG_DONTWAIT);
        if (size > 0) {
            std::string name;
            // Stays 0 when the request is a name alone.
            int argument = 0;
            std::istringstream(std::string(request, size)) >> name >> argument;
            // at() throws for a name that was not offered, and nothing here catches it, so a
            // misspelt request ends the process.
            const double answer = m_requests.at(name)(argument);
            // The answer is a raw double in the machine's own format. MSG_NOSIGNAL keeps a test
            // that has just hung up from killing the process with SIGPIPE; the next recv then sees
            // the end.
            send(STDIN_FILENO, &answer, sizeof(answer), MSG_NOSIGNAL);
        }
        return size != 0;
    }

private:
    /// The action may ignore the argument, and need not answer.
    template <typename Action>
    void Offer(const char* name, Action action) {
        // The calls with an argument are tried first, those with a result before those without.
        // SetMode takes an int and returns nothing, so it ends at the second branch and answers 0.
        // GetSeed takes nothing and gives its number at the third; a 32-bit value fits a double
        // exactly.
        m_requests[name] = [action](int argument) -> double {
            if constexpr (std::is_invocable_r_v<double, Action, int>) {
                return action(argument);
            } else if constexpr (std::is_invocable_v<Action, int>) {
                action(argument);
            } else if constexpr (std::is_invocable_r_v<double, Action>) {
                return action();
            } else {
                action();
            }
            return 0;
        };
    }

// The request is named after the method, so renaming a method changes the protocol with the tests.
// The object may be a plain pointer or the shared pointer to the manager, as std::bind_front
// accepts both.
#define OFFER(object, Class, method) Offer(#method, std::bind_front(&Class::method, object))
    void OfferSteps() {
        OFFER(&m_versus, VSNetCommon, set_state);
        OFFER(&m_versus, VSNetCommon, SetVSStart);
        OFFER(&m_versus, VSNetCommon, setSelInnerMode);
        OFFER(&m_versus, VSNetCommon, IsSyncVSInnerMode);
        OFFER(&m_versus, VSNetCommon, SelectRunAreaByPosition);
        OFFER(&m_versus, VSNetCommon, SetTimezone);
        OFFER(&m_versus, VSNetCommon, SetBgm);
        OFFER(&m_versus, VSNetCommon, SetBusy);
        OFFER(&m_versus, VSNetCommon, SetIntroduction);
        OFFER(&m_versus, VSNetCommon, SetRace);
        OFFER(&m_versus, VSNetCommon, setStartContinue);
        OFFER(&m_versus, VSNetCommon, setContinueFlag);
        OFFER(m_manager, NetManager, SetMenuTimeCount);
        OFFER(m_manager, NetManager, UpdateEventSetting);
        Offer("Show", [this](int state) { m_manager->SetModeState(state, 3600); });
    }

    void OfferReadings() {
        OFFER(&m_versus, VSNetCommon, GetRunAreaId);
        OFFER(&m_versus, VSNetCommon, GetStartRampId);
        OFFER(&m_versus, VSNetCommon, GetTimezone);
        OFFER(&m_versus, VSNetCommon, GetRandomSeed);
        OFFER(&m_versus, VSNetCommon, GetBgm);
        OFFER(&m_versus, VSNetCommon, GetDistNum);
        OFFER(&m_versus, VSNetCommon, GetDistRnd);
        OFFER(&m_versus, VSNetCommon, GetOpponentPcbId);
        OFFER(m_manager, NetManager, GetModeState);
        OFFER(m_manager, NetManager, GetSyncFlag);
        OFFER(m_manager, NetManager, GetVersusCount);
        OFFER(m_manager, NetManager, CountCabinetsInState);
        OFFER(m_manager, NetManager, GetJoinCount);
        OFFER(m_manager, NetManager, GetRankIndex);
        OFFER(m_manager, NetManager, IsMemberLost);
        OFFER(m_manager, NetManager, GetCabinetEventState);
        OFFER(m_manager, NetManager, HasReadMessages);
        OFFER(m_manager, NetManager, CheckEventConnection);
        // Needs a lambda because the path is fixed here and the request supplies just the index.
        Offer("GetOpponentWish",
              [this](int index) { return m_versus.GetOpponentIntData(index, Mode::LinkPath::kRunAreaId); });
    }
#undef OFFER

    void OfferPlayState() {
        // A reference, so the handlers that capture it refer to the GameInfo itself and stay valid
        // after this method returns. GameInfo has to be initialized before a Cabinet is built.
        GameInfo& info = GameInfo::GetInstance();
        Offer("SetMode", [&](int mode) { info.SetModeIds({static_cast<Mode::ModeId>(mode), Mode::kModeStartUp}); });
        // Replaces the whole play result; the members not named return to their defaults. SetSeed
        // does the same to the mode state.
        Offer("SetRank", [&](int rank) { info.SetPlayResult({.nRank = rank}); });
        Offer("SetSeed", [&](int seed) { info.SetModeState({.attractRandomSeed = static_cast<uint32_t>(seed)}); });
        Offer("GetSeed", [&] { return info.GetModeState().attractRandomSeed; });
        Offer("TakeChallengers", [&] {
            info.SetVersusReady(true);
            info.SetVersusContinue(true);
        });
        Offer("HoldEvent", [](int seats) {
            Sys::Setting::GameSetting::GetInstance().Set(
                {.mEventMode = Sys::Setting::kEventOn1, .mEventModeCount = static_cast<uint8_t>(seats)});
        });
        Offer("BeginBatchSetting", [&] {
            // Read, changed and stored back, so that the kind, id and serial set in main are kept.
            Mode::PlaceInfo place = info.GetPlaceInfo();
            place.mBatchSettingState = Mode::GID_BATCH_SETTING;
            info.SetPlaceInfo(place);
        });
    }

    std::shared_ptr<NetManager> m_manager = NetManager::GetInstance();
    VSNetCommon m_versus;
    std::map<std::string, std::function<double(int)>> m_requests;
};

}  // namespace

// Sets up the place and its mode first, then the link and the network, and runs frames until the
// test hangs up. The id must be given as a number, since std::stoi throws otherwise.
int main(int, char** argv) {
    const int pcbId = std::stoi(argv[1]);
    // The terminal's id alone decides the cabinet kind, the starting mode and the beginning of the
    // serial.
    const bool isTerminal = pcbId == Mode::kTerminalPcbId;

    Sys::Monitor::Queues queues;
    Sys::Monitor::Client client;
    Sys::Monitor::Server monitor({.runner = std::make_shared<platform::SimulatedRunner>(), .terminate = [] {}});
    monitor.Start();
    Sys::Monitor::Queues::Unlink();

    GameInfo& info = GameInfo::Initialize();
    Mode::PlaceInfo place;
    place.kind = isTerminal ? Mode::CabinetKind::Terminal : Mode::CabinetKind::Drive;
    place.pcbId = pcbId;
    // Drive cabinet 2 gets 280810000002. The id at the end keeps the serials of several cabinets
    // apart.
    place.serial = (isTerminal ? "28081100000" : "28081000000") + std::to_string(pcbId);
    info.SetPlaceInfo(place);
    info.SetModeIds({isTerminal ? Mode::kModeTerminalAttract : Mode::kModeAttract, Mode::kModeStartUp});
    NetManager::Connect(info.GetLinks());

    Sys::Network::Initialize(Mode::kTerminalPcbId + 1);
    // The offline flag and the cabinet's own id are set before Start.
    Sys::Network::SetOffline(true);
    Sys::Network::SetSelfPcbId(pcbId);
    Sys::Network::Start(place.serial.c_str());

    QO::System::VSync::Get().Init();
    // The cabinet lives in the loop's scope, so its handlers and its hold on the manager are gone
    // before the services below are finalized.
    for (Cabinet cabinet; cabinet.RunFrame();) {
        // With this pause a frame takes at least 8 ms, so at most 125 requests are answered in a
        // second.
        std::this_thread::sleep_for(8ms);
    }
    QO::System::VSync::Get().Stop();
    Mode::NetService::Finalize();
    Sys::Network::Finalize();
}
