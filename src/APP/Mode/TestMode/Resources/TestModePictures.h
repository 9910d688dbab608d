// The pictures of the operator's screens: the start-up, the test mode and the batch setting each load them as a bank.
#pragma once

#include <cstdint>

namespace Mode {

inline constexpr const char* kTestModePictureFile = "sim:/data/Common/Texture/TestMode.qot";
inline constexpr int kTestModePictureBank = 249;

/// Global texture indices.
enum TestModePicture : uint32_t {
    kFirstTestModePicture = 0x79000000,
    kPictureDriveUpdate = kFirstTestModePicture,
    kPictureWaitBanner = 0x79000001,
    kPictureTakeCard = 0x79000002,
    kPictureCleaningPrompt = 0x79000003,
    kPictureTerminalUpdate = 0x79000004,
    kPictureApplying = 0x79000005,
    kPictureDownloading = 0x79000006,
    kPictureTouchTarget = 0x79000007,  ///< Drawn centred on the point to touch.
    kPictureTouchMarker = 0x79000008,  ///< Drawn centred on the last touch.
    kPictureColourBars = 0x79000009,   ///< 1360 x 768.
    kPictureCrossHatch = 0x7900000A,   ///< 1360 x 768.
    kPictureDialog = 0x7900000D,       ///< An empty window.
};

}  // namespace Mode
