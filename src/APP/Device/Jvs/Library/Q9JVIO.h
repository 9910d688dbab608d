// The master of the JVS bus. There is one bus in the process, and its users lock Q9JVIO_GetMutex around every call.
//
// SetPort, Open, then Initialize until it answers 0; choose the features to use; then for ever Send, Receive until it
// answers something else than 0, EndCycle. Inputs arrive in the node records, and outputs leave from them.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "APP/Device/Jvs/JvioNodeImage.h"
#include "common/ByteReader.h"

enum Q9JVIO_Error {
    Q9JVIO_NO_NODES = -11,
    Q9JVIO_NO_SUCH_NODE = -12,
    Q9JVIO_TOO_MANY = -13,
    Q9JVIO_NOT_SUPPORTED = -14,
    Q9JVIO_UNKNOWN_LETTER = -15,
    Q9JVIO_PORT_FAILED = -16,
    Q9JVIO_BAD_REPLY = -17,
    Q9JVIO_TRY_RECONNECTION = -19,  ///< The bus was lost, and is being brought up again.
};

/// Node 0 stands for the master.
struct Q9JVIO_Node : Sys::Device::JvioNodeImage {
    std::string identity;
    bool serialConfigRequested = false;  ///< The parameters go out with the next poll.
    std::array<std::uint8_t, 2> serialConfig{};
    std::size_t transmitCount = 0;  ///< Sent when it is 1 to 16, and lowered as the bytes go out.
    std::array<std::uint8_t, kSerialBytes> transmitBytes{};
};

std::mutex& Q9JVIO_GetMutex();

/// Any rate but 9600, 19200 and 38400 baud means 115200.
void Q9JVIO_SetPort(std::string path, int baudRate);

/// Forgets the bus and opens the port. An R among the first 8 letters of the options turns reconnection on.
/// Answers 1; -1 when the port does not open, -2 or -3 when its attributes cannot be read or set.
int Q9JVIO_Open(std::string_view options, std::string& report);
void Q9JVIO_Close();

/// Takes the bus one step further on its way up, without waiting. Answers 0 once it is up.
int Q9JVIO_Initialize(std::string& report);
int Q9JVIO_GetRefusedAddressCount();

int Q9JVIO_GetNodeCount();
/// From 0 to 31.
Q9JVIO_Node& Q9JVIO_GetNode(int node);

/// These two wait for the nodes' answers. Node 0 means every node that takes the command. They answer 1 or an error.
int Q9JVIO_SetMainBoardId(int node, std::string_view text);
int Q9JVIO_SetBoardParam(int node, std::uint8_t parameter, std::uint8_t value, std::uint8_t key);

/// The one board parameter that polls can repeat.
inline constexpr std::uint8_t Q9JVIO_REPEATED_PARAM = 20;
/// Answers `on`, or -1 for a node that takes no parameters.
int Q9JVIO_SetParamRepeat(int node, bool on);

/// A analog inputs, B switches of a player, C coin slots, G general outputs, H hoppers, K keys, O analog outputs,
/// P players, R rotary encoders, S screen positions, T character output, W general switches. Answers how many were
/// granted, or an error.
int Q9JVIO_UseFunction(int node, char letter, int count);
/// The same for the maker's options: D DIP switches, H hoppers, S serial bytes of one poll.
int Q9JVIO_UseOption(int node, char letter, int value);

/// The board's mechanical counter follows the slot's coins while bit 0 of the mode is set.
void SetMechCoin(int node, int slot, std::uint16_t mode);

/// Writes the node's poll. Answers 1 or an error.
int Q9JVIO_Send(int node);
/// 0 while the reply is incomplete, 1 when it is in the node's record, or an error.
int Q9JVIO_Receive();
/// Counts the service switch, and applies the changes that are pending for the service counts.
void Q9JVIO_EndCycle();

/// The errno of the port's last failure.
int Q9JVIO_GetLastError();

/// See JvioControl::GetStatusText.
std::string Q9JVIO_GetStatusText(int kind, int index);
