// What the start-up has found so far. Its checks write this, and its screen shows it.
#pragma once

#include <array>
#include <boost/system/error_code.hpp>
#include <cstdint>

namespace Mode {

/// Each line of the screen stays hidden until its check begins.
struct StartUpStatus {
    enum class BootKind { Hidden = -1, Checking, First, Repeated };
    enum class Role { Hidden = -1, Relay, Drive, Terminal, Invalid };
    enum class Warning { Hidden = -1, Starting, WheelMoves };
    enum class Jvs { Hidden = -1, Checking, Good, Error, CounterDisconnected };
    enum class Check { Hidden = -1, Checking, Good, Failed };
    enum class Online { Hidden = -1, Checking, Good, Failed, Skipped };
    enum class Update { Hidden = -1, Checking, None, NoneWhileBusy, Downloading, Ready, Unchecked, Skipped };
    enum class EventSync { Hidden = -1, Checking, Good, Error, RevisionMismatch };
    enum class GameServer { Hidden = -1, Checking, Reached, Off, Failed };
    enum class Drive { Hidden = -1, Absent, Present };

    /// Of a device that the operator can switch off. The last two are the card printer's alone.
    enum class Device {
        Hidden = -1,
        Checking,
        Good,
        Off,
        Error,
        Attention,  ///< The dispenser is empty, its reader held a card, or the printer still holds one.
        CleaningDue,
        NoTouchPanel,  ///< Cleaning cannot be asked for.
    };

    enum class UpdateScreen { Hidden = -1, Ready, Applying, Downloading };
    enum class Cleaning { Hidden = -1, AskCard, WaitCard, Clean, WaitTaken, Error, Cancel, WaitCancelledTaken };

    static constexpr int kDriveCount = 4;
    static constexpr int kSpinnerHidden = -1;
    static constexpr int kSpinnerFrames = 64;  ///< For one turn.

    BootKind bootKind = BootKind::Hidden;
    Role role = Role::Hidden;
    Warning warning = Warning::Hidden;
    Jvs jvs = Jvs::Hidden;
    Check camera = Check::Hidden;
    Device forceFeedback = Device::Hidden;
    Device icCard = Device::Hidden;
    Device vender = Device::Hidden;
    Device venderIcCard = Device::Hidden;
    Check touchPanel = Check::Hidden;  ///< Failed also when it is switched off.
    Device cardPrinter = Device::Hidden;
    Check clock = Check::Hidden;
    Online online = Online::Hidden;
    Update update = Update::Hidden;
    EventSync eventSync = EventSync::Hidden;
    GameServer gameServer = GameServer::Hidden;
    std::array<Drive, kDriveCount> drives = {Drive::Hidden, Drive::Hidden, Drive::Hidden, Drive::Hidden};
    Check router = Check::Hidden;
    Check savedRecords = Check::Hidden;  ///< Shown only when one is lost.

    bool showsTerminalWait = false;
    bool showsRemoveCard = false;
    bool showsCleaningPrompt = false;
    Cleaning cleaning = Cleaning::Hidden;  ///< Any other replaces the whole screen.
    UpdateScreen updateScreen = UpdateScreen::Hidden;
    uint32_t updateVersion = 0;  ///< Packed.
    int downloadPercent = 0;

    int frames = 0;  ///< Of the current wait; texts blink by it too.
    int spinner = kSpinnerHidden;

    boost::system::error_code error;  ///< What has stopped the start-up.
};

}  // namespace Mode
