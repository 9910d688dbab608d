/*
 * Fills and refreshes the title movies from the game's place, version and link data. A panel's
 * Create names and loads its movie; Reset then blanks the variables and texts, and SetInfo fills
 * in the cabinet count, date, serial and revision. The base class owns the movie and the step
 * table, whose refresh step calls the subclass's Refresh for the parts that change while the panel
 * is shown. Serial and revision are left out there, so a Reset has to be followed by SetInfo. The
 * event panel's refresh can also clear the stored race places.
 */
#include "APP/Layout/Menu/MenuLayoutTitle.h"

#include <array>
#include <cstdio>

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

using Mode::GameInfo;

constexpr int kDriveCabinets = 4;
constexpr size_t kSerialHalf = 6;

/// The movie's entry of a seat, with the cabinet's index, by the seat's state 0 to 4.
constexpr const char* kSeatEntries[] = {"%d:0", "%d:0", "%d:1", "%d:2", "%d:3"};
// Both the highest seat state and the one that blanks the number. SetSeatStates clamps to it,
// which keeps the index inside the five entries above.
constexpr int kSeatWithoutNumber = 4;

// The two messages of a result line are picked by different indexes: rank by the line, count by
// the number of results less one. With three results the lines take ranks 36002, 36003 and 36004,
// and all three take count 36007.
struct ResultMessages {
    int rank;
    int count;
};
/// By line, and by the number of results.
constexpr ResultMessages kResultMessages[] = {{36002, 50004}, {36003, 36006}, {36004, 36007}, {36005, 36008}};

// A start at or past the end gives an empty part; substr would throw for a start past the end. A
// serial of ten characters gives parts of six and four.
std::string SerialPart(size_t first) {
    const std::string_view serial = GameInfo::GetInstance().GetPlaceInfo().serial.View();
    return first < serial.size() ? std::string(serial.substr(first, kSerialHalf)) : std::string();
}

}  // namespace

// ---- Both ---------------------------------------------------------------------------------------------------------

const MenuLayoutTitleBase::Steps::Row MenuLayoutTitleBase::kStepRows[] = {
    {kStart, &MenuLayoutTitleBase::ModeStart},
    {kEnd, &MenuLayoutTitleBase::ModeEnd},
    {kIdle, &MenuLayoutTitleBase::ModeIdle},
    {kRefresh, &MenuLayoutTitleBase::ModeRefresh},
};

MenuLayoutTitleBase::MenuLayoutTitleBase(const char* name)
    : m_steps(*this, name, kStepRows, kStart), m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutTitleBase::~MenuLayoutTitleBase() = default;

void MenuLayoutTitleBase::CreateMovie(const char* name) {
    // The constructor registers the movie without a name, so the name has to be set before
    // CreateMovies runs.
    m_movie.SetNames(name);
    CreateMovies(true);
}

void MenuLayoutTitleBase::ModeStart() {
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Go(kIdle);
}

void MenuLayoutTitleBase::ModeEnd() {
    // The end flag stays set until the panel's next Reset, while the step itself falls back to
    // idle.
    SetEnd(true);
    Go(kIdle);
}

std::string MenuLayoutTitleBase::FormatDate() {
    const Sys::Utility::DateTime now = GameInfo::GetInstance().GetLocalTime();
    char text[32];
    // The remainders keep each field to two digits: 5 March 2024, 07:08:09 gives "240305070809".
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", (now.GetYear() - 2000) % 100, now.GetMonth() % 100,
                  now.GetDay() % 100, now.GetHour() % 100, now.GetMinute() % 100, now.GetSecond() % 100);
    return text;
}

int MenuLayoutTitleBase::DriveNumSelect(int cabinets) {
    return cabinets >= 2 && cabinets <= 4 ? cabinets - 2 : 3;
}

void MenuLayoutTitleBase::SetDate() {
    menu::SetString(m_movie, "set_date", FormatDate());
}

// ---- Title --------------------------------------------------------------------------------------------------------

void MenuLayoutTitle::Create(int variant) {
    m_niVariant = variant;
    CreateMovie(variant == kTerminal ? "MENU_D/C041/C041_03_TITLE00" : "MENU_D/B041/B041_03_TITLE00");
}

void MenuLayoutTitle::Reset() {
    // Zero is also what DriveNumSelect gives for two cabinets, so the value says nothing until
    // SetDriveNum has run.
    menu::SetInt(m_movie, "set_drive_num", 0);
    menu::SetInt(m_movie, "btn_states", 0);
    for (const char* text : {"text_serial00", "text_revision00", "text_status", "text_num00", "text_num01",
                             "text_num02", "text_num03", "set_date"}) {
        AddMenuLayoutText(text, "");
    }
    SetEnd(false);
    m_niSubState = -1;
}

void MenuLayoutTitle::SetInfo() {
    SetDriveNum();
    SetDate();
    SetSerial();
    const std::string revision = std::string("Rev.") + Sys::VersionInfo::GetInstance().GetVersionText();
    AddMenuLayoutText("text_revision00", common::CutUtf8(revision, kRevisionChars));
}

void MenuLayoutTitle::SetDriveNum() {
    menu::SetInt(m_movie, "set_drive_num", DriveNumSelect(Mode::MenuAttractInfo::GetLinkedCabinetCount(false)));
}

void MenuLayoutTitle::SetSerial() {
    // The std::string at the front makes every + join texts; two plain message pointers could not
    // be added.
    AddMenuLayoutText("text_serial00", std::string(menu::Message(50040)) + " " + SerialPart(0) + menu::Message(50041) +
                                           SerialPart(kSerialHalf));
}

void MenuLayoutTitle::SetRegionFlag() {
    const bool exportOnly = Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_EXPORT2;
    menu::SetInt(m_movie, "flg_idn_only", exportOnly ? 1 : 0);
}

// Joins one index:state pair per drive into a single string for the movie. Seat states 0, 2, 3 and
// 4 give "0:0,1:1,2:2,3:3" and leave the fourth drive's number blank. States 0 and 1 give the same
// entry.
void MenuLayoutTitle::SetSeatStates() {
    AddMenuLayoutText("text_status", menu::Message(50038));
    Mode::MenuStrUtil strings;
    std::array<std::array<char, 16>, kDriveCabinets> entries{};
    for (int cabinet = 0; cabinet < kDriveCabinets; ++cabinet) {
        char name[32];
        std::snprintf(name, sizeof name, "text_num%02d", cabinet);
        const int status = std::clamp(Mode::MenuAttractInfo::GetSeatStatus(cabinet), 0, kSeatWithoutNumber);
        AddMenuLayoutText(name, status == kSeatWithoutNumber ? "" : strings.FormatNumber(cabinet + 1, 0));
        std::snprintf(entries[cabinet].data(), entries[cabinet].size(), kSeatEntries[status], cabinet);
    }
    static_assert(kDriveCabinets == 4, "one entry of the states for each drive");
    char states[80];
    // Four entries of at most 15 characters, three commas and the terminator need 64 bytes, so
    // nothing is cut.
    std::snprintf(states, sizeof states, "%s,%s,%s,%s", entries[0].data(), entries[1].data(), entries[2].data(),
                  entries[3].data());
    menu::SetString(m_movie, "btn_states", states);
}

void MenuLayoutTitle::Refresh() {
    SetDate();
    SetDriveNum();
    if (m_niVariant == kTerminal) {
        SetSeatStates();
    }
}

// ---- Event title --------------------------------------------------------------------------------------------------

void MenuLayoutEventTitle::Create(int variant) {
    m_niVariant = variant;
    CreateMovie("MENU_D/B141/B141_01_TITLE00");
}

void MenuLayoutEventTitle::Reset() {
    for (const char* variable : {"set_drive_num", "get_scene_inout", "entry_cansel_win00", "race_result_plate"}) {
        menu::SetInt(m_movie, variable, 0);
    }
    for (const char* text : {"text_serial00", "text_revision00", "text_credit00", "text_race_result00",
                             "text_race_result01", "text_race_result02", "text_race_result03"}) {
        AddMenuLayoutText(text, " ");
    }
    AddMenuLayoutText("set_date", "");
    SetEnd(false);
    m_niSubState = -1;
}

void MenuLayoutEventTitle::SetInfo() {
    SetDriveNum();
    SetDate();
    SetSerial();
    // The message is a format of the version; only its own conversions are filled in.
    const std::string revision =
        common::FormatMessageText(menu::Message(50051), {Sys::VersionInfo::GetInstance().GetVersionText()});
    AddMenuLayoutText("text_revision00", common::CutUtf8(revision, kRevisionBytes));
}

void MenuLayoutEventTitle::SetDriveNum() {
    menu::SetInt(m_movie, "set_drive_num", DriveNumSelect(Mode::MenuAttractInfo::GetLinkedCabinetCount(true)));
}

void MenuLayoutEventTitle::SetSerial() {
    AddMenuLayoutText("text_serial00",
                      common::CutUtf8(common::FormatMessageText(menu::Message(50054), {SerialPart(0), SerialPart(6)}),
                                      kMaxLineBytes));
}

void MenuLayoutEventTitle::SetResults() {
    AddMenuLayoutText("text_credit00", " ");
    GameInfo& game = GameInfo::GetInstance();
    // This is a copy: the clearing below reaches the game's data only through SetPlaceInfo, and
    // the lines further down are built from the copy as it then stands.
    Mode::PlaceInfo place = game.GetPlaceInfo();

    int asking = 0;
    std::vector<k529::protobuf::Message> messages;
    const std::shared_ptr<Mode::NetManager> link = Mode::NetManager::GetInstance();
    // Without a link, or when the messages cannot be had, no cabinet counts as asking and the
    // stored places stay.
    if (link != nullptr && Sys::Network::GetLanMessages(messages)) {
        for (int cabinet = 0; cabinet < kDriveCabinets && cabinet < static_cast<int>(messages.size()); ++cabinet) {
            const k529::protobuf::Message& message = messages[cabinet];
            // Two sources have to agree: the link must report an event state above 0 for the
            // cabinet, and the cabinet's own message must allow a versus race. A message without
            // information does not count.
            if (link->GetCabinetEventState(cabinet) > 0 && message.has_information() &&
                message.information().mode_state() == k529::protobuf::ModeState_Vs_Allow) {
                ++asking;
            }
        }
    }
    if (asking > 0) {
        place.ClearNames();
        game.SetPlaceInfo(place);
    }

    const std::string empty = std::string(menu::Message(50053)) + menu::Message(50052);
    // The clamp keeps the index into the names and the message table within four lines. A filled
    // line implies a count of at least 1, so count - 1 below cannot go negative.
    const int count = std::clamp(place.nameCount, 0, kResultLines);
    for (int line = 0; line < kResultLines; ++line) {
        char name[32];
        std::snprintf(name, sizeof name, "text_race_result%02d", line);
        if (line < count) {
            // Longer than a line may be; it is cut at a character below.
            char text[512];
            std::snprintf(text, sizeof text, "%s／%s　%s", menu::Message(kResultMessages[line].rank),
                          menu::Message(kResultMessages[count - 1].count), place.names[line].c_str());
            AddMenuLayoutText(name, common::CutUtf8(text, kMaxLineBytes));
        } else {
            AddMenuLayoutText(name, empty);
        }
    }
}

void MenuLayoutEventTitle::Refresh() {
    SetDate();
    SetResults();
    SetDriveNum();
}
