// The terminal's magnetic card reader, writer and printer. Send a command, wait for IsReady, then ask IsError and the
// status characters. A command is refused while the unit is in error, disabled, not open or not ready.
#pragma once

#include <boost/system/error_code.hpp>
#include <memory>
#include <string_view>

#include "APP/Device/Wire/MgCardWire.h"
#include "common/ByteReader.h"

namespace Sys::Device {

class MgCard {
public:
    using Status = MgCardWire::Status;
    using Image = MgCardWire::Image;

    /// Track codes 0 to 2 are single tracks, 3 to 5 pairs of them.
    static constexpr int kAllTracks = MgCardWire::kAllTracks;

    static void Create();
    static void Finalize();
    static std::shared_ptr<MgCard> GetInstance();  ///< Null until it is created.

    /// A port that does not open is the error Disconnect.
    static bool Open();
    static void Update();

    /// Disabling gives up the running command and the error. Answers the previous setting.
    static bool SetPrinterEnable(bool enable);
    static bool GetPrinterEnable();

    /// No command is running; true without a unit.
    static bool IsReady();
    /// Acknowledges a finished command; false when there is none.
    static bool ClearDone();

    /// The unit records its errors in the error log itself.
    static bool IsError();
    static boost::system::error_code GetErrorCode();  ///< An Error::MgCardError; Read for a blank card.
    static void ClearError();

    /// Of the last reply, which may be one to a command that is still running.
    static Status GetStatusChars();
    static bool IsFirstStatus0();     ///< No card.
    static bool IsFirstStatus1To3();  ///< A card is inside.
    static bool IsFirstStatus4();     ///< A card is at the slot.
    static bool IsThirdStatus0();     ///< The command was carried out.
    static bool IsThirdStatus2();     ///< It was not, or a Cancel came too late.

    static constexpr int GetDataSize() { return MgCardWire::kImageSize; }
    /// The data of the last read, as much as fits.
    static void CopyData(std::span<std::uint8_t> buffer);

    static bool SendInitialize(bool first, bool second);
    /// ClearError, Open and SendInitialize.
    static bool Initialize();
    static bool RequestStatus();
    static bool GetCard(bool toPrinter);
    /// Waits for a card and takes it in; reads it too with `read`.
    static bool ReadData(bool read, bool flag, int trackCode);
    /// `data` must hold the tracks of the code: 69 bytes for each.
    static bool WriteData(common::ByteSpan data, int trackCode, bool flag);
    static bool Transport(char type, char first, char second, char third);
    /// At most 243 bytes.
    static bool PrintText(std::string_view text, std::uint8_t position, bool first, bool second);
    static bool Eject();
    static bool StartCleaning();

    /// Asks the running command, if there is one, to stop waiting for a card.
    static bool Cancel();

    MgCard();
    ~MgCard();

private:
    class impl;

    static impl* Unit();
    static bool Send(std::uint8_t code, std::string_view parameters = {}, common::ByteSpan data = {});

    std::unique_ptr<impl> m_pImpl;
};

}  // namespace Sys::Device
