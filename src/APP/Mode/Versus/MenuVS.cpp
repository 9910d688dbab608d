#include "APP/Mode/Versus/MenuVS.h"

#include <algorithm>
#include <cstdlib>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/LogoTable.h"
#include "APP/Game/Link/LinkPaths.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Sound/Sound.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr int kBattleSelectState = pb::ModeState_Vs_SelectBattle;
constexpr int kNoValue = -1;
constexpr const char* kDefaultPosition = "cur_pos";
constexpr const char* kBgmLayout = "MENU_D/B091/B091_05_BGM00";
constexpr const char* kOtherPlayerLabel = "lbl_chk_other_player";
constexpr int kEntryTitleMessage = 20027;
constexpr int kMenuSoundBank = 2;
constexpr int kMoveTone = 15;
constexpr int kMostStars = 9999999;
constexpr int kLogoLarge = 1;
constexpr int kLogoRangeMenu = 2;
/// The images of the rivals' maker logos, by rival.
constexpr const char* kRivalLogoImages[] = {"cmn_car_logo_s00.tga", "cmn_car_logo_s01.tga", "cmn_car_logo_s02.tga"};
/// The assist pedal: the second pedal at half travel or more.
constexpr std::uint32_t kAssistPedal = 0x20;

int ReadNumber(const char* text) {
    return text != nullptr ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

std::string Bounded(const char* text) {
    std::string bounded = text != nullptr ? text : "";
    if (bounded.size() > MenuVS::kNameLength) {
        bounded.resize(common::CutUtf8(bounded, MenuVS::kNameLength).size());
    }
    return bounded;
}

int IntOf(const pb::Message& message, const char* path) {
    return NetMgr::Impl::GetIntData(message, path);
}

/// Among the areas that the content level offers, from 1; 0 for none or an area that is not offered.
int AreaPosition(int area) {
    const std::vector<int> offered = GameInfo::GetOfferedAreas();
    const auto found = std::ranges::find(offered, area);
    return found != offered.end() ? static_cast<int>(found - offered.begin()) + 1 : 0;
}

bool IsArea(int area) {
    return area >= 0 && area < kAreaCount;
}

bool IsRamp(int ramp) {
    return ramp >= 0 && ramp < kRampCount;
}

std::string Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

void PlayMoveSound() {
    if (Sys::Sound* sound = Sys::Sound::GetInstance()) {
        sound->playSe(kMenuSoundBank, kMoveTone);
    } else {
        Sys::Printf(Sys::kLogError, "Sys::Sound::GetInstance() : It has not been generated yet\n");
    }
}

CarDispManager* CarDisplay() {
    CarDispManager* display = CarDispManager::GetInstance();
    if (display == nullptr) {
        Sys::Printf(Sys::kLogInfo, "CarDispManager::GetInstance() : It has not been generated yet\n");
    }
    return display;
}

bool HasImage(FlashCommonInOut& layout, const char* image) {
    return GetMovieImageIndex(layout.GetDocument(), image) >= 0;
}

}  // namespace

MenuVS::MenuVS(std::unique_ptr<VersusLink> link) : m_pLink(std::move(link)) {
    Reset();
}

MenuVS::~MenuVS() = default;

void MenuVS::Regist(LayoutScript& script) {
    using Command = bool (MenuVS::*)(LAYOUTSCRIPT_CommandArg*);
    struct Row {
        const char* name;
        Command command;
    };
    static constexpr Row kCommands[] = {
        {"SetNetParamLAYVal", &MenuVS::SetNetParamLAYVal},
        {"SetDelayModeNPLA", &MenuVS::SetDelayModeNPLA},
        {"ResetLAYVal", &MenuVS::ResetLAYVal},
        {"SyncNetParam", &MenuVS::SyncNetParam},
        {"SetNetInnnerMode", &MenuVS::SetNetInnnerMode},
        {"SetNetPlayerNo", &MenuVS::SetNetPlayerNo},
        {"swNetAllPlayerSel", &MenuVS::swNetAllPlayerSel},
        {"SetOmksSel", &MenuVS::SetOmksSel},
        {"SyncLampDeci", &MenuVS::SyncLampDeci},
        {"SyncDistDeci", &MenuVS::SyncDistDeci},
        {"swArea", &MenuVS::swArea},
        {"CorseAdd", &MenuVS::CorseAdd},
        {"EndVSMenu", &MenuVS::EndVSMenu},
        {"ResetCarLogo", &MenuVS::ResetCarLogo},
        {"SetCarLogo", &MenuVS::SetCarLogo},
    };
    for (const Row& row : kCommands) {
        script.addCammand(
            row.name, [this, command = row.command](LAYOUTSCRIPT_CommandArg* arg) { return (this->*command)(arg); });
    }
    script.addGameInfoGetVal("GETSTAR", [this](int*) { return GetStar(); });
    script.addGameInfoGetVal("DECILAMP", [this](int*) { return GetDeciLamp(); });
    script.addGameInfoGetVal("DECIAREA", [this](int*) { return GetDeciArea(); });
    script.addGameInfoGetVal("DECITIMEZONE", [this](int*) { return GetDeciTimeZone(); });
    script.addGameInfoGetVal("FIRSTPLAYER", [this](int*) { return IsFirstPlayer(); });
    script.addGameInfoGetVal("HAVESTAR_Test", [this](int*) { return GetHaveStar(); });
}

void MenuVS::Reset() {
    m_niAreaCursor = -1;
    m_niTimezoneCursor = -1;
    m_niAssistNow = 0;
    m_niLayoutValueCount = 0;
    m_layoutValues.fill({});
    m_bDelayMode = false;
    m_niDelayCount = 0;
    m_niStarGain = 0;
    m_logoCache.fill(-1);
    const PlaceInfo& place = GameInfo::GetInstance().GetPlaceInfo();
    m_niPlaceGroup = place.groupId;
    m_niPlacePcbId = place.pcbId;
}

void MenuVS::Start(int type) {
    Sys::Printf(Sys::kLogInfoD, "MenuVS::SetType[%d]\n", type);
    m_pLink->ClearReceived();
    Reset();
    m_bStarted = true;
    Sys::Printf(Sys::kLogInfoD, "MenuVS::Start\n");
}

void MenuVS::Stop(bool clearReceived) {
    m_bStarted = false;
    if (clearReceived) {
        m_pLink->ClearReceived();
    }
}

// ---- Each frame ------------------------------------------------------------------------------------------------

void MenuVS::Update() {
    const int innerMode = m_pLink->GetInnerMode();
    if (innerMode == kVSInnerSelectBattle) {
        UpdateEntryTexts();
        CheckOtherPlayer();
    }
    if (innerMode == kVSInnerSelectTimezone) {
        const std::shared_ptr<Sys::Device::GameInput> input = GameInfo::GetInstance().GetGameInput();
        m_niAssistNow = input && (input->GetCursorOn() & kAssistPedal) != 0 ? 1 : 0;
    }
    if (innerMode == kVSInnerSelectTimezone || innerMode == kVSInnerDecideTimezone) {
        Sys::Printf(Sys::kLogInfoD, "VS_IM_TIME_WAIT m_now_net_assist[%d,last:%d] .\n", m_niAssistNow, m_niAssistLast);
        if (FlashCommonInOut* layout = m_pScript != nullptr ? m_pScript->GetLayout(kBgmLayout) : nullptr) {
            layout->SetVariable("bgm_assist00", ostrel::Value(m_niAssistLast));
        }
    }
    if (innerMode == kVSInnerDecideRamp) {
        UpdateCourseTexts();
    }
    UpdateLinkSettings(innerMode);
    UpdateLayoutValues();
}

void MenuVS::UpdateEntryTexts() {
    if (m_pLink->GetModeState() != kBattleSelectState) {
        return;
    }
    AddMenuLayoutText("data_name00", Message(kEntryTitleMessage));
    const int count = std::clamp(m_pLink->CountVersusCabinets(), 0, kMaxRivals);
    Mode::MenuStrUtil text;
    for (int p = 0; p < count; ++p) {
        const pb::Message* message = m_pLink->GetMessage(m_pLink->GetOpponentPcbId(p));
        if (message == nullptr) {
            continue;
        }
        const pb::Car& car = message->car();
        const std::string title = common::FormatMessageText("user_shogo%02d", {p});
        SetMenuLayoutTextList(car.title(), title.c_str(), (title + "_00").c_str(), (title + "_01").c_str());
        AddMenuLayoutText(common::FormatMessageText("team_name%02d", {p}), car.team_name());
        const int model = static_cast<int>(car.visual_model());
        AddMenuLayoutText(common::FormatMessageText("user_car_status%02d", {p}),
                          isCarId(model) ? text.GetHorsePowerString(model, static_cast<int>(car.tune_power()),
                                                                    static_cast<int>(car.tune_handling()))
                                         : std::string(" "));
        AddMenuLayoutText(common::FormatMessageText("user_name%02d", {p}), car.name());
    }
}

void MenuVS::CheckOtherPlayer() {
    const std::vector<int> entries = m_pLink->GetEntryList();
    const int own = m_pLink->GetOwnPcbId();
    if (entries.size() > 1 && std::ranges::count(entries, own) > 0 && entries.front() != own) {
        JumpTo(nullptr, kOtherPlayerLabel);
    }
}

void MenuVS::UpdateCourseTexts() {
    const int ramp = IntOf(m_pLink->GetOwnMessage(), LinkPath::kStartRampId);
    if (!IsRamp(ramp)) {
        return;
    }
    GameInfo& game = GameInfo::GetInstance();
    game.SetTargetStage(ramp);
    const StageEntry stage = GameInfo::GetTargetStageEntry(ramp);
    const char* area = GameInfo::GetLocationText(stage.areaLocation);
    AddMenuLayoutText("area_name00", area);
    AddMenuLayoutText("course_name00", area);
    AddMenuLayoutText("ramp_name00", GameInfo::GetLocationText(stage.rampLocation));
}

bool MenuVS::IsFirstInJoinList() const {
    const std::vector<int> joined = m_pLink->GetJoinList();
    return !joined.empty() && joined.front() == m_pLink->GetOwnPcbId();
}

int MenuVS::ChooseRaceBgm() {
    const GameInfo& game = GameInfo::GetInstance();
    if (game.GetBgmID() != kBgmRandom) {
        return game.GetBgmID();
    }
    const int type = game.GetUserBgmNumber();
    const int count = SoundManager::GetBGMNum(type);
    if (count <= 0) {
        return kBgmRandom;
    }
    std::uniform_int_distribution<int> pick(0, count - 1);
    return SoundManager::GetBGMID(type, pick(m_random));
}

void MenuVS::UpdateLinkSettings(int innerMode) {
    switch (innerMode) {
    case kVSInnerSelectRunArea:
        m_pLink->SelectRunAreaByPosition(std::max(m_niAreaCursor + 1, 0));
        break;
    case kVSInnerSelectTimezone:
        m_pLink->SetTimezone(m_niTimezoneCursor);
        m_pLink->SetAssist(m_niAssistNow != 0);
        m_niAssistLast = m_niAssistNow;
        if (IsFirstInJoinList()) {
            m_pLink->SetBgm(ChooseRaceBgm());
        }
        break;
    case kVSInnerDecideTimezone:
        m_pLink->SetTimezone(m_niTimezoneCursor);
        m_pLink->SetAssist(m_niAssistNow != 0);
        break;
    case kVSInnerSetting:
    case kVSInnerSettingEnd: {
        const std::vector<int> joined = m_pLink->GetJoinList();
        if (std::ranges::count(joined, m_pLink->GetOwnPcbId()) > 0 && !IsFirstInJoinList()) {
            // The leader's choice; a piece that is none is refused by the play state.
            GameInfo::GetInstance().SetBgmID(IntOf(m_pLink->GetOwnMessage(), LinkPath::kBgm));
        }
        break;
    }
    default:
        break;
    }
}

int MenuVS::RivalInt(int p, const char* path) const {
    const pb::Message* message = m_pLink->GetMessage(m_pLink->GetOpponentPcbId(p));
    return message != nullptr ? IntOf(*message, path) : kNoValue;
}

void MenuVS::UpdateLayoutValues() {
    if (m_bDelayMode && m_niDelayCount++ % 3 != 0) {
        return;
    }
    std::array<int, kMaxRivals> rivals{-1, -1, -1};
    int count = static_cast<int>(m_pLink->GetJoinList().size());
    if (m_pLink->GetModeState() == kBattleSelectState) {
        count = m_pLink->CountVersusCabinets();
    }
    count = std::clamp(count, 0, kMaxRivals);
    for (int p = 0; p < count; ++p) {
        rivals[p] = m_pLink->GetOpponentPcbId(p);
    }
    for (int i = 0; i < m_niLayoutValueCount; ++i) {
        const LayoutValue& entry = m_layoutValues[i];
        FlashCommonInOut* layout = m_pScript != nullptr ? m_pScript->GetLayout(entry.layout) : nullptr;
        if (layout == nullptr || layout->GetContent() == nullptr) {
            continue;
        }
        const int position = layout->GetInt(entry.position.c_str());
        int value = 0;
        if (LayoutValueOf(entry, position, rivals, value)) {
            layout->SetVariable(entry.variable.c_str(), ostrel::Value(value));
        }
    }
}

bool MenuVS::LayoutValueOf(const LayoutValue& entry, int position, const std::array<int, kMaxRivals>& rivals,
                           int& value) {
    const int kind = entry.kind;
    const auto rowOf = [kind](int first) { return kind >= first && kind < first + kMaxRivals; };
    // A kind below 0 names no rival; it falls through to the unregistered ones.
    const int p = kind >= 0 ? kind % kMaxRivals : 0;
    const bool absent = rivals[p] < 0;
    if (rowOf(kRivalArea)) {
        const int area = RivalInt(p, LinkPath::kRunAreaId);
        value = absent ? kNoValue : (IsArea(area) ? AreaPosition(area) : 0);
        m_niAreaCursor = position - 2;
    } else if (rowOf(kRivalAutoSelect)) {
        value = absent ? 0 : RivalInt(p, LinkPath::kAutoSelect) + 2 * rivals[p] + 1;
    } else if (rowOf(kRivalTimezone)) {
        value = absent ? kNoValue : RivalInt(p, LinkPath::kTimezone);
        m_niTimezoneCursor = position;
    } else if (rowOf(kRivalNumber)) {
        value = absent ? 0 : rivals[p] + 1;
    } else if (kind == kLampPosition) {
        value = m_niLampPosition;
    } else if (rowOf(kRivalAssist)) {
        value = absent ? 0 : RivalInt(p, LinkPath::kAssist);
    } else if (kind == kOwnAssist) {
        value = m_niAssistNow;
    } else if (kind == kVersusCount) {
        value = m_pLink->CountVersusCabinets() - 1;
    } else if (rowOf(kRivalClassGroup) || rowOf(kRivalClassIndex)) {
        const MenuStrUtil::RankClass rank = MenuStrUtil().ClassifyRankCode(RivalInt(p, LinkPath::kCarLevel));
        value = rowOf(kRivalClassGroup) ? rank.group : rank.index;
    } else if (rowOf(kRivalLogo)) {
        if (!absent) {
            SetRivalLogo(entry, p, rivals[p]);
        }
        return false;
    } else if (kind >= kRivalPcbId && kind <= kLastKind) {
        value = rivals[kind - kRivalPcbId];
    } else {
        Sys::Printf(Sys::kLogInfoD, "SetNetParamLAYVal [%d] is no regist.\n", kind);
        value = kNoValue;
    }
    return true;
}

void MenuVS::SetRivalLogo(const LayoutValue& entry, int p, int pcbId) {
    const pb::Message* message = m_pLink->GetMessage(pcbId);
    CarDispManager* display = CarDisplay();
    if (message == nullptr || display == nullptr) {
        return;
    }
    const int model = static_cast<int>(message->car().visual_model());
    if (!isCarId(model)) {
        return;
    }
    if (model != m_logoCache[p]) {
        display->RequestReadLogoTex(model, false);
        m_logoCache[p] = model;
    }
    FlashCommonInOut* layout = m_pScript->GetLayout(entry.layout);
    const char* image = kRivalLogoImages[p];
    const int texture =
        display->GetCarLogoTex(model, static_cast<int>(message->car().default_color()), kLogoSmall, kLogoRangeMenu);
    if (layout != nullptr && texture >= 0 && HasImage(*layout, image)) {
        layout->SetImage(image, static_cast<std::uint32_t>(texture));
    }
}

// ---- Commands --------------------------------------------------------------------------------------------------

bool MenuVS::JumpTo(LAYOUTSCRIPT_CommandArg* arg, const char* label) {
    LayoutScript* script = arg != nullptr && arg->script != nullptr ? arg->script : m_pScript;
    const int line = script != nullptr && label != nullptr ? script->GetLabelLine(label) : -1;
    if (line < 0) {
        return false;
    }
    if (arg != nullptr && arg->nowLine != nullptr) {
        *arg->nowLine = line;
    } else {
        script->m_nowLine = line;
    }
    return true;
}

bool MenuVS::SetNetParamLAYVal(LAYOUTSCRIPT_CommandArg* arg) {
    if (m_niLayoutValueCount >= kMaxLayoutValues) {
        Sys::Printf(Sys::kLogWarningD, "MenuVS::SetNetParamLAYVal: no room for [%s] (max:%d)\n",
                    Bounded(arg->args[1]).c_str(), kMaxLayoutValues);
        return true;
    }
    LayoutValue& entry = m_layoutValues[m_niLayoutValueCount++];
    entry.layout = Bounded(arg->args[0]);
    entry.variable = Bounded(arg->args[1]);
    entry.kind = ReadNumber(arg->args[2]);
    entry.position = Bounded(arg->args[3]);
    if (entry.position.empty()) {
        entry.position = kDefaultPosition;
    }
    return true;
}

bool MenuVS::SetDelayModeNPLA(LAYOUTSCRIPT_CommandArg* arg) {
    m_bDelayMode = arg->count > 0 && arg->args[0] != nullptr && *arg->args[0] != '\0';
    m_niDelayCount = 0;
    return true;
}

bool MenuVS::ResetLAYVal(LAYOUTSCRIPT_CommandArg*) {
    Sys::Printf(Sys::kLogInfoD, "MenuVS::AddCmdResetLAYVal \n");
    m_niLayoutValueCount = 0;
    return true;
}

bool MenuVS::SyncNetParam(LAYOUTSCRIPT_CommandArg*) {
    return m_pLink->IsSyncInnerMode();
}

bool MenuVS::SetNetInnnerMode(LAYOUTSCRIPT_CommandArg* arg) {
    const int innerMode = ReadNumber(arg->args[0]);
    Sys::Printf(Sys::kLogInfoD, "MenuVS::AddCmdSetNetInnnerMode[%d] \n", innerMode);
    m_pLink->SetInnerMode(innerMode);
    return true;
}

bool MenuVS::SetNetPlayerNo(LAYOUTSCRIPT_CommandArg*) {
    // The network service sends a crown's lock as soon as it is asked for, so none waits here.
    m_niStarGain = 0;
    return true;
}

bool MenuVS::swNetAllPlayerSel(LAYOUTSCRIPT_CommandArg* arg) {
    if (m_pLink->IsSyncInnerMode() && !JumpTo(arg, arg->args[1])) {
        Sys::Printf(Sys::kLogInfoD, "game_flow swNetAllPlayerSel:[%s] %s is no label name.\n", arg->args[0],
                    arg->args[1]);
    }
    return true;
}

bool MenuVS::SetOmksSel(LAYOUTSCRIPT_CommandArg* arg) {
    m_pLink->SetAutoSelect(ReadNumber(arg->args[0]) != 0);
    return true;
}

bool MenuVS::SyncLampDeci(LAYOUTSCRIPT_CommandArg*) {
    return true;
}

bool MenuVS::SyncDistDeci(LAYOUTSCRIPT_CommandArg*) {
    return true;
}

bool MenuVS::swArea(LAYOUTSCRIPT_CommandArg* arg) {
    const int area = IntOf(m_pLink->GetOwnMessage(), LinkPath::kRunAreaId);
    Sys::Printf(Sys::kLogInfoD, "MenuVS::AddCmdSwArea()\tsel:%d\n", area);
    if (area < 0) {
        Sys::Printf(Sys::kLogWarningD, "SwArea: Area No Select! %d\n", area);
        return true;
    }
    // The area picks one of the ten labels; one from another cabinet beyond them is no area.
    if (!IsArea(area)) {
        Sys::Printf(Sys::kLogWarningD, "SwArea: Area out of range! %d\n", area);
        return true;
    }
    const char* label = arg->args[area];
    if (JumpTo(arg, label)) {
        Sys::Printf(Sys::kLogInfoD, "SwArea:%d[%s] goto label -> %s\n", area, label, label);
    } else {
        Sys::Printf(Sys::kLogInfoD, "SwArea:%d[%s] %s is no label name.\n", area, label, label);
    }
    return true;
}

bool MenuVS::CorseAdd(LAYOUTSCRIPT_CommandArg* arg) {
    FlashCommonInOut* layout = m_pScript != nullptr ? m_pScript->GetLayout(arg->args[0]) : nullptr;
    if (layout == nullptr || layout->GetContent() == nullptr) {
        return true;
    }
    const int step = ReadNumber(arg->args[2]);
    const int most = layout->GetInt("items_max");
    const int selection = layout->GetInt(arg->args[3]);
    const int next = selection + step;
    Sys::Printf(Sys::kLogInfoD, " MenuVS::AddCmdCorseAdd() nxt:%d nowsel:%d now_cur:%d end:%d max:%d\n", next,
                selection, layout->GetInt(kDefaultPosition), ReadNumber(arg->args[4]), most);
    if (next > 0 && next <= most) {
        PlayMoveSound();
        ScriptLinks::Get().clickHandle();
        layout->SetVariable(arg->args[1], ostrel::Value(step));
    }
    return true;
}

bool MenuVS::EndVSMenu(LAYOUTSCRIPT_CommandArg*) {
    Sys::Printf(Sys::kLogInfoD, "MenuVS::AddCmdEndVSMenu \n");
    SetBattleConfig();
    return true;
}

bool MenuVS::ResetCarLogo(LAYOUTSCRIPT_CommandArg*) {
    Sys::Printf(Sys::kLogInfoD, "MenuVS::AddCmdResetCarLogoTex 00\n");
    if (CarDispManager* display = CarDisplay()) {
        display->ReleaseLogoTex();
    }
    m_logoCache.fill(-1);
    Sys::Printf(Sys::kLogInfoD, "MenuVS::AddCmdResetCarLogoTex 01\n");
    return true;
}

bool MenuVS::SetCarLogo(LAYOUTSCRIPT_CommandArg* arg) {
    FlashCommonInOut* layout = m_pScript != nullptr ? m_pScript->GetLayout(arg->args[0]) : nullptr;
    if (layout == nullptr || layout->GetContent() == nullptr || !HasImage(*layout, arg->args[1])) {
        return true;
    }
    const CarDispManager* display = CarDisplay();
    if (display == nullptr) {
        return true;
    }
    const pb::Car car = GameInfo::GetInstance().GetRaceCarInfo(0).car;
    const int model = static_cast<int>(car.visual_model());
    const int color = static_cast<int>(car.default_color());
    Sys::Printf(Sys::kLogInfoD, "MenuVS::AddCmdSetCarLogo ld:%s txt:%s. cid:%d cc:%d\n", arg->args[0], arg->args[1],
                model, color);
    const int texture = display->GetCarLogoTex(model, color, kLogoLarge, kLogoRangeMenu);
    if (texture < 0) {
        return false;  // Until the logo has loaded.
    }
    layout->SetImage(arg->args[1], static_cast<std::uint32_t>(texture));
    return true;
}

// ---- Values ----------------------------------------------------------------------------------------------------

int MenuVS::GetStar() {
    m_niStarGain = GameInfo::GetInstance().GetUserData().battle.IncAndDecStarCount;
    Sys::Printf(Sys::kLogInfoD, "MenuVS::GIGetStarGetNum: get star num [%d]\n", m_niStarGain);
    return m_niStarGain;
}

int MenuVS::GetDeciLamp() {
    const pb::Message& own = m_pLink->GetOwnMessage();
    const int area = IntOf(own, LinkPath::kRunAreaId);
    if (IsArea(area) && AreaPosition(area) > 0) {
        const AreaEntry entry = GameInfo::GetAreaEntry(area);
        const int ramp = IntOf(own, LinkPath::kStartRampId);
        if (ramp >= entry.firstRamp && ramp <= entry.lastRamp) {
            m_niLampPosition = ramp - entry.firstRamp + 1;
            Sys::Printf(Sys::kLogInfoD, "MenuVS::GIGetDeciLampLocal() area:%d lamp_local [%d]\n", area,
                        m_niLampPosition);
        }
    }
    return m_niLampPosition;
}

int MenuVS::GetDeciArea() const {
    const int area = IntOf(m_pLink->GetOwnMessage(), LinkPath::kRunAreaId);
    int value = 0;
    if (IsArea(area)) {
        const int position = AreaPosition(area);
        value = position > 0 ? position : area;
    }
    Sys::Printf(Sys::kLogInfoD, "MenuVS::GIGetDeciArea() getDeciArea [%d]\n", value);
    return value;
}

int MenuVS::GetDeciTimeZone() const {
    const int timezone = IntOf(m_pLink->GetOwnMessage(), LinkPath::kTimezone);
    Sys::Printf(Sys::kLogInfoD, "MenuVS::GIGetDeciTimeZone() [%d]\n", timezone);
    return timezone;
}

int MenuVS::IsFirstPlayer() const {
    return IsFirstInJoinList() ? 1 : 0;
}

int MenuVS::GetHaveStar() const {
    const std::uint32_t stars = GameInfo::GetInstance().GetUserData().battle.StarCount;
    const int shown = static_cast<int>(std::min<std::uint32_t>(stars, kMostStars));
    Sys::Printf(Sys::kLogInfoD, "MenuVS::GIGetStarHaveNum:star have num [star_count:%d] VS_Star=%d\n", shown, shown);
    return shown;
}

// ---- The race ----------------------------------------------------------------------------------------------------

void MenuVS::SetBattleConfig() {
    GameInfo& game = GameInfo::GetInstance();
    const UserData& user = game.GetUserData();
    const pb::Message& own = m_pLink->GetOwnMessage();
    const pb::Course& course = own.course();

    rk::SConfigBattle battle;
    battle.nRivalPcbId = {0, 1, 2};
    battle.nRivalPlayerNo = {1, 2, 3};
    BattleRecord versus = user.battle;

    game.SetRandomSeed(course.random_seed());
    battle.bNoBoost = course.assist() != 0;
    constexpr float kMillimetresPerKilometre = 1000.0f * 1000.0f;
    const float distance = (course.dist_base() + course.dist_num() + course.dist_rnd()) * kMillimetresPerKilometre;
    if (distance > 0.0f) {
        battle.fDistance = distance;
    }
    game.SetBgmID(own.information().bgm());
    Sys::Printf(Sys::kLogInfoD, "MenuVS::SetBattleConfig self PCB_ID(%d) \n", m_niPlacePcbId);

    game.SetCarID(0, user.carId, static_cast<int>(user.dressUp.aero), user.dressUp.wheel > 0);
    battle.nSelfPcbId = m_niPlacePcbId;
    const std::vector<int> joined = m_pLink->GetJoinList();
    const int ownId = m_pLink->GetOwnPcbId();
    const auto self = std::ranges::find(joined, ownId);
    battle.nSelfPlayerNo = self != joined.end() ? static_cast<int>(self - joined.begin()) : 0;

    std::array<int, rk::kMaxRivals> aero{};
    std::array<bool, rk::kMaxRivals> tire{};
    const auto& shapeOf = game.GetLinks().getCarShapeInfo;
    int rivals = 0;
    for (const int pcbId : joined) {
        if (pcbId == ownId || rivals >= kMaxRivals) {
            continue;
        }
        const pb::Message* message = m_pLink->GetMessage(pcbId);
        RaceCarInfo info;
        if (message != nullptr && message->has_car()) {
            info.car = message->car();
        }
        // A car that no cabinet can show races as the standard car.
        if (!isCarId(static_cast<int>(info.car.visual_model()))) {
            pb::Car standard;
            ResetCar(standard);
            info.car.set_visual_model(standard.visual_model());
        }
        if (message != nullptr) {
            const pb::Information& information = message->information();
            info.starCount = static_cast<std::uint32_t>(std::max(information.vs_star_count(), 0));
            info.consecutiveWins = information.vs_consecutive_wins();
            info.ownedMeters = information.owned_meters();
        }
        const int slot = rivals + 1;
        const int model = static_cast<int>(info.car.visual_model());
        game.SetRaceCarInfo(slot, info);
        aero[rivals] = static_cast<int>(info.car.aero());
        tire[rivals] = info.car.wheel() != 0;
        game.SetCarID(slot, model, aero[rivals], tire[rivals]);
        battle.nRivalPcbId[rivals] = pcbId;
        const int playerNo = message != nullptr ? message->course().player_no() : 0;
        battle.nRivalPlayerNo[rivals] = std::clamp(playerNo, 0, rk::kMaxCabinets - 1);
        versus.mOpponent_car_id[rivals] = info.car.car_id();
        battle.rivalCar[rivals] = {};
        shapeOf(battle.rivalCar[rivals], model, aero[rivals], tire[rivals]);
        battle.nRivalTunePower[rivals] = static_cast<int>(info.car.tune_power());
        battle.nRivalTuneHandling[rivals] = static_cast<int>(info.car.tune_handling());
        ++rivals;
    }
    for (int free = rivals; free < kMaxRivals; ++free) {
        battle.nRivalPcbId[free] = battle.nSelfPcbId;
        battle.nRivalPlayerNo[free] = 0;
        versus.mOpponent_car_id[free] = 0;
        battle.rivalCar[free] = {};
        shapeOf(battle.rivalCar[free], 0, 0, false);
        battle.nRivalTunePower[free] = 0;
        battle.nRivalTuneHandling[free] = 0;
    }
    // Only the rivals that were configured race; a fourth or later cabinet is left out.
    battle.nRivalNum = rivals;

    game.SetBattleInfo(versus);
    game.SetConfigBattle(battle, aero, tire);
    game.SetNight(course.has_timezone() ? course.timezone() != 0 : game.IsNight());
}

}  // namespace Mode
