// The main thread's face of the I/O board: switches, analog inputs, coins, outputs and the card vendor's serial
// channel. The board is node kIoBoardNode. Arguments out of range are ignored.
#pragma once

#include <boost/system/error_code.hpp>
#include <memory>
#include <string>
#include <thread>

#include "APP/Device/Jvs/CoinWatch.h"
#include "APP/Device/Jvs/JvioNodeImage.h"
#include "common/ByteReader.h"

namespace Sys::Device {

class JvioThread;

class JvioControl {
public:
    static void Initialize();
    static void Finalize();
    static std::shared_ptr<JvioControl> GetInstance();  ///< Creates it if need be.

    static void Update();

    /// True from the board check on, also after an error. Never true while the device is disabled.
    static bool IsReady();
    static bool IsError();
    static boost::system::error_code GetErrorCode();  ///< An Error::IoError.

    static bool IsCoinError1();  ///< A coin has been jammed for half a second.
    static bool IsCoinError2();  ///< The service switch has been held for ten seconds.
    static bool IsCoinError3();  ///< The coin counter is disconnected.

    /// This frame's image.
    static JvioNodeImage GetNodeInput(int node);

    /// Reads the output back, so it follows SetCoinLock a poll later. True without a board.
    static bool IsCoinLock();
    static void SetCoinLock(bool locked);

    /// Only the bits of the mask change.
    static void SetGeneralOutput(int node, int index, std::uint8_t value, std::uint8_t mask);
    static void SetAnalogOutput(int node, int channel, std::uint16_t value, std::uint16_t mask);

    /// At most 16 bytes, which replace any that are still waiting.
    static void WriteSerial(int node, common::ByteSpan bytes);
    /// Answers the number of bytes moved.
    static int ReadSerial(std::span<std::uint8_t> buffer);

    /// These four create the instance if need be. A count is negative while more has been taken than the board holds.
    static int GetCoinCount(int node, int slot);
    static int GetServiceCount(int node, int slot);
    /// Both LOWER the count by n, and answer 1.
    static int AddCoin(int node, int slot, int n);
    static int AddService(int node, int slot, int n);

    /// Kind 0 is the master: index 0 its link state, 1 its identity. Kind n is board n: index 0 its link state, 1 its
    /// identity, 2 its features.
    static std::string GetStatusText(int kind, int index);
    static void SetMechCoin(int node, int slot, std::uint16_t mode);

    JvioControl();
    ~JvioControl();

private:
    std::unique_ptr<JvioThread> m_pBoard;
    std::thread m_thread;
    std::array<JvioNodeImage, kIoBoardNode + 1> m_images{};
    CoinWatch m_coinWatch;
};

}  // namespace Sys::Device
