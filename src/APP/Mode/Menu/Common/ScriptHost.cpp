/*
 * Keeps script hosts and their common menu in step by spreading slow work over frames. Waiting
 * work keeps a small step number and is called again each frame until it answers true, while jumps
 * write a script's current line directly. Command handlers are lambdas that hold references to the
 * host's scripts and common menu, so those objects must outlive the scripts' use of them. Index
 * values, the play's settings and the next mode go through singletons, which is how one script's
 * choice reaches another script or the host.
 */
#include "APP/Mode/Menu/Common/ScriptHost.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <random>

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutCarSetting.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Render.h"
#include "engine/Core/Print.h"
#include "engine/qo.h"

namespace Mode {
namespace {

constexpr int kTerminalSlot = 4;
constexpr int kTimeZoneBank = 2;
constexpr int kTimeZoneTone = 15;
constexpr int kRandomLimit = 32768;

/// The scripts' "nowait": the line goes on while the wipe runs.
bool IsNoWait(const LAYOUTSCRIPT_CommandArg& line) {
    // Only the first argument counts, and it must match exactly; a line without arguments waits
    // for its wipe.
    return line.count > 0 && std::strcmp(line.args[0], "nowait") == 0;
}

/// FadeOut and FadeIn share one step: a wipe that was left running is waited for, and none is started.
bool RunWipe(MenuDComMenu& common, const LAYOUTSCRIPT_CommandArg& line, int wipe) {
    // The step lives in the common menu and so survives between calls and is shared by both fades.
    // A waiting fade needs at least three calls: step 0 starts the wipe, step 1 sees its end, step
    // 2 resets to 0 and answers true. After "FadeOut nowait" the step stays 1, so the next fade
    // command picks up there.
    int& step = common.FadeStep();
    switch (step) {
    case 0:
        common.GetFader1().GetMovie().SetDrawEnable(true);
        common.GetFader1().SetWipe(wipe);
        step = 1;
        return IsNoWait(line);
    case 1:
        if (common.GetFader1().IsWipeEnd()) {
            step = 2;
        }
        return false;
    default:
        step = 0;
        return true;
    }
}

void SetInt(FlashCommonInOut& movie, const char* name, int value) {
    movie.SetVariable(name, value);
}

/// The area, course and ramp names of a stage, as menu texts.
void AddStageTexts(const StageEntry& stage) {
    AddMenuLayoutText("area_name00", GameInfo::GetLocationText(stage.areaLocation));
    AddMenuLayoutText("course_name00", GameInfo::GetLocationText(stage.courseLocation));
    AddMenuLayoutText("ramp_name00", GameInfo::GetLocationText(stage.rampLocation));
}

/// The race-setting screen.
void InitSetting(LayoutScript& menu, const char* name) {
    FlashCommonInOut* movie = menu.GetLayout(name);
    // A layout that is not found or has no content yet is skipped; the command still answers true
    // and the script goes on.
    if (movie == nullptr || movie->GetContent() == nullptr) {
        return;
    }
    GameInfo& info = GameInfo::GetInstance();
    SetInt(*movie, "power_select00", info.IsSpecialCar() ? 1 : 0);
    const SettingInfo& tuning = info.GetUserData().tuning;
    const int total = tuning.power + tuning.handling;
    constexpr int kFullTotal = 31;
    constexpr int kOverFullTotal = 32;
    // Power 16 with handling 15 totals 31 and gives 1; 16 with 16 totals 32 and gives 2; other
    // totals give 0.
    SetInt(*movie, "gauge_volume_max00", total == kFullTotal ? 1 : (total == kOverFullTotal ? 2 : 0));
    // A tie counts as power first: 15 and 15 give key_select00 = 1, gauge_select00 = 0 and
    // gauge_select01 = 1.
    const bool handlingFirst = tuning.power < tuning.handling;
    SetInt(*movie, "key_select00", handlingFirst ? 0 : 1);
    SetInt(*movie, "gauge_select00", handlingFirst ? 1 : 0);
    SetInt(*movie, "gauge_select01", handlingFirst ? 0 : 1);
    // The screen also shows the gauges, the horse power and the cornering class, as the car setting writes them.
    const int limit = tuning.IsTotalOver30() ? MenuLayoutCarSetting::kWideGaugeMax : MenuLayoutCarSetting::kGaugeMax;
    // Both gauges are clamped to the same limit, so a value outside the movie's range is cut to 0
    // or to the maximum, while the totals above use the unclamped values.
    SetInt(*movie, "gauge_volume00", std::clamp(tuning.power, 0, limit));
    SetInt(*movie, "gauge_volume01", std::clamp(tuning.handling, 0, limit));
    SetInt(*movie, "power_num00", tuning.horsePower);
    SetInt(*movie, "cornering_select00", tuning.balance);

    constexpr int kAllAreaCourses[] = {15, 16};
    constexpr int kRivalTitle = 20016;
    constexpr int kRivalSlot = 1;  ///< The race slot of the target's car.
    switch (info.GetPlayMode()) {
    case PlayMode::Story: {
        SetInt(*movie, "mode_select00", 0);
        // Story mode selects by episode number here, where the other modes pass the course ID.
        const int episode = info.GetEpisodeID();
        SetInt(*movie, "course_select00", episode);
        SetInt(*movie, "start_tex_visible00", 0);
        AddStageTexts(GameInfo::GetStoryStageEntry(GameInfo::GetStoryEpisodeEntry(episode).stage));
        break;
    }
    case PlayMode::Target: {
        SetInt(*movie, "mode_select00", 1);
        SetInt(*movie, "start_tex_visible00", 0);
        AddStageTexts(GameInfo::GetTargetStageEntry(info.GetRamp()));
        SetInt(*movie, "course_select00", info.GetCourseID());
        const TargetInfo& rival = info.GetTargetInfo();
        AddMenuLayoutText("rival_name00", Sys::MessageDBManager::GetInstance().GetMessageText(kRivalTitle));
        AddMenuLayoutText("rival_name01", rival.mOpponent_Name.c_str());
        AddMenuLayoutText("user_car_status00_00", rival.mOpponent_CarSpec.c_str());
        // The car comes from the race slot and not from the target info, so slot 1 has to be
        // filled before the script runs this command.
        menu.GetCarLoader().SetCarParam(info.GetRaceCarInfo(kRivalSlot).car);
        break;
    }
    case PlayMode::TimeAttack: {
        SetInt(*movie, "mode_select00", 2);
        SetInt(*movie, "course_select00", info.GetCourseID());
        const TimeAttackCourseText text = GameInfo::GetTimeAttackCourseText(info.GetCourseID());
        AddMenuLayoutText("course_name00", text.courseName);
        AddMenuLayoutText("ramp_name00", text.sectionName);
        // Courses 15 and 16 turn the start texture on; for other courses the variable is not
        // written here.
        for (const int course : kAllAreaCourses) {
            if (info.GetCourseID() == course) {
                SetInt(*movie, "start_tex_visible00", 1);
            }
        }
        break;
    }
    case PlayMode::Versus:
        SetInt(*movie, "mode_select00", 3);
        AddStageTexts(GameInfo::GetTargetStageEntry(info.GetRamp()));
        SetInt(*movie, "course_select00", info.GetCourseID());
        SetInt(*movie, "start_tex_visible00", 0);
        break;
    case PlayMode::None:
        break;
    }
}

}  // namespace

// ---- MenuReset

void MenuReset::Schedule(int target, std::function<void()> shutDown) {
    // Scheduling again while a reset runs starts over at the first countdown, with the new target
    // and the new callback in place of the old ones.
    m_niStep = 1;
    m_niCountdown = kFrames;
    m_bDone = false;
    m_niTarget = target;
    m_shutDown = std::move(shutDown);
}

// With four frames per countdown, the fourth call after Schedule runs the shut-down, the eighth
// ends the reset and still answers true, and the ninth answers false. The caller therefore loses
// the final frame as well, and goes on in the next one.
bool MenuReset::Step(const std::function<void(int target)>& reached) {
    if (m_niCountdown <= 0) {
        return false;
    }
    if (--m_niCountdown > 0) {
        return true;
    }
    if (m_niStep == 1) {
        m_niStep = 2;
        if (m_shutDown) {
            m_shutDown();
        }
        m_niCountdown = kFrames;
        return true;
    }
    // The state is settled before the callback runs, so `reached` may schedule another reset
    // without having it overwritten here.
    m_niStep = 0;
    m_bDone = true;
    // kNoTarget is negative: such a reset finishes and sets the done flag without calling
    // `reached`.
    if (m_niTarget >= 0) {
        reached(m_niTarget);
    }
    return true;
}

// ---- TextureBankGuard

TextureBankGuard::TextureBankGuard(std::vector<int> releasedAtEnd, std::function<void()> atEnd)
    : m_banks(std::move(releasedAtEnd)), m_atEnd(std::move(atEnd)) {
    ReleaseTextureBanks({90, 91, 92, 99});
}

// The banks go one by one in the order of the list, and the callback runs last. A host can pass an
// empty list and do its whole release in the callback, as the drive menu does.
TextureBankGuard::~TextureBankGuard() {
    for (const int bank : m_banks) {
        ReleaseTextureBanks({bank});
    }
    if (m_atEnd) {
        m_atEnd();
    }
}

// ---- ScriptLoadStep

bool ScriptLoadStep::Run(LayoutScript& menu, std::string_view name, const std::function<void()>& onLoad) {
    // The load and the first look at IsEnd fall in different calls, so the script has at least
    // until the next call.
    if (m_niState == 0) {
        if (onLoad) {
            onLoad();
        }
        menu.LoadScript(name);
        m_niState = 1;
        return false;
    }
    if (m_niState == 1) {
        if (menu.IsEnd()) {
            m_niState = 2;
        }
        return false;
    }
    // The call that sees the end sets state 2. The next three calls raise it to 5 and answer
    // false, and the fourth answers true.
    if (m_niState < 1 + kFramesAfter) {
        ++m_niState;
        return false;
    }
    // Back to 0, so the same object serves the next "ldScript".
    m_niState = 0;
    return true;
}

// ---- Commands

namespace ScriptHost {

// Null gives 0. Parsing stops at the first character that does not fit, so "12ab" gives 12 and
// "-3" gives -3. A leading space or plus sign gives 0, and so does a number too large for an int,
// because from_chars then leaves the value alone.
int ToInt(const char* text) {
    int value = 0;
    if (text != nullptr) {
        std::from_chars(text, text + std::strlen(text), value);
    }
    return value;
}

bool JumpToLabel(LayoutScript& script, std::string_view label) {
    const int line = script.GetLabelLine(label);
    if (line < 0) {
        return false;
    }
    script.m_nowLine = line;
    return true;
}

// `firstLabel` skips the arguments that are not labels: with firstLabel 1 and position 2 the label
// is args[3], which needs a count of at least 4. The label is looked up in the script that runs
// the command.
bool JumpToLabelAt(LAYOUTSCRIPT_CommandArg& line, int firstLabel, int position) {
    const int argument = firstLabel + position;
    if (position < 0 || argument >= line.count) {
        return false;
    }
    const int target = line.script->GetLabelLine(line.args[argument]);
    if (target < 0) {
        return false;
    }
    *line.nowLine = target;
    return true;
}

// The values live in the LayoutScriptMgr singleton, so what one script sets here another can
// branch on with "swIndexVal".
void RegistSetIndexVal(LayoutScript& script) {
    script.addCammand("setIndexVal", [](LAYOUTSCRIPT_CommandArg* line) {
        LayoutScriptMgr::GetInstance().SetIndexVal(ToInt(line->args[0]), ToInt(line->args[1]));
        return true;
    });
}

void RegistFlowBasics(LayoutScript& flow, LayoutScript& menu, int endScriptNextMode, const char* logName) {
    flow.addCammand("swScrLastSel", [&menu](LAYOUTSCRIPT_CommandArg* line) {
        // Arguments are labels in the order of the menu's entries: entry 0 decided last goes to
        // args[0]. The answer is false even after a jump, because the jump has already written the
        // line.
        if (JumpToLabelAt(*line, 0, menu.m_cursor.lastDecided)) {
            return false;
        }
        Sys::Printf(Sys::kLogInfoD, "game_flow swScrLastSel:[%s] is no label name.\n",
                    menu.m_cursor.lastDecided < line->count ? line->args[menu.m_cursor.lastDecided] : "");
        return false;
    });
    flow.addCammand("dumpMemory", [](LAYOUTSCRIPT_CommandArg*) {
        qoDebugBreak();
        return true;
    });
    flow.addCammand("swIndexVal", [](LAYOUTSCRIPT_CommandArg* line) {
        // Argument 0 is the index and the labels start at argument 1, so a stored value of 0 jumps
        // to args[1].
        const int position = LayoutScriptMgr::GetInstance().GetIndexVal(ToInt(line->args[0]));
        if (JumpToLabelAt(*line, 1, position)) {
            return false;
        }
        Sys::Printf(Sys::kLogInfoD, "game_flow swIndexVal:[%s] %s is no label name.\n", line->args[0],
                    position >= 0 && 1 + position < line->count ? line->args[1 + position] : "");
        return false;
    });
    RegistSetIndexVal(flow);
    flow.addCammand("endScript", [endScriptNextMode](LAYOUTSCRIPT_CommandArg*) {
        LayoutScriptMgr::GetInstance().SetNextMode(endScriptNextMode);
        return true;
    });
    flow.addGameInfoGetVal("LOCATE", [](int*) { return 0; });
    (void)logName;
}

void RegistGtGFLabel(LayoutScript& menu, LayoutScript& flow) {
    menu.addCammand("gtGFLabel", [&menu, &flow](LAYOUTSCRIPT_CommandArg* line) {
        // The menu script ends whether or not the flow has the label; the answer tells if the flow
        // was moved.
        menu.EndScript();
        return JumpToLabel(flow, line->args[0]);
    });
}

void RegistSharedMenuCommands(LayoutScript& menu, MenuDComMenu& common) {
    menu.addGameInfoSetVal("SETTZONE", [](int value) { GameInfo::GetInstance().SetNight(value == 1); });
    menu.addGameInfoSetVal("TIMEZONE", [&menu](int value) {
        GameInfo& info = GameInfo::GetInstance();
        // Compared before the new value is stored, since afterwards the two would always agree.
        // Choosing the current time zone again stays silent, whereas SETTZONE makes no sound at
        // all.
        if ((value == 1) != info.IsNight()) {
            menu.PlaySEOfBank(kTimeZoneBank, kTimeZoneTone);
            ScriptLinks::Get().clickHandle();
        }
        info.SetNight(value == 1);
    });
    // Anything but 1 selects course 0, so a stray value cannot reach the game info.
    menu.addGameInfoSetVal("COURSE", [](int value) { GameInfo::GetInstance().SetCourse(value == 1 ? 1 : 0); });
    menu.addGameInfoGetVal("CMN_GVAL", [](int* locals) {
        // One generator, seeded at first use, serves all scripts. The remainder of 32769 makes the
        // range 0 to 32768 with both ends included.
        static std::minstd_rand random(std::random_device{}());
        locals[LayoutScript::kLastValue] = static_cast<int>(random() % (kRandomLimit + 1));
        return 0;
    });
    menu.addCammand("FadeOut", [&common](LAYOUTSCRIPT_CommandArg* line) {
        // Fading the picture out means bringing the wipe in, so the names cross here and in
        // FadeIn.
        return RunWipe(common, *line, MenuLayoutFader::kWipeIn);
    });
    menu.addCammand("FadeIn", [&common](LAYOUTSCRIPT_CommandArg* line) {
        return RunWipe(common, *line, MenuLayoutFader::kWipeOut);
    });
    menu.addCammand("CreditOn", [&common](LAYOUTSCRIPT_CommandArg* line) {
        common.GetCredit().SetKind(ToInt(line->args[0]));
        common.GetCredit().SetDisp(true);
        common.SetFooterKey(1, 0);
        return true;
    });
    menu.addCammand("CreditOff", [&common](LAYOUTSCRIPT_CommandArg*) {
        common.GetCredit().SetDisp(false);
        common.SetFooterKey(0, 0);
        return true;
    });
    menu.addCammand("NetErrMsgIn", [&common](LAYOUTSCRIPT_CommandArg* line) {
        // Works like the fades, with its own step in the common menu: the first call shows the
        // message, later calls wait for its end, and one more call resets the step and answers
        // true.
        int& step = common.MessageStep();
        switch (step) {
        case 0:
            common.GetNetErrMsg().Show(ToInt(line->args[0]));
            step = 1;
            return false;
        case 1:
            if (common.GetNetErrMsg().IsEnd()) {
                step = 2;
            }
            return false;
        default:
            step = 0;
            return true;
        }
    });
    menu.addCammand("InitSetting", [&menu](LAYOUTSCRIPT_CommandArg* line) {
        InitSetting(menu, line->args[0]);
        return true;
    });
    menu.addCammand("SetHedder01", [&common](LAYOUTSCRIPT_CommandArg* line) {
        if (common.IsBusy()) {
            return false;
        }
        // A header is chosen only when there is none, so one chosen earlier keeps its kind and
        // just gets the new player setting before the cover comes in.
        if (common.HasNoHeader()) {
            common.ChooseHeader(1);
        }
        common.SetHeaderPlayer(ToInt(line->args[0]));
        common.CoverIn();
        return true;
    });
    menu.addCammand("HeaderSubInfoMode", [&common](LAYOUTSCRIPT_CommandArg* line) {
        if (common.IsBusy()) {
            return false;
        }
        common.SetHeaderSubInfo(ToInt(line->args[0]), ToInt(line->args[1]));
        return true;
    });
}

void DrawLayers() {
    LayoutLayerMgr::GetInstance().Draw();
}

void QueueLayerDraw(bool clearWhenDirect) {
    if (Sys::Render::PushDrawCallback(Game::kSceneScreen, &DrawLayers)) {
        return;
    }
    // Drawing directly means that no renderer pass surrounds it, so the matrix, the clear colour
    // and the begin and end of the drawing are set up here.
    qoMatrixIdentity();
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawBegin();
    if (clearWhenDirect) {
        qoDrawClear(qoClearAll);
    }
    DrawLayers();
    qoDrawEnd();
}

void InstallMenuTexts() {
    Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    Sys::Flash::Update();
}

bool IsLinkBatchRequested() {
    const std::shared_ptr<NetManager> manager = NetManager::GetInstance();
    if (manager == nullptr) {
        return false;
    }
    const auto& messages = manager->GetMessages();
    // The terminal's message is the fifth, so at least five must be held before it is read. The
    // presence test keeps a field that was not sent from counting as a state.
    return std::ssize(messages) > kTerminalSlot && messages[kTerminalSlot].has_batch_setting_state() &&
           messages[kTerminalSlot].batch_setting_state() == 1;
}

}  // namespace ScriptHost
}  // namespace Mode
