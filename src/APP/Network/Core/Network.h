// The cabinet's one door to the network: the game server's stubs, the cabinet link, the self-check, and the commands
// that the monitor carries out.
//
//     Initialize(5); SetRegion(...); SetSelfPcbId(...); Start(serial);
//     once a frame: CheckNetwork(words);
//     GetRpcStub()->ping(&controller, &request, &response, closure);    // needs Controller.h and service.pb.h
//
// Without an instance every function answers false, 0 or nothing, and a call on a stub fails at once.
#pragma once

#include <array>
#include <boost/system/error_code.hpp>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "APP/Network/Core/CheckState.h"

namespace boost::asio {
class io_context;
}
namespace k529::protobuf {
class Message;
class Resource_Stub;
class Rpc_Stub;
}  // namespace k529::protobuf

struct SystemInfoRequestData;

namespace Sys {

namespace Net {
struct Parts;
}

class Network {
public:
    class Controller;
    class Impl;

    /// The indices of the status words.
    enum StatusWord { kLocalNetwork = 0, kAuthentication = 1, kMakerService = 2, kStatusWordCount = 3 };
    using StatusWords = std::array<Net::CheckState, kStatusWordCount>;
    using DownloadCompletion = std::function<void(const boost::system::error_code&)>;

    Network() = delete;

    // ---- Life cycle and self-check. Main thread only.

    /// The cabinet link gets `cabinetCount` slots; outside 1 to 255 there is none. The monitor's queues must exist.
    static bool Initialize(int cabinetCount, const Net::Parts& parts);
    static bool Initialize(int cabinetCount);  ///< Without relay, downloader, network log or maker's service.
    static void Finalize();

    /// Starts the parts of the role that the serial's sixth character gives, and begins the self-check. When
    /// already started it checks and authenticates again.
    static void Start(const std::string& boardSerial);

    /// Stops the parts, and returns once every call in flight has failed and run its closure.
    static void Stop();

    static void StartProxy();
    static void ClearProxyStorage();

    /// Renews the address, then repeats the self-check and the authentication. Does nothing while IsChecking.
    static void Renew();

    /// Advances the self-check and any monitor command by one step. Nothing below finishes unless this is called.
    static void CheckNetwork(StatusWords& words);

    /// These three apply from the next self-check. An offline cabinet does not authenticate: its word stays None.
    static void SetOffline(bool isOffline);
    static void SetRegion(int regionCode);
    static void SetTimeZoneOffset(int seconds);

    // ---- Tests and commands. Main thread only. Each answers false, and does nothing, while IsChecking.

    static bool SetDate(std::time_t secondsSince1970);
    static bool StartNtp();
    static bool StopNtp();

    /// Their results appear in GetSystemInfo. A lost cable also fails the local network's word, until it is back.
    static bool StartCableCheck();
    static bool StartLocalTest();
    static bool StartOnlineCheck();
    static bool StartWiFiCheck();

    /// Works at any time, and does not return until the monitor has been told.
    static void Reboot(const std::string& arguments);

    // ---- State. Any thread.

    /// True during the self-check, which includes the authentication, and during a monitor command.
    static bool IsChecking();

    static void GetSystemInfo(SystemInfoRequestData& data);
    static std::string GetProxy();  ///< The upstream proxy as "host:port", or empty.

    /// Has a package's signature verified. False while IsChecking.
    static bool CheckPackage(const std::string& path);
    static Net::CheckState GetPackageCheckResult();

    // ---- The game server. Any thread.

    /// Never null. A call copies its request and returns. The controller and the response must live until the closure,
    /// which runs exactly once, on the network thread.
    static std::shared_ptr<k529::protobuf::Rpc_Stub> GetRpcStub();
    static std::shared_ptr<k529::protobuf::Resource_Stub> GetResourceStub();

    /// Status 410 gives no error although the call failed: test Controller::Failed, not this.
    static boost::system::error_code MakeErrorCode(const Controller& controller);

    /// The completion runs exactly once; at once, with an error, unless the cabinet is authenticated.
    static void Download(const std::string& url, const std::string& saveFile, DownloadCompletion completion);

    /// Run by the network thread until Finalize. Throws std::logic_error without an instance.
    static boost::asio::io_context& GetIoService();

    // ---- The cabinet link. Any thread.

    static bool PostMessage(const k529::protobuf::Message& message);

    /// The latest state of each cabinet, by pcb id. False, with `messages` untouched, while the link is not running.
    static bool GetLanMessages(std::vector<k529::protobuf::Message>& messages, bool clear = false);
    static bool ClearLanMessages();

    static void SetSelfPcbId(int pcbId);
    static int GetSelfPcbId();
    static void SetSelfGroupId(int groupId);
    static int GroupId();
    static void SetSessionTimeout(int seconds);
    static int SessionTimeout();
};

}  // namespace Sys
