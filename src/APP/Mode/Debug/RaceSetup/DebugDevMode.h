// The development race set-up: a developer picks one of seven kinds of race (story, target, time attack, a versus
// race over the cabinet link, and three free runs), edits that kind's values and the race settings on text-less
// pages, and starts the race. The choices go into the play state and are remembered for the next visit.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "APP/Game/PlayState/Records/UserData.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Mode/Debug/RaceSetup/DevModeSettings.h"

namespace k529::protobuf {
class Message;
}

namespace Mode {

class VSNetCommon;

class DebugDevMode final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(60);

    enum Kind : int {
        kKindStory,
        kKindTarget,
        kKindTimeAttack,
        kKindVersus,
        kKindArea,
        kKindStage,
        kKindFourCarArea,
        kKindCount,
    };

    /// Each kind has the page of its own number + 1.
    enum Page : int {
        kPageKind,
        kPageStory,
        kPageTarget,
        kPageTimeAttack,
        kPageVersus,
        kPageArea,
        kPageStage,
        kPageFourCarArea,
        kPageRace,
        kPageCar,
    };

    // Keys, in the pad codes of the development pad and the game input.
    static constexpr std::uint32_t kKeyCarPage = 0x0001;
    static constexpr std::uint32_t kKeyForcedRival = 0x0001;  ///< Held at the versus decide.
    static constexpr std::uint32_t kKeyDecide = 0x0002;
    static constexpr std::uint32_t kKeyBack = 0x0004;
    static constexpr std::uint32_t kKeyPcbId = 0x0020;    ///< Versus page.
    static constexpr std::uint32_t kKeyGroupId = 0x0080;  ///< Versus page.
    static constexpr std::uint32_t kKeyLit = 0x0020;      ///< Race-settings page.
    static constexpr std::uint32_t kKeyEffectPoints = 0x0040;
    static constexpr std::uint32_t kKeyCourseData = 0x0080;

    static constexpr int kRowCount = 32;
    static constexpr int kCabinetCount = 4;
    static constexpr int kMaxRivals = kCabinetCount - 1;
    static constexpr int kGroupCount = 16;
    static constexpr int kCourseDataSets = 10;
    /// Frames between the start of the linking and the versus race, so that every cabinet has seen the others ready.
    static constexpr int kLinkFrames = 10;
    static constexpr const char* kRoadTexture = "sim:data/TEST/Texture/RoadDummy.qot";
    static constexpr std::uint32_t kRoadTextureIndex = 0x7f000002;
    static constexpr const char* kGuestName = "ＧＵＥＳＴ";
    static constexpr const char* kLinkCarName = "もれそうや";

    /// What the versus kind knows of the other cabinets and of itself.
    struct Versus {
        struct Cabinet {
            int carModel = -1;  ///< -1: the cabinet shows no car.
            int tunePower = 0;
            int tuneHandling = 0;
        };

        bool decided = false;  ///< The race-settings page has been decided.
        bool linking = false;  ///< Every cabinet has said it is ready; the cabinets' data are frozen.
        int linkFrames = 0;
        int groupId = 0;  ///< Of the cabinet link, 0 to 15.
        int pcbId = 0;    ///< This cabinet's, 0 to 3.
        bool allAssist = false;
        int rivalCount = 0;
        std::array<Cabinet, kCabinetCount> cabinets{};
        int rank = 0;  ///< The course words that the other cabinets are told.
        int stage = 0;
        int assist = 0;
    };

    DebugDevMode();
    ~DebugDevMode() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;
    /// One frame with link messages of the caller's, by pcb id, in place of the cabinet link's.
    ModeId StepWith(const PadWords& words, std::span<const k529::protobuf::Message> messages);

    int GetPage() const { return m_niPage; }
    int GetKind() const { return m_niKind; }
    int GetCursor() const { return m_niCursor; }
    int GetRow(int row) const { return m_rows[row]; }
    const Versus& GetVersus() const { return m_versus; }
    /// The page as the developer reads it, and as the probe names the screen.
    std::string DescribePage() const;

    /// The message that this cabinet sends in the versus kind, as the last frame built it.
    const k529::protobuf::Message& GetLinkMessage() const;

    /// One step of a row's value through 0 to `last`, or through `first` to `last`; each wraps at both ends.
    static int StepDown(int value, int first, int last);
    static int StepUp(int value, int first, int last);
    /// A start distance held down or up by `step` metres, wrapping between 0 and `top`.
    static int DistanceDown(int value, int step, int top);
    static int DistanceUp(int value, int step, int top);

    /// An area group's first and last area.
    struct AreaGroup {
        int first;
        int last;
    };
    static constexpr std::array<AreaGroup, 7> kAreaGroups = {{
        {9, 84},
        {85, 88},
        {89, 90},
        {1, 8},
        {91, 94},
        {134, 134},
        {95, 133},
    }};

private:
    struct LinkMessage;

    // A page's step answers the next mode, or kModeNone.
    ModeId StepKindPage(const PadWords& words);
    ModeId StepStoryPage(const PadWords& words);
    ModeId StepTargetPage(const PadWords& words);
    ModeId StepTimeAttackPage(const PadWords& words);
    ModeId StepVersusPage(const PadWords& words);
    ModeId StepAreaPage(const PadWords& words);
    ModeId StepStagePage(const PadWords& words);
    ModeId StepRacePage(const PadWords& words);
    ModeId StepCarPage(const PadWords& words);

    // The decides, which write the play state.
    void DecideStory();
    void DecideTarget();
    void DecideTimeAttack();
    void DecideVersus();
    void DecideArea();
    void DecideStage();
    void DecideCar();
    ModeId DecideRace(const PadWords& words);
    void SetUpFourCars();
    void SetUpBattle(const PadWords& words);

    /// Moves the cursor, and steps the row under it with left and right, through 0 to `last` of each row.
    void StepRows(const PadWords& words, std::span<const int> lasts);
    void MoveCursor(const PadWords& words, int rowCount);
    void OpenKindPage();
    void OpenKindsPage();  ///< The page of the current kind, with its remembered values.
    void OpenRacePage();
    void PrepareVersus();
    void ApplyPlace();  ///< The group and pcb id into the play state and the network.

    ModeId ExchangeLink(ModeId answer, std::span<const k529::protobuf::Message> messages);
    /// Keeps this cabinet at the entry of the linked-play match once decided, as the drive menu's versus entry does.
    void HoldMatchEntry();
    /// Whether this cabinet's linked-play state is one of a versus match.
    bool IsInMatch() const;
    /// Out of the linked-play match, as a player who declines the continue screen.
    void LeaveMatch();

    int m_niPage = kPageKind;
    int m_niKind = kKindStory;
    int m_niCursor = 0;
    std::array<int, kRowCount> m_rows{};
    SettingInfo m_tuning;  ///< The class record that the race-settings page edits.
    int m_niCourseData = 0;
    bool m_bEffectPoints = false;
    bool m_bLit = true;
    Versus m_versus;
    std::unique_ptr<LinkMessage> m_pLink;
    std::unique_ptr<VSNetCommon> m_pMatch;  ///< The linked-play match that the versus race checks its members by.
};

}  // namespace Mode
