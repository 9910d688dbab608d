// The message ids of the start-up's screen. Their words stand in content/messages/startup.txt.
#pragma once

#include <cstdint>

namespace Mode::StartUpText {

// The ids are written out because they follow neither the order of the names nor one run of
// numbers. An entry added without a value takes the one before it plus one: after kSerialLabel,
// 18003, that would be 18004, which is kJvsLabel already.
enum Id : int32_t {
    // Labels.
    kTitle = 80335,
    kBootKindLabel = 18000,
    kRoleLabel = 18001,
    kSeatLabel = 18002,
    kSerialLabel = 18003,
    kJvsLabel = 18004,
    kCameraLabel = 18005,
    kForceFeedbackLabel = 18006,
    kIcCardLabel = 18007,
    kVenderLabel = 18008,
    kVenderIcCardLabel = 18009,
    kClockLabel = 18010,
    kOnlineLabel = 18011,
    kUpdateLabel = 18012,
    kEventSyncLabel = 18013,
    kTerminalSerialLabel = 18014,
    kGameServerLabel = 18015,
    kVersionLabel = 50042,
    kDrive1Label = 80336,
    kDrive2Label = 80337,
    kDrive3Label = 80338,
    kDrive4Label = 80339,
    kRouterLabel = 80340,
    kTouchPanelLabel = 38001,
    kCardPrinterLabel = 38002,
    kSavedRecordsLabel = 91100,

    // What a check has found.
    kChecking = 18020,
    // The results have no common step between them: kOk is 18026, kNg 18024 and kOff 18027. A
    // result therefore has to be matched to its id by name, not by adding to a base.
    kOk = 18026,
    kNg = 18024,
    kOff = 18027,
    kConfirmed = 38012,
    kFirstStart = 18018,
    kRepeatedStart = 18019,
    kDriveRole = 18022,
    kTerminalRole = 18023,
    kUnknownRole = 18021,
    kCounterDisconnected = 18025,
    kVenderEmpty = 18029,
    kCardEjected = 18030,
    kCardLeft = 38016,
    kCleaningDue = 38018,
    kNoTouchPanel = 38017,
    kOnline = 18050,
    kOffline = 18031,
    kUpToDate = 18035,
    kUpToDateWhileBusy = 18032,
    kDownloading = 18033,
    kUpdateReady = 18034,
    kRevisionMismatch = 15037,
    kNotConnected = 38011,
    kSavedRecordsDamaged = 91101,

    // Warnings and prompts.
    kStartingWarning = 18017,
    kWheelWarning = 18028,
    kTerminalWait1 = 18047,
    kTerminalWait2 = 18048,
    kCleaningPrompt1 = 38020,
    kCleaningPrompt2 = 38021,

    // The cleaning of the card printer.
    kCleaningTitle = 38022,
    kUnitStatusLabel = 80342,
    kCleaningFooter = 38023,
    kCleaningCardNeeded = 38024,
    kInsertCleaningCard = 38025,
    kEnterCancels = 38026,
    kEnterLeaves = 49044,
    kCleaningRuns = 38028,
    kPleaseWait = 17001,
    kCleaningDone = 38029,
    kTakeCleaningCard = 38030,
    kCardReadErrorJP = 80413,

    // The software update.
    kReady1 = 18038,
    kReady2 = 18039,
    kReady3 = 80343,
    kReady4 = 18041,
    kApplying1 = 38008,
    kApplying2 = 18036,
    kApplying3 = 18037,
    kApplying4 = 18042,
    kDownload1 = 18043,
    kDownload2 = 18044,
    kDownload3 = 18045,
};

}  // namespace Mode::StartUpText
