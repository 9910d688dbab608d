/*
 * Takes cars over from old cards, one Step a frame, with m_niStep telling where the work stands.
 * StepWork goes through touch, login, read, prepare, commit, write, print set-up, print and eject;
 * a step starts a request or card command, and a later frame finds it finished. m_image holds the
 * card as read until StepSucceeded builds the rewritten one from it, and m_bUserLoaded tells that
 * a player is still to be saved. The prepare response is read again for the print, so its holder
 * must keep the answer until then.
 */
#include "APP/Mode/Debug/Card/CUpDataMC2ICC.h"

#include <chrono>

#include "APP/Device/MgCard/MgCard.h"
#include "APP/Game/Car/Tables/PrevCarConversion.h"
#include "APP/Mode/Debug/Card/CardToolSteps.h"
#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "engine/Draw/Draw.h"

namespace Mode {

// The touch runs as the tools share it.
static_assert(CUpDataMC2ICC::kStepStopped == kTouchStopped && CUpDataMC2ICC::kStepTouch == kTouchStart &&
              CUpDataMC2ICC::kStepWaitTouch == kTouchWaiting && CUpDataMC2ICC::kStepLoadUser == kTouchDone);

namespace {

namespace pb = k529::protobuf;
using Sys::Device::MgCard;

constexpr int kCardTracks = MgCard::kAllTracks;
constexpr std::uint8_t kPrintPosition = 1;
/// The print set-up: the type and its three parameters.
constexpr char kPrintSetting[] = {'2', '1', '0', '0'};
/// "Taken over", in the card printer's Shift_JIS; every edition prints it so.
constexpr char kTakenOverText[] = "\x88\xF8\x8C\x70\x8D\xCF";
constexpr char kPrintIndent[] = "            ";  ///< Twelve blanks before each line.

void Log(const char* format, auto... values) {
    Sys::Printf(Sys::kLogInfoT, format, values...);
}

}  // namespace

CUpDataMC2ICC::CUpDataMC2ICC() : CardTool("TAKE-OVER OF AN OLD CARD") {}

// Restart resets only what CardTool keeps. A leave request left set from an earlier visit would
// start the leaving at once.
void CUpDataMC2ICC::init() {
    Restart();
    m_bLeaveRequested = false;
    m_bUserLoaded = false;
}

// LetGo covers the touch and the two calls that CardTool owns, so the two calls of the take-over
// are let go here.
void CUpDataMC2ICC::term() {
    LetGo();
    m_prepareCarSuccession.prepare();
    m_succeedCar.prepare();
}

// Answers kModeDebugMenu only when a leave has run to its end. The three waits come first because
// they also serve a leave that is under way, and StepLeaving would otherwise act again before they
// are over.
ModeId CUpDataMC2ICC::Step(const PadWords& words) {
    // Entered from StepLeaving after a cancel. The leave request still stands when the step is
    // back at kStepTouch, so the next frame goes on with the leaving and starts no touch.
    if (m_niStep == kStepWaitCancel) {
        if (MgCard::IsReady()) {
            m_niStep = kStepTouch;
        }
        return kModeNone;
    }
    // Reached after a finished print as well as from a leave. Without a leave request, kStepTouch
    // then begins the next take-over.
    if (m_niStep == kStepWaitTakeOut) {
        if (MgCard::IsReady() && MgCard::IsFirstStatus0()) {
            m_niStep = kStepTouch;
        } else if (MgCard::IsReady()) {
            // The wait ends on first status 0, so a ready unit that still shows another one is
            // asked for its status again.
            Log("m_pCardPrinter->sendGetStatusCommand() [%d]\n", MgCard::RequestStatus() ? 1 : 0);
        }
        return kModeNone;
    }
    if (m_niStep == kStepWaitLeaveSave) {
        if (m_saveTerminalResult.isDone()) {
            // A failed save is only told. The flag is cleared all the same, since StepLeaving
            // would otherwise send the save again and never come to its end.
            if (!IsSuccess(m_saveTerminalResult.getResResult())) {
                m_statusText = "SaveTerminalResult(T021)を失敗しました。";
            }
            m_bUserLoaded = false;
            m_niStep = kStepTouch;
        }
        return kModeNone;
    }
    if (m_bLeaveRequested) {
        StepLeaving();
        // StepLeaving may just have started a cancel, an eject or a save, so request, flag and
        // step must all be clear before the mode is left.
        return m_bLeaveRequested || m_bUserLoaded || m_niStep != kStepTouch ? kModeNone : kModeDebugMenu;
    }
    if (DeveloperInput::IsExitChord(words)) {
        m_bLeaveRequested = true;  // Acted on from the next frame.
        return kModeNone;
    }
    StepWork();
    return kModeNone;
}

// Takes one action a call, in a fixed order: cancel a running card command, eject the card, save
// the player, end. The waits in Step lead back here until no action is left. With a busy unit, no
// card in it and a player loaded, that makes three passes: cancel, save, end.
void CUpDataMC2ICC::StepLeaving() {
    if (!MgCard::IsReady()) {
        MgCard::Cancel();
        m_niStep = kStepWaitCancel;
        return;
    }
    if (MgCard::IsFirstStatus1To3()) {
        MgCard::Eject();
        m_niStep = kStepWaitTakeOut;
        return;
    }
    if (m_bUserLoaded) {
        SendSaveTerminalResult(m_saveTerminalResult, m_loadUser.response());
        m_niStep = kStepWaitLeaveSave;
        return;
    }
    m_bLeaveRequested = false;
    m_niStep = kStepTouch;
}

void CUpDataMC2ICC::StepWork() {
    // Has to stand before StepTouchAndLogin, which sends the login at this same step. Once the
    // save is answered, the step comes back here with the flag cleared and the login goes out.
    if (m_niStep == kStepLoadUser && m_bUserLoaded) {
        // The player of the last take-over is saved first: the next login replaces him.
        SendSaveTerminalResult(m_saveTerminalResult, m_loadUser.response());
        m_niStep = kStepWaitEarlierSave;
        return;
    }
    if (StepTouchAndLogin(kStepWaitLoadUser)) {
        return;
    }
    switch (m_niStep) {
    case kStepWaitEarlierSave:
        if (m_saveTerminalResult.isDone()) {
            // On a failure m_bUserLoaded stays set, so the leaving sends this save once more.
            if (!IsSuccess(m_saveTerminalResult.getResResult())) {
                Fail("SaveTerminalResult(T021)を失敗しました。");
                break;
            }
            m_bUserLoaded = false;
            m_niStep = kStepLoadUser;
        }
        break;
    case kStepWaitLoadUser:
        StepLoadedUser();
        break;
    case kStepWaitRead:
        StepRead();
        break;
    case kStepWaitPrepare:
        StepPrepared();
        break;
    case kStepWaitSucceed:
        StepSucceeded();
        break;
    case kStepWaitWrite:
        // Readiness is asked first, because the outcome can be judged only when the command has
        // ended. If CommandHeld answers false it has already set the failed step. The two print
        // steps below work the same way.
        if (MgCard::IsReady() && CommandHeld("データ書き込みに失敗しました。")) {
            MgCard::Transport(kPrintSetting[0], kPrintSetting[1], kPrintSetting[2], kPrintSetting[3]);
            m_statusText = "印字設定中です。";
            m_niStep = kStepWaitPrintSetting;
        }
        break;
    case kStepWaitPrintSetting:
        if (MgCard::IsReady() && CommandHeld("印字設定に失敗しました。")) {
            MgCard::PrintText(MakePrintText(m_prepareCarSuccession.response().search_code()), kPrintPosition, true,
                              true);
            m_statusText = "印字中です。";
            m_niStep = kStepWaitPrint;
        }
        break;
    case kStepWaitPrint:
        if (MgCard::IsReady() && CommandHeld("印字に失敗しました。")) {
            MgCard::Eject();
            // The car id is the one that the commit answered. This text stays up until the card is
            // out and the next touch starts.
            m_statusText = "引継処理を終了しました。\n磁気カードを抜いてください。\ncar_id : " +
                           std::to_string(m_succeedCar.response().car_id());
            m_niStep = kStepWaitTakeOut;
        }
        break;
    case kStepStopped:
        // The hint is appended to the failure's own text, so this step may run only once: without
        // the move to kStepIdle the text would grow by a line every frame.
        m_statusText += MgCard::IsFirstStatus1To3() ? "\nSELECT + START で磁気カードを排出してください。"
                                                    : "\nSELECT + START で終了してください。";
        // Cleared once the failure has been told, since StepRead and CommandHeld would take a
        // standing error for one of their own command.
        if (MgCard::IsError()) {
            MgCard::ClearError();
        }
        m_niStep = kStepIdle;
        break;
    default:
        break;  // Idle: only the exit chord acts.
    }
}

bool CUpDataMC2ICC::CommandHeld(const char* failure) {
    if (MgCard::IsError() || MgCard::IsThirdStatus2()) {
        Fail(failure);
        return false;
    }
    return true;
}

void CUpDataMC2ICC::StepLoadedUser() {
    if (!m_loadUser.isDone()) {
        return;
    }
    if (!IsSuccess(m_loadUser.getResResult())) {
        Fail("LoadUserを失敗しました。");
        return;
    }
    const int cars = m_loadUser.response().cars_size();
    // The bound is inclusive: 99 cars go on to the read, 100 stop here.
    if (cars >= kMostCars) {
        m_bUserLoaded = true;  // Loaded all the same: leaving saves his visit.
        Fail("所有する車の台数が100台です。");
        return;
    }
    m_bUserLoaded = true;
    MgCard::ReadData(true, false, kCardTracks);
    m_statusText = "所有車数は" + std::to_string(cars) + "台です。\n" + "磁気カードを入れてください。";
    m_niStep = kStepWaitRead;
}

void CUpDataMC2ICC::StepRead() {
    if (!MgCard::IsReady()) {
        return;
    }
    if (MgCard::IsError()) {
        // Only the read error is told as an unused card; any other code gets the general text.
        const bool isBlank = MgCard::GetErrorCode() == Sys::Error::make_error_code(Sys::Error::MgCardError::Read);
        Fail(isBlank ? "未使用カードです。" : "エラーが発生しました。");
        return;
    }
    // Kept in a member because the prepare request carries these bytes and StepSucceeded decodes
    // them again for the write.
    MgCard::CopyData(m_image);
    const clK527CardData card(m_image);
    // A card that is refused here ends before any take-over request for it is sent.
    if (!judgeValidSuccessionData(card)) {
        Fail("エラー 引継ぎ可能条件を満たしていません。");
        return;
    }
    tlayout::Q7pCarRecord previous;
    tlayout::fillQ7pCarRecord(card, previous);
    DumpPrevCardCarData(previous);
    SendPrepareCarSuccession(previous, ConvertCar(previous));
    m_statusText = "PrepareCarSuccessionレスポンス待ち。";
    m_niStep = kStepWaitPrepare;
}

void CUpDataMC2ICC::StepPrepared() {
    if (!m_prepareCarSuccession.isDone()) {
        Log("result1\n");
        return;
    }
    if (!IsSuccess(m_prepareCarSuccession.getResResult())) {
        Log("result2\n");
        Fail("PrepareCarSuccession(T071)に失敗しました。");
        return;
    }
    // The id from the prepare response ties this commit to what was prepared.
    m_succeedCar.send(&pb::Rpc::succeed_car, [&](pb::SucceedCarRequest& request) {
        tlayout::makeSucceedCarRequest(request, m_prepareCarSuccession.response().succession_id());
    });
    m_statusText = "SucceedCarレスポンス待ち。";
    m_niStep = kStepWaitSucceed;
}

// The card is rewritten only after the server has accepted the commit, so a failed call leaves the
// card as it was read.
void CUpDataMC2ICC::StepSucceeded() {
    if (!m_succeedCar.isDone()) {
        return;
    }
    if (!IsSuccess(m_succeedCar.getResResult())) {
        Fail("SucceedCar(T072)に失敗しました。");
        return;
    }
    // The card keeps what it held and gains the transferred flag.
    clK527CardData card(m_image);
    card.setDtor(true);
    const clK527CardData::Image& image = card.encode();
    MgCard::WriteData(image, kCardTracks, false);
    m_statusText = "データ書き込み中です。";
    m_niStep = kStepWaitWrite;
}

// Makes two lines, each indented and ended by a carriage return. For the code "ABC" that is 12
// blanks, the 6 bytes of the text, a return, 12 blanks, 3 letters and a return: 35 bytes.
std::string CUpDataMC2ICC::MakePrintText(const std::string& searchCode) {
    return std::string(kPrintIndent) + kTakenOverText + "\r" + kPrintIndent + searchCode + "\r";
}

// Manufacturer, model, visual model and default colour all come from the one old car code; the
// dress-up parts have old values of their own.
tlayout::Q7p2Q8CarRecord CUpDataMC2ICC::ConvertCar(const tlayout::Q7pCarRecord& previous) {
    const int code = static_cast<int>(previous.modelIndex);
    tlayout::Q7p2Q8CarRecord converted;
    converted.name = previous.name;
    converted.manufacturer = static_cast<std::uint32_t>(convPrevCarManufacturer(code));
    converted.model = static_cast<std::uint32_t>(convPrevCarModel(code));
    converted.visualModel = static_cast<std::uint32_t>(convPrevCarVisualModel(code));
    converted.defaultColor = static_cast<std::uint32_t>(convPrevCarDefaultColor(code));
    constexpr std::uint32_t kFirstDressedCode = 15;  // The first codes carried no dress-up parts.
    // Code 14 skips this block and keeps the new record's initial dress-up values; code 15 is the
    // first whose parts are converted.
    if (previous.modelIndex >= kFirstDressedCode) {
        const auto as = [](std::uint32_t value) { return static_cast<int>(value); };
        converted.m_uiCustomColor = static_cast<std::uint32_t>(convPrevUnchanged(as(previous.m_uiCustomColor)));
        converted.m_uiWheel = static_cast<std::uint32_t>(convPrevWheel(as(previous.m_uiWheel)));
        // Wheel and wheel colour both come from the one old wheel value, just as sticker and
        // sticker colour both come from the old vinyl value.
        converted.m_uiWheelColor = static_cast<std::uint32_t>(convPrevWheelColor(as(previous.m_uiWheel)));
        converted.m_uiAero = static_cast<std::uint32_t>(convPrevUnchanged(as(previous.m_uiAero)));
        converted.m_uiBonnet = static_cast<std::uint32_t>(convPrevBonnet(as(previous.m_uiBonnet)));
        converted.m_uiWing = static_cast<std::uint32_t>(convPrevWing(as(previous.m_uiWing)));
        converted.m_uiMirror = static_cast<std::uint32_t>(convPrevUnchanged(as(previous.m_uiMirror)));
        converted.m_uiSticker = static_cast<std::uint32_t>(convPrevVinylSticker(as(previous.m_uiVinyl)));
        converted.m_uiStickerColor = static_cast<std::uint32_t>(convPrevVinylStickerColor(as(previous.m_uiVinyl)));
        converted.m_uiNeon = static_cast<std::uint32_t>(convPrevUnchanged(as(previous.m_uiNeon)));
    }
    struct Line {
        const char* format;
        std::uint32_t from;
        std::uint32_t to;
    };
    // Logged for codes below 15 too, where the dress-up lines show the old value beside the new
    // record's initial one. Each format needs two %d, for the old value and then the new.
    const Line kLines[] = {
        {"conved: q7p.car_[%d] -> q8.manufacturer[%d]\n", previous.modelIndex, converted.manufacturer},
        {"conved: q7p.car_[%d] -> q8.model[%d]\n", previous.modelIndex, converted.model},
        {"conved: q7p.car_[%d] -> q8.visual_model[%d]\n", previous.modelIndex, converted.visualModel},
        {"conved: q7p.car_[%d] -> q8.default_color[%d]\n", previous.modelIndex, converted.defaultColor},
        {"conved: q7p.custom_color_ [%d] -> q8.custom_color[%d]\n", previous.m_uiCustomColor,
         converted.m_uiCustomColor},
        {"conved: q7p.wheel_[%d] -> q8.wheel[%d]\n", previous.m_uiWheel, converted.m_uiWheel},
        {"conved: q7p.wheel_[%d] -> q8.wheel_color[%d]\n", previous.m_uiWheel, converted.m_uiWheelColor},
        {"conved: q7p.aero_[%d] -> q8.aero[%d]\n", previous.m_uiAero, converted.m_uiAero},
        {"conved: q7p.bonnet_[%d] -> q8.bonnet[%d]\n", previous.m_uiBonnet, converted.m_uiBonnet},
        {"conved: q7p.wing_[%d] -> q8.wing[%d]\n", previous.m_uiWing, converted.m_uiWing},
        {"conved: q7p.aero_mirror_[%d] -> q8.mirror[%d]\n", previous.m_uiMirror, converted.m_uiMirror},
        {"conved: q7p.vinyl_[%d] -> q8.sticker[%d]\n", previous.m_uiVinyl, converted.m_uiSticker},
        {"conved: q7p.vinyl_[%d] -> q8.sticker_color[%d]\n", previous.m_uiVinyl, converted.m_uiStickerColor},
        {"conved: q7p.neon_[%d] -> q8.neon[%d]\n", previous.m_uiNeon, converted.m_uiNeon},
    };
    Log("conved: --- q7p -> q8 ---\n");
    for (const Line& line : kLines) {
        Log(line.format, static_cast<int>(line.from), static_cast<int>(line.to));
    }
    Log("conved: --- q7p -> q8 ---\n");
    return converted;
}

void CUpDataMC2ICC::DumpPrevCardCarData(const tlayout::Q7pCarRecord& previous) const {
    struct Field {
        const char* format;
        std::uint32_t value;
    };
    // Any value but 0 is logged as 1, so -1 and 1 look alike in the log.
    const auto flag = [](std::int32_t value) { return static_cast<std::uint32_t>(value != 0); };
    const Field kFields[] = {
        {"mark_ [%x]\n", previous.mark},
        {"has_zolt2_nolose_point_ [%d]\n", flag(previous.hasZolt2NoLosePoint)},
        {"id1_ [%d]\n", previous.id1},
        {"id2_ [%d]\n", previous.id2},
        {"tune_power_ [%d]\n", previous.tunePower},
        {"tune_handling_ [%d]\n", previous.tuneHandling},
        {"dress_ [%d]\n", previous.dress},
        {"renewal_ [%d]\n", previous.renewal},
        {"class_ [%d]\n", previous.carClass},
        {"odo_count_ [%d]\n", previous.odoCount},
        {"join_play_count_ [%d]\n", previous.joinPlayCount},
        {"join_star_count_ [%d]\n", previous.joinStarCount},
        {"has_story_nolose_point_ [%d]\n", flag(previous.hasStoryNoLosePoint)},
        {"has_story_lose_ [%d]\n", flag(previous.hasStoryLose)},
        {"target_play_count_ [%d]\n", previous.targetPlayCount},
        {"target_win_count_ [%d]\n", previous.targetWinCount},
        {"story_successive_victory_count_ [%d]\n", previous.storySuccessiveVictoryCount},
        {"has_story_nolose_point2_ [%d]\n", flag(previous.hasStoryNoLosePoint2)},
        {"has_story_clear_point_ [%d]\n", flag(previous.hasStoryClearPoint)},
        {"zolt_coin_ [%d]\n", previous.zoltCoin},
        {"story_successive_victory_count_max_ [%d]\n", previous.storySuccessiveVictoryCountMax},
        {"story_clear_count_ [%d]\n", previous.storyClearCount},
        {"car_ [%d]\n", previous.modelIndex},
        {"custom_color_ [%d]\n", previous.m_uiCustomColor},
        {"wheel_ [%d]\n", previous.m_uiWheel},
        {"aero_ [%d]\n", previous.m_uiAero},
        {"aero_mirror_ [%d]\n", previous.m_uiMirror},
        {"bonnet_ [%d]\n", previous.m_uiBonnet},
        {"neon_ [%d]\n", previous.m_uiNeon},
        {"vinyl_ [%d]\n", previous.m_uiVinyl},
    };
    for (const Field& field : kFields) {
        Log(field.format, field.value);
    }
}

void CUpDataMC2ICC::SendPrepareCarSuccession(const tlayout::Q7pCarRecord& previous,
                                             const tlayout::Q7p2Q8CarRecord& converted) {
    // The builder captures by reference and passes pointers to records that are locals of
    // StepRead, so the request must be built before send returns.
    m_prepareCarSuccession.send(&pb::Rpc::prepare_car_succession, [&](pb::PrepareCarSuccessionRequest& request) {
        tlayout::makePrepareCarSuccessionRequest(request, {.userId = m_loadUser.response().user_id(),
                                                           .previous = &previous,
                                                           .image = m_image.data(),
                                                           .imageSize = m_image.size(),
                                                           .converted = &converted});
    });
}

}  // namespace Mode
