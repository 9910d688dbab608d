// What passes between the rig and the probe inside a cabinet: one record to a packet, over a socket that the cabinet
// inherits. Both ends come from one build.
#pragma once

#include <array>
#include <cstdint>

#include "rig/Driver/Driver.h"

namespace rig {

inline constexpr char kProbeSocketVariable[] = "CABINET_PROBE_SOCKET";  ///< The descriptor's number.
/// Set: the probe runs the developer program's modes.
inline constexpr char kProbeDeveloperVariable[] = "CABINET_PROBE_DEVELOPER";
/// A file: the probe appends there a line "SCREEN PICTURES SECONDS RASTER_MS" for each stretch of frames that begin on
/// one screen: the pictures that reached the display, and the raster threads' CPU time over the stretch. Every frame of
/// a stretch on a screen whose name begins with one of those in kProbePictureScreensVariable is rasterised with the
/// raster switch off, as on a cabinet; the others are left to the raster switch, and their raster time reads 0.
inline constexpr char kProbePictureLogVariable[] = "CABINET_PROBE_PICTURE_LOG";
/// The beginnings of screen names, separated by commas.
inline constexpr char kProbePictureScreensVariable[] = "CABINET_PROBE_PICTURE_SCREENS";
/// A file: on the screens whose names begin with kProbeSceneCostsScreenVariable, the probe switches each render scene
/// that was on when the screen came, and the race's cars, effects and course, off in turn in every other frame, and
/// appends there, as it ends, the raster threads' median CPU time a picture with everything, and a line for each: the
/// median of what a picture without it saves against the one just before with it. Each of those frames waits for its
/// picture to be drawn. The screen then shows pictures with something missing, at a lower rate, and its picture log
/// counts them too.
inline constexpr char kProbeSceneCostsVariable[] = "CABINET_PROBE_SCENE_COSTS";
inline constexpr char kProbeSceneCostsScreenVariable[] = "CABINET_PROBE_SCENE_COSTS_SCREEN";
/// In the cabinet's folder: the probe appends there a line "END STATUS MILLISECONDS REQUEST" for each request of the
/// cabinet's to the game server or the shop's relay as it ends: END in milliseconds since 1970 by the system clock, the
/// HTTP status (502 or 504 for a request that got no answer), the milliseconds since it was sent, and the method's name
/// or the resource's path and query.
inline constexpr char kProbeRequestLogFile[] = "probe-requests.log";
/// In the cabinet's folder: the probe appends there a line "MODE HOW INDEX SCREEN" for each shader program that the
/// cabinet links again after the driver had forgotten it: the mode's id, "load" for a link that a load made ahead or
/// "draw" for one that a draw had to wait for, the program's global index in hex, and the screen as the probe last
/// reported it ("-" before the first).
inline constexpr char kProbeLinkLogFile[] = "probe-links.log";

/// Within a mode: for the start-up, its state. Empty between modes.
using ScreenName = std::array<char, 48>;

/// A race as the frame left it.
struct RaceReport {
    bool isRacing = false;   ///< The race library runs a race.
    int32_t state = 0;       ///< An rk::ERaceState.
    float countDown = 0.0f;  ///< Seconds left of it.
    float raceTime = 0.0f;   ///< Seconds.
    DriverView view;         ///< What a driver sees.
    /// Millimetres to the goal of the racers, by the race's car index: the player's car and the rivals'. An empty place
    /// holds the race library's largest float.
    std::array<float, 4> restDistance{};
};

/// This cabinet in the shop's versus link.
struct VersusReport {
    int32_t state = -1;  ///< Its k529::protobuf::ModeState.
    int32_t joined = 0;  ///< Cabinets in its match, itself included.
    int32_t runArea = -1;
    int32_t startRamp = -1;
    int32_t timezone = -1;
    int32_t randomSeed = 0;  ///< Of the race, as the first cabinet of the match drew it.
};

/// The player's ghost battles, as the play state holds them.
struct TargetReport {
    uint32_t carId = 0;          ///< The player's car, as the server numbers it; 0 for one that it does not know.
    uint32_t opponentCarId = 0;  ///< The chosen ghost's car on the server; 0 for a ghost that is not a player's.
    int32_t ownedDressUpParts = 0;
    int32_t addedDressUpParts = 0;  ///< By the last battle.
    int32_t raceArea = -1;          ///< The area of the play state's ramp.
    int32_t menuArea = -1;          ///< Under the cursor of the area choice of the ghosts by level; -1 elsewhere.
    /// Race slot 0's car from its custom colour to its special sticker's colour, in the order of its fields.
    std::array<uint32_t, 15> dressUp{};
};

/// One entry of an error list.
struct ErrorReport {
    uint32_t number = 0;  ///< The E-number.
    uint32_t time = 0;    ///< Seconds since 1970.
};

/// An error list, newest first.
struct ErrorListReport {
    uint32_t count = 0;
    std::array<ErrorReport, 20> entries{};
};

/// The records that the cabinet keeps on its disk, as it holds them. All 0 until it has read them.
struct RecordsReport {
    uint32_t coins = 0;                       ///< The drive's coin counter, in total.
    std::array<ErrorListReport, 2> errors{};  ///< The operator's error list and the game server's.
};

/// The shop's event as this cabinet holds it.
struct EventReport {
    int32_t mode = 0;       ///< The place record's event mode: above 0 while the shop holds an event.
    int32_t nameCount = 0;  ///< Drivers of the last event race whose names the place record holds.
    int32_t position = 0;   ///< The player's place in the last versus race, 0 for the winner, for the game over.
};

/// The event scene in use, the one a race plays or the editor edits, and the camera key that its timeline is in.
struct SceneReport {
    int32_t number = -1;         ///< Of the scene, 0 to 221; -1 while there is none.
    bool isCameraShown = false;  ///< The race is on the screen, and its view takes its camera from the scene.
    float cameraFrame = 0.0f;    ///< Of the timeline's current channel.
    int32_t keyType = -1;        ///< Of the key that covers the camera frame; -1 for none.
    int32_t keyStart = -1;       ///< Its first frame.
    float keyLength = -1.0f;     ///< In frames.
    float carFrames = 0.0f;      ///< The last frame of car 0's run; 0 without one.
};

/// The operator's test mode, while it runs.
struct TestModeReport {
    std::array<int32_t, 5> errors{};  ///< The E-numbers that its main menu shows, newest first; 0 after the last.
    int32_t gameVolume = -1;          ///< Of the settings.
    int32_t credits = 0;              ///< Of the play state.
    int32_t boardCoins = 0;           ///< The coin count of the I/O board, not yet taken.
    int32_t cursorText = 0;           ///< The text of the row under the cursor of the screen shown; 0 for none.
    int32_t dialog = 0;               ///< The terminal's batch dialog, 0 closed to 6.
    int32_t batchState = 0;           ///< The batch-setting state that the cabinet publishes.
    int32_t deviceDisplay = -1;       ///< What the magnetic card or card dispenser test shown has on its lines.
    int32_t deviceError = 0;          ///< The E-number that that test keeps.
    int32_t loggedErrors = 0;         ///< Entries of the error log that the operator sees.
    int32_t newestLogged = 0;         ///< The E-number of the newest of them; 0 with none.
    /// The counts of the credit record that the main menu shows: coin credits used, service credits used, cards bought.
    std::array<int32_t, 3> playCounts{};
};

/// Where the attract's rotation stands, as the play state holds it: the movie that its next movie mode plays, 0 to 2,
/// and the kind of ranking that it showed last, 0 before the first. Each round of the attract moves both on by one.
struct AttractReport {
    int32_t movie = -1;
    int32_t ranking = -1;

    bool operator==(const AttractReport&) const = default;
};

/// The player's car settings as the play state holds them, and the music level that the sound manager plays at.
struct SettingsReport {
    int32_t transmission = -1;  ///< What the race's set-up takes: 0 automatic, 1 manual.
    int32_t meter = -1;         ///< The meter design of the player's car, 0 to 4.
    int32_t musicLevel = -1;    ///< The player's music volume, 0 (silent) to 3; -1 without a sound manager.
};

/// After every frame.
/// What the engine holds of textures, as the menus' texture dump counts them.
struct TextureReport {
    static constexpr int kBankCount = 256;
    int32_t count = 0;                              ///< In every bank together.
    std::array<uint32_t, kBankCount / 32> banks{};  ///< Bit n of word n / 32: bank n holds a texture.

    bool operator==(const TextureReport&) const = default;
};

struct ProbeReport {
    int32_t mode = -1;
    ScreenName screen{};  ///< As the frame began.
    int32_t error = 0;    ///< The E-number in the error window; 0 while it is closed.
    int32_t gameCost = 0;
    int32_t credits = 0;      ///< Of the play state.
    bool isOnline = false;    ///< As its signal icon would show it: the play state online, and not in offline mode.
    bool serverComm = false;  ///< The play state's online flag alone, which a terminal's heart beat carries.
    /// The play state's word for the board's authentication with the maker's service: 0 not begun, 1 under way, 2
    /// failed, 3 accepted.
    int32_t makerAuthentication = 0;
    bool isHolding = false;  ///< The frame is on the display, and the cabinet stands still until kResume.
    /// While holding: the screen whose photograph was asked for. A frame that was not drawn in time leaves the picture
    /// to a later frame, which may have begun on another screen.
    ScreenName heldFor{};
    int32_t frame = 0;  ///< Counts the frames since the game began.
    RaceReport race;
    float clearTime = 0.0f;       ///< Of the play state's last race result, in seconds.
    int32_t timeAttackTime = -1;  ///< Of the play state's time-attack record, in milliseconds; -1 for none.
    int32_t personalBest = 0;     ///< The server's best time of the car on the chosen course, in milliseconds; 0: none.
    int32_t raceRank = 0;         ///< The player's place in the play state's last race result, 0 for the winner.
    VersusReport versus;
    uint32_t storyClearBits = 0;  ///< The player's cleared story episodes, one bit an episode.
    int32_t tuningSteps = 0;      ///< The player's car's power and handling steps together.
    TargetReport target;
    RecordsReport records;
    EventReport event;
    SceneReport scene;
    TestModeReport testMode;
    TextureReport textures;
    SettingsReport settings;
    AttractReport attract;
};

struct ProbeCommand {
    enum Kind : uint8_t {
        kHoldAt,  ///< Once, in the next frame that begins on `screen`.
        kResume,
    };

    Kind kind = kResume;
    ScreenName screen{};
};

}  // namespace rig
