/*
 * Carries out the command words of the entry scripts: credits, network steps, card handling, and
 * the player's data, name and car. Regist binds each word to a handler, which in general returns
 * true when the script may go on and false to be called again, so a wait is spread over many
 * calls. How far a wait has come is kept in state numbers of the hub and of this class, which
 * therefore have to be back at 0 when a command ends. Branches go through Jump, which moves the
 * script's current line. Connect must run before the first command, because the handlers use its
 * pointers unchecked.
 */
#include "APP/Mode/Entry/CmdEntry.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"

namespace pb = k529::protobuf;

namespace Mode {

/// What a command that takes credits logs, in its own words.
struct PayLogs {
    // The two card texts are printed through "%s" and may hold anything, but the play text is
    // itself the format.
    const char* cardBefore;
    const char* cardEnd;
    // Pay hands this to Printf with two ints, the credits held and the credits needed, so it must
    // contain exactly two %d in that order.
    const char* play;
};

namespace {

constexpr PayLogs kSwCoinLogs = {
    .cardBefore = "CmdEntry AddCmdSwCoin:BuyCard before.\n",
    .cardEnd = "CmdEntry AddCmdSwCoin:BuyCard end.\n",
    .play = "CmdEntry AddCmdSwCoin() call -> G_INFO.UseCreditPlay() [GetCredit(), crdt_num] = [%d,%d]\n",
};
constexpr PayLogs kSyncCoinLogs = {
    .cardBefore = "CmdEntry AddCmdSyncCoin:BuyCard before.\n",
    .cardEnd = "CmdEntry AddCmdSyncCoin:BuyCard end.\n",
    .play = "CmdEntry AddCmdSyncCoin() call -> G_INFO.UseCreditPlay() [GetCredit(), crdt_num] = [%d,%d]\n",
};

// These labels are looked up in whichever script is running. Where a script lacks one, Jump leaves
// the line alone and the script simply goes on after the command.
constexpr const char* kLabelConnectionErrorA = "lbl_conection_err_a";
constexpr const char* kLabelConnectionErrorB = "lbl_conection_err_b";
constexpr const char* kLabelLoopMessage = "looploop_msg";
constexpr int kCoinSeconds = 20;
constexpr int kToneNoCredit = 31;  ///< Of bank 2: the accelerator is pressed without the credits.
constexpr int kSoundBank = 2;
// As the argument of SetChallengeOKNO this means that the answer is the row last decided with the
// cursor, not the number itself.
constexpr int kSelectFromScript = -1;
constexpr int kRevengeMethod = 8;         ///< GHOST_ACCEPT_CHALLENGER.
// CrownLockCheck compares with this value: a target chosen this way goes on without asking for the
// crown's lock.
constexpr int kTerminalTargetMethod = 9;  ///< GHOST_APPOINTMENT.
constexpr int kLockMessageShort = 80370;  ///< Fewer than five minutes.
constexpr int kLockMessageMiddle = 80371;
constexpr int kLockMessageLong = 80372;
constexpr int kMaxCustomColors = UserData::kMaxCustomColors;
constexpr int kMaxRegionId = 47;
// DeciCarID still hands a car beyond this to the ghost competition, but leaves the game's car and
// the car on show as they were.
constexpr uint32_t kLastMenuCarId = 188;  ///< Cars beyond are not shown in the menus.

/// The menu fonts by name, in their numbers' order.
constexpr const char* kFontNames[] = {"SYSTEM", "T3g16x16", "28x28", "96x96", "20x20", "A28x28"};

// The place in this list is the control code given to CtrlCardVender, so "RESET" is 0 and "CARRY"
// is 2. Reordering the names changes what the vendor is told to do.
constexpr const char* kVendorControls[] = {"RESET", "EJECT", "CARRY", "EJECTRF", "GETSTATUS"};

/// Whether two cars would be drawn alike: the same model, parts and colours.
bool LooksAlike(const pb::Car& first, const pb::Car& second) {
    // Both cars go through the same conversion, with the same flags, as a car requested for a menu
    // slot, so what is compared is what would be drawn. Only the fields listed below count: a
    // further field that alters the picture has to be added, or DeciCarID would keep the old car
    // on show.
    CarDispManager::MenuCarCreateParam a;
    CarDispManager::MenuCarCreateParam b;
    a.setParamProCar(first, false, true);
    b.setParamProCar(second, false, true);
    return a.carType == b.carType && a.useID.id == b.useID.id && a.defColor == b.defColor && a.cusColor == b.cusColor &&
           a.wheelColor == b.wheelColor;
}

// A missing argument and a text that does not begin with a number both read as 0, so a handler
// cannot tell them from a written 0.
int ReadNumber(const char* text) {
    return text != nullptr ? std::atoi(text) : 0;
}

// Script arguments may be null, and building a std::string from null is undefined. A missing
// argument becomes an empty text, which Jump then refuses as a label.
std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

GameInfo& Game() {
    return GameInfo::GetInstance();
}

void SetInnerCardReady(bool ready) {
    // The setting is changed in a copy and stored as a whole, so the other cabinet settings keep
    // their values.
    CabinetSetting setting = Game().GetCabinetSetting();
    setting.innerCardReady = ready;
    Game().SetCabinetSetting(setting);
}

}  // namespace

// Ties the entry to its hub and to a first script. The network and key helpers are members of the
// hub, so the hub has to outlive this object.
void CmdEntry::Connect(MenuUtilEntry& hub, LayoutScript& script) {
    m_pHub = &hub;
    m_netUtil = &hub.m_netUtil;
    m_pScript = &script;
    m_pKeyUtil = &hub.m_keyUtil;
    // The hub keeps its own pointer to the script at hand. The two must name the same script,
    // which is why the commands also set them together.
    hub.m_script = &script;
}

// Adds the commands to one script and may be called for several. The added functions hold this
// object's address, so it must neither move nor be destroyed while one of those scripts can still
// run a command.
void CmdEntry::Regist(LayoutScript& script) {
    using Handler = bool (CmdEntry::*)(LAYOUTSCRIPT_CommandArg*);
    struct Row {
        const char* word;
        Handler handler;
    };
    // kCommandCount must equal the number of rows. More rows do not compile, while fewer leave
    // rows at the end with a null word and a null handler, which would be registered all the same.
    static constexpr Row kCommands[kCommandCount] = {
        {"setEntryInnerMode", &CmdEntry::SetInnerMode},
        {"setEntryInnerModeOnly", &CmdEntry::SetInnerModeOnly},
        {"FontLoad", &CmdEntry::FontLoad},
        {"DelFont", &CmdEntry::DelFont},
        {"UseCoin", &CmdEntry::UseCoin},
        {"SyncCoin", &CmdEntry::SyncCoin},
        {"swCoin", &CmdEntry::SwCoin},
        {"swChkCoin", &CmdEntry::SwChkCoin},
        {"stCoinLock", &CmdEntry::StCoinLock},
        {"SyncNet", &CmdEntry::SyncNet},
        {"syncVSSelect", &CmdEntry::SyncVSSelect},
        {"SyncCardVender", &CmdEntry::SyncCardVender},
        {"ChkVInnerICard", &CmdEntry::ChkVInnerICard},
        {"CancelICCard", &CmdEntry::CancelICCard},
        {"StartICCard", &CmdEntry::StartICCard},
        {"stCardSwLabel", &CmdEntry::StCardSwLabel},
        {"stPlayTime", &CmdEntry::StPlayTime},
        {"ResetUser", &CmdEntry::ResetUser},
        {"stRevenge", &CmdEntry::StRevenge},
        {"stTermTerget", &CmdEntry::StTermTerget},
        {"CrownLockCheck", &CmdEntry::CrownLockCheck},
        {"setAllDelName", &CmdEntry::SetAllDelName},
        {"setDefName", &CmdEntry::SetDefName},
        {"setDicideName", &CmdEntry::SetDicideName},
        {"setDefNullName", &CmdEntry::SetDefNullName},
        {"setGIDefNullName", &CmdEntry::SetGIDefNullName},
        {"chkNameString", &CmdEntry::ChkNameString},
        {"DeciCarID", &CmdEntry::DeciCarID},
        {"MkLockRestTime", &CmdEntry::MkLockRestTime},
        {"InitUserInfo", &CmdEntry::InitUserInfo},
        {"SetChallengeOKNO", &CmdEntry::SetChallengeOKNO},
        {"UseHP600Card", &CmdEntry::UseHP600Card},
        {"StartTTCnt", &CmdEntry::StartTTCnt},
        {"NetStart", &CmdEntry::NetStart},
        {"SwNet", &CmdEntry::SwNet},
        {"TermCarInfo", &CmdEntry::TermCarInfo},
        {"AddCstColNum", &CmdEntry::AddCstColNum},
        {"OpeUnlock", &CmdEntry::OpeUnlock},
        {"TergetGhostAppointmentNo", &CmdEntry::TergetGhostAppointmentNo},
        {"TermMenuCarLogo", &CmdEntry::TermMenuCarLogo},
    };
    // The flow and the menu scripts both run entry screens: the entry works with the script of the line at hand, for
    // its layouts, its labels and its cursor.
    for (const Row& row : kCommands) {
        // The handler is captured by value and this by pointer. Each call first switches to the
        // calling script, so a handler may use m_pScript even when another script ran the command
        // before.
        script.addCammand(row.word, [this, handler = row.handler](LAYOUTSCRIPT_CommandArg* arg) {
            if (arg->script != nullptr) {
                m_pScript = arg->script;
                m_pHub->m_script = arg->script;
            }
            return (this->*handler)(arg);
        });
    }
}

// Sends the script to a label by overwriting its current line. An empty or unknown label returns
// false and leaves the line untouched, so the caller decides whether that is an error, a wait or
// simply no branch.
bool CmdEntry::Jump(LAYOUTSCRIPT_CommandArg* arg, const std::string& label) {
    if (label.empty() || arg->script == nullptr) {
        return false;
    }
    const int line = arg->script->GetLabelLine(label);
    if (line < 0) {
        return false;
    }
    *arg->nowLine = line;
    return true;
}

// ---- Inner modes and fonts ------------------------------------------------------------------------------------------

bool CmdEntry::SetInnerMode(LAYOUTSCRIPT_CommandArg* arg) {
    // The last two arguments are taken in their raw form, the first two from args.
    // SetInnerModeOnly keeps the same places, which is why it reads 0 and 2 and passes over 1.
    m_pHub->SetInnerMode(Text(arg->args[0]), Text(arg->args[1]), Text(arg->rawArgs[2]), Text(arg->rawArgs[3]));
    return true;
}

bool CmdEntry::SetInnerModeOnly(LAYOUTSCRIPT_CommandArg* arg) {
    m_pHub->SetInnerModeOnly(Text(arg->args[0]), Text(arg->rawArgs[2]));
    return true;
}

bool CmdEntry::FontLoad(LAYOUTSCRIPT_CommandArg* arg) {
    // State 0 starts the loading and state 1 waits for it. The name is read only on the first
    // call; the later ones just drive the loader on.
    if (m_pHub->m_fontState == 0) {
        const std::string name = Text(arg->args[0]);
        int font = -1;
        for (int number = 0; number < static_cast<int>(std::size(kFontNames)); ++number) {
            if (name == kFontNames[number]) {
                font = number;
            }
        }
        // Number 0, "SYSTEM", and an unknown name, still -1 here, both end the command at once
        // with nothing loaded. "28x28" gives 2 and is loaded.
        if (font <= 0) {
            return true;
        }
        m_pHub->m_strUtil.LoadFont(font);
        m_pHub->m_fontState = 1;
        return false;
    }
    // The loader advances only through this call, so the command has to be repeated until the font
    // is there.
    m_pHub->m_strUtil.UpdateFont();
    if (!m_pHub->m_strUtil.IsFontLoaded()) {
        return false;
    }
    // Back to 0, or the next FontLoad would skip its start and report the font loaded before as
    // its own.
    m_pHub->m_fontState = 0;
    return true;
}

bool CmdEntry::DelFont(LAYOUTSCRIPT_CommandArg*) {
    m_pHub->m_strUtil.ReleaseFont();
    return true;
}

// ---- Credits
// ---------------------------------------------------------------------------------------------------------

int CmdEntry::CreditNeeded(int kind) const {
    // The price of a play or of a card. Whatever is not kCoinPlay is priced as a card here,
    // whereas Pay takes whatever is not kCoinCard for a play, so a new kind needs a case in both.
    const CreditRecord& credits = Game().GetEventSetting();
    return kind == kCoinPlay ? credits.gameCost : credits.cardCost;
}

bool CmdEntry::HasCredit(int kind) const {
    const CreditRecord& credits = Game().GetEventSetting();
    // Free play is enough whatever the count. Otherwise the exact price suffices: with a cost of
    // 2, credits of 2 pass and 1 does not.
    return credits.freePlay || credits.GetCredit() >= CreditNeeded(kind);
}

// Takes the credits for one card or one play and tells whether they were taken. It does not look
// at free play itself; callers that must not charge then have to test it first.
bool CmdEntry::Pay(int kind, const PayLogs& logs) {
    GameInfo& game = Game();
    if (kind == kCoinCard) {
        Sys::Printf(Sys::kLogInfoD, "%s", logs.cardBefore);
        if (!game.UseCardCredits()) {
            return false;
        }
        // Counted only after the credits were taken, so that a refused payment leaves no purchase
        // in the books.
        game.CountCardPurchase();
        Sys::Printf(Sys::kLogInfoD, "%s", logs.cardEnd);
        return true;
    }
    Sys::Printf(Sys::kLogInfoD, logs.play, game.GetCredit(), CreditNeeded(kind));
    return game.UseGameCredit();
}

bool CmdEntry::UseCoin(LAYOUTSCRIPT_CommandArg* arg) {
    GameInfo& game = Game();
    // In free play no credits are taken, but the card is still counted as bought.
    if (game.GetEventSetting().freePlay) {
        Sys::Printf(Sys::kLogInfoD, "CmdEntry AddCmdUseCoin:BuyCard before(free play).\n");
        game.CountCardPurchase();
        Sys::Printf(Sys::kLogInfoD, "CmdEntry AddCmdUseCoin:BuyCard end(free play).\n");
        return true;
    }
    if (!game.UseCardCredits()) {
        // The shortage leaves through the hub's JumpToLabel and not through the script's line
        // argument, and the command then returns false. No purchase has been counted by this
        // point.
        m_pHub->JumpToLabel(Text(arg->args[0]));
        return false;
    }
    Sys::Printf(Sys::kLogInfoD, "CmdEntry AddCmdUseCoin:BuyCard before.\n");
    game.CountCardPurchase();
    Sys::Printf(Sys::kLogInfoD, "CmdEntry AddCmdUseCoin:BuyCard end.\n");
    return true;
}

bool CmdEntry::SyncCoin(LAYOUTSCRIPT_CommandArg* arg) {
    MenuUtilEntry& hub = *m_pHub;
    const int kind = ReadNumber(arg->args[0]);
    // The first call only sets up the wait: the full countdown, the timeout mark cleared and the
    // coin request started. Payment is first tried on the next call, even when the credits are
    // already there.
    if (hub.m_cmdState == 0) {
        hub.m_coinTimer = kCoinFrames;
        hub.m_coinTimeOut = false;
        hub.m_cmdState = 1;
        hub.StartInsertCoin();
        // Forgets the count seen in an earlier wait, so that the comparison further down starts
        // afresh.
        hub.m_creditShown = MenuUtilEntry::kNoCredit;
        return false;
    }
    const CreditRecord& credits = Game().GetEventSetting();
    if (FlashCommonInOut* layout = m_pScript->GetLayout(Text(arg->args[1])); layout != nullptr) {
        // The layout shows what is still missing: at a cost of 3 with 1 credit in, it is given 2.
        // A script without that layout only loses the display.
        layout->SetVariable("coin_select00", ostrel::Value(CreditNeeded(kind) - credits.GetCredit()));
    }
    if (HasCredit(kind)) {
        if (Pay(kind, kSyncCoinLogs)) {
            // The wait is put back to its start before the command ends. m_cmdState is shared with
            // the card commands, which would otherwise skip their own first step.
            hub.m_coinTimer = kCoinFrames;
            hub.m_coinTimeOut = false;
            hub.m_cmdState = 0;
            hub.m_cardStep = 0;
            hub.StopInsertCoin();
            Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdSyncCoin coin used\n");
        }
        return true;
    }
    // A changed count restarts the full countdown, so a player who keeps inserting coins is not
    // timed out between two of them.
    if (credits.GetCredit() != hub.m_creditShown) {
        hub.m_creditShown = credits.GetCredit();
        hub.m_coinTimer = kCoinFrames;
        hub.StartInsertCoin();
    }
    if (const auto input = hub.GetInput(); input && input->IsMenuKey(Sys::Device::GameInput::kCursorAccel)) {
        m_pScript->PlaySEOfBank(kSoundBank, kToneNoCredit);
    }
    // Counts down once per call and ends the wait on the step from 1 to 0. The command then
    // returns true just as after a payment; m_coinTimeOut is what tells the two apart.
    if (hub.m_coinTimer > 0 && --hub.m_coinTimer == 0) {
        hub.m_coinTimeOut = true;
        hub.m_cmdState = 0;
        hub.m_cardStep = 0;
        hub.StopInsertCoin();
        return true;
    }
    return false;
}

bool CmdEntry::SwCoin(LAYOUTSCRIPT_CommandArg* arg) {
    // Argument 0 is the kind, argument 1 the label for too few credits and argument 2 the label
    // for enough. SwChkCoin reads them the same way but takes nothing.
    const int kind = ReadNumber(arg->args[0]);
    const bool enough = HasCredit(kind);
    const std::string target = Text(arg->args[enough ? 2 : 1]);
    // The label is looked up before anything is taken: a script that is missing it must not pay every frame.
    if (arg->script == nullptr || arg->script->GetLabelLine(target) < 0) {
        Sys::Printf(Sys::kLogErrorD, "CmdEntry swCoin:[%s] is no label name.\n", target.c_str());
        return false;
    }
    if (!enough) {
        const CreditRecord& credits = Game().GetEventSetting();
        Sys::Printf(Sys::kLogInfoD,
                    "CmdEntry AddCmdSwCoin() No have Credit! [card,play] = [%d,%d]  [GetCredit() < crdt_num] = "
                    "[%d<%d]\n",
                    credits.cardCost, credits.gameCost, credits.GetCredit(), CreditNeeded(kind));
    } else if (!Game().GetEventSetting().freePlay) {
        Pay(kind, kSwCoinLogs);
    }
    // The label was found above, so this jump succeeds and the command ends in the same call that
    // paid.
    Jump(arg, target);
    return true;
}

bool CmdEntry::SwChkCoin(LAYOUTSCRIPT_CommandArg* arg) {
    // Only looks at the credits and branches. An unknown label returns false, so the command is
    // tried and logged again, which does no harm to the credits.
    const std::string target = Text(arg->args[HasCredit(ReadNumber(arg->args[0])) ? 2 : 1]);
    if (!Jump(arg, target)) {
        Sys::Printf(Sys::kLogErrorD, "CmdEntry swCoin:[%s] is no label name.\n", target.c_str());
        return false;
    }
    return true;
}

bool CmdEntry::StCoinLock(LAYOUTSCRIPT_CommandArg* arg) {
    GameInfo& game = Game();
    const bool locked = game.GetEventSetting().coinLock;
    // Only a 1 locks; a 0, another number or a missing argument unlocks.
    const bool lock = ReadNumber(arg->args[0]) == 1;
    // The setter is called only when the state really changes, so a script may repeat the command
    // freely.
    if (lock != locked) {
        game.SetCoinLock(lock);
    }
    return true;
}

// ---- Network steps
// ----------------------------------------------------------------------------------------------------

bool CmdEntry::NetStart(LAYOUTSCRIPT_CommandArg* arg) {
    // Starts a network step without waiting for it, so that the script can play other lines
    // meanwhile. SwNet or SyncNet later finds m_netState at 1 and finishes the step.
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdNetStart start %s\n", Text(arg->args[0]).c_str());
    // A step is already running and is left alone; the arguments of this call are dropped.
    if (m_pHub->m_netState == 1) {
        return true;
    }
    const bool started = m_netUtil->Start(Text(arg->args[0]), ReadNumber(arg->args[1]));
    if (started) {
        m_pHub->m_netState = 1;
    }
    // A start that was refused returns false, so the command is repeated until the step could
    // begin.
    return started;
}

bool CmdEntry::SwNet(LAYOUTSCRIPT_CommandArg* arg) {
    // With no step running there is nothing to wait for, and the script goes on at the next line.
    if (m_pHub->m_netState != 1) {
        return true;
    }
    if (m_netUtil->IsSyncPoint()) {
        return EndNetStep(arg);
    }
    // The step is still at work, so the script is sent to the label in argument 0. When that label
    // leads back to this command, the lines between them form the waiting loop.
    const std::string label = Text(arg->args[0]);
    if (!Jump(arg, label)) {
        Sys::Printf(Sys::kLogErrorD, "CmdEntry SwNet:[%s] is no label name.\n", label.c_str());
        return false;
    }
    return true;
}

bool CmdEntry::SyncNet(LAYOUTSCRIPT_CommandArg* arg) {
    // Starts a step and waits for it in one command. After a NetStart the state is already 1, so
    // the arguments are not read and only the waiting remains. A refused start leaves the state at
    // 0 and is tried again on the next call.
    if (m_pHub->m_netState == 0) {
        Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdSyncNet start %s\n", Text(arg->args[0]).c_str());
        if (m_netUtil->Start(Text(arg->args[0]), ReadNumber(arg->args[1]))) {
            m_pHub->m_netState = 1;
        }
        return false;
    }
    if (!m_netUtil->IsSyncPoint()) {
        return false;
    }
    return EndNetStep(arg);
}

// Finishes a step for SwNet and SyncNet alike. It must be reached once per step and only at the
// sync point, since it takes over the result and frees the state for the next start.
bool CmdEntry::EndNetStep(LAYOUTSCRIPT_CommandArg* arg) {
    MenuUtilEntry& hub = *m_pHub;
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdSyncNet end\n");
    // Cleared before the branches below, because several of them return early and the next step
    // could not start with the state still at 1.
    hub.m_netState = 0;
    hub.m_cardStep = 0;
    hub.ClearDecided();
    const MenuNetUtil::Result& result = m_netUtil->GetResult();
    const bool failed = m_netUtil->IsConnectionErr();
    using Step = MenuNetUtil::Step;
    // The step decides which label a failure leads to and what is taken from the answer. A step
    // without a case ends quietly, even when its connection failed.
    switch (m_netUtil->GetStep()) {
    case Step::K051: {
        Sys::Printf(Sys::kLogInfo, " @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@ \n");
        Sys::Printf(Sys::kLogInfo, " ! m_netUtil NETNO_K051()  \n");
        Sys::Printf(Sys::kLogInfo, " @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@ \n");
        // The tests run from the weakest to the strongest, each overwriting the one before: a card
        // both locked and banned goes to the banned label, and a succeeded user beats both. The
        // connection error counts only when no target was set.
        std::string target;
        if (Game().GetPlaceInfo().IsEventMode() && m_netUtil->GetCarCount() == 0 && !failed) {
            target = hub.m_cardSwLabel[MenuUtilEntry::kEventNewPlayer];
        }
        if (result.userLocked) {
            target = hub.m_cardSwLabel[MenuUtilEntry::kUserLocked];
        }
        if (result.cardBanned) {
            target = hub.m_cardSwLabel[MenuUtilEntry::kCardBanned];
        }
        if (result.userSucceeded) {
            target = hub.m_cardSwLabel[MenuUtilEntry::kUserSucceeded];
        }
        if (!target.empty()) {
            Jump(arg, target);
        } else if (failed) {
            Jump(arg, kLabelConnectionErrorB);
        }
        return true;
    }
    case Step::K053:
    case Step::K055:
        if (failed) {
            Jump(arg, kLabelConnectionErrorB);
            Sys::Printf(Sys::kLogError, " @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@ \n");
            Sys::Printf(Sys::kLogError, " ! m_netUtil->IsConnectionErr()  \n");
            Sys::Printf(Sys::kLogError, " @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@ \n");
            // A failed load must not leave the previous player's car in the game: the user data
            // goes back to its defaults with card play off, and race car 0 is emptied.
            UserData user;
            user.cardPlay = false;
            Game().SetUserData(user);
            Game().SetRaceCarInfo(0, RaceCarInfo());
            return true;
        }
        ApplyLoadedCar();
        return true;
    case Step::K053AFT:
        // After a failure the response is an old one: nothing is taken from it.
        if (failed) {
            Jump(arg, kLabelConnectionErrorB);
            return true;
        }
        // Only the region is taken over here. It goes into a copy of the current user data, so
        // what ApplyLoadedCar stored stays as it is.
        if (m_netUtil->GetLoadCarResponse().has_car()) {
            UserData user = Game().GetUserData();
            user.regionId = static_cast<int>(m_netUtil->GetLoadCarResponse().car().region_id());
            Game().SetUserData(user);
        }
        return true;
    case Step::K054:
        hub.m_car_search_code = m_netUtil->GetParameters().searchCode;
        Sys::Printf(Sys::kLogInfoD, "@@@@@@ m_car_search_code:%s\n", hub.m_car_search_code.c_str());
        // The lock counts only if its label exists in the script. Without one, Jump returns false
        // and a failure is still handled below.
        if (result.userLocked && Jump(arg, hub.m_cardSwLabel[MenuUtilEntry::kCreateLocked])) {
            return true;
        }
        if (failed) {
            Jump(arg, kLabelConnectionErrorB);
        }
        return true;
    case Step::K058:
        if (failed) {
            Jump(arg, kLabelConnectionErrorA);
        }
        return true;
    case Step::K112: {
        if (failed) {
            Jump(arg, kLabelConnectionErrorB);
            return true;
        }
        const pb::LoadUserResponse& user = m_netUtil->GetLoadUserResponse();
        // Either finding makes the card unusable here. The ready mark that ChkVInnerICard set is
        // withdrawn, the card read error is shown and logged, and the script goes to its loop
        // label.
        if (user.has_quilcard_am_id() || result.cardBanned) {
            Sys::Printf(Sys::kLogInfoD, "K112 IsCardNoUse(%d) has_quilcard(%d)\n", result.cardBanned,
                        user.has_quilcard_am_id());
            SetInnerCardReady(false);
            const boost::system::error_code error = Sys::Error::VenderError::CardRead;
            SetErrorMessage(error);
            Sys::ErrorLog::Put(error);
            Jump(arg, kLabelLoopMessage);
        }
        return true;
    }
    default:
        return true;
    }
}

void CmdEntry::ApplyLoadedCar() {
    GameInfo& game = Game();
    const pb::LoadCarResponse& response = m_netUtil->GetLoadCarResponse();
    // The qualification is needed: inside the class the plain name would find this member, not the
    // function of the namespace, which puts the answer into the game.
    Mode::ApplyLoadedCar(game, response);

    // Read only after the call above, so that the corrections work on the loaded data. The copy is
    // stored again further down, and changes made after that would be lost.
    UserData user = game.GetUserData();
    // Region numbers run from 0 to 47. Anything else, such as 48 or -1, becomes 0.
    if (user.regionId < 0 || user.regionId > kMaxRegionId) {
        user.regionId = 0;
    }
    user.customColorFlow = false;
    user.tuning.CalcHorsePower();

    StoryPlayInfo& story = user.story;
    story.LockUpdate();
    // The least clear count that fits the other figures: one for each bit set, plus the episodes
    // of every finished division. With bits 0x7 and no finished division it is 3, so a loaded
    // count of 2 is raised to 3, while a higher count is kept.
    const uint32_t minimum = std::popcount(story.ClearBits) + kEpisodesPerDivision * story.ClearDivCount;
    if (story.ClearCount < minimum) {
        Sys::Printf(Sys::kLogErrorD, "******** Cmd_Entry AddCmdSyncNet ClearCount Error ***********\n");
        Sys::Printf(Sys::kLogErrorD, "Aberrance ClearCountNone!!! mClearCount:%u KTR2ClearCount:%u mClearDivCount:%u\n",
                    story.ClearCount, minimum, story.ClearDivCount);
        Sys::Printf(Sys::kLogErrorD, "\t mClearBits:%032x KTR2ClearCount:%u\n", story.ClearBits, minimum);
        Sys::Printf(Sys::kLogErrorD, "******** Cmd_Entry AddCmdSyncNet ClearCount Error End ***********\n");
        story.ClearCount = minimum;
    } else {
        Sys::Printf(Sys::kLogInfoD, "******** Cmd_Entry AddCmdSyncNet ClearCount Normal ***********\n");
        Sys::Printf(Sys::kLogInfoD, "mClearCount:%u KTR2ClearCount:%u mClearDivCount:%u\n", story.ClearCount, minimum,
                    story.ClearDivCount);
        Sys::Printf(Sys::kLogInfoD, "******** Cmd_Entry AddCmdSyncNet ClearCount Normal End ***********\n");
    }
    game.SetUserData(user);

    if (GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance()) {
        competition->SetLoadCarResponse(response);
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        // A refused volume is tried once more; the second answer is not looked at.
        if (!sound->SetVolumeUserBGM(user.setting.volume)) {
            sound->SetVolumeUserBGM(user.setting.volume);
        }
    }
}

// Waits for as long as this cabinet is joined to a network game. Without a manager there is
// nothing to wait for.
bool CmdEntry::SyncVSSelect(LAYOUTSCRIPT_CommandArg*) {
    const std::shared_ptr<NetManager> manager = NetManager::GetInstance();
    return !manager || !manager->IsJoined();
}

// ---- The card vendor and the reader
// -------------------------------------------------------------------------------------

bool CmdEntry::SyncCardVender(LAYOUTSCRIPT_CommandArg* arg) {
    MenuUtilEntry& hub = *m_pHub;
    // The first call turns the name into a control code and hands it to the vendor. An unknown
    // name ends the command with true, so a misspelt script logs an error and does not hang.
    if (hub.m_cmdState == 0) {
        const std::string name = Text(arg->args[0]);
        int control = -1;
        for (int code = 0; code < static_cast<int>(std::size(kVendorControls)); ++code) {
            if (name == kVendorControls[code]) {
                control = code;
            }
        }
        if (control < 0) {
            Sys::Printf(Sys::kLogErrorD, "CmdEntry::AddCmdSyncCardVender unknown control[%s]\n", name.c_str());
            return true;
        }
        // A control that the vendor refuses ends as an error: it changes nothing and books nothing.
        if (!hub.m_cardCmn.CtrlCardVender(control)) {
            Sys::Printf(Sys::kLogErrorD, "CmdEntry::AddCmdSyncCardVender refused[%s]\n", name.c_str());
            return true;
        }
        Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdSyncCardVender start[%s]\n", name.c_str());
        // Set only after the vendor has accepted the control. A refusal therefore leaves the state
        // at 0, ready for the next command.
        hub.m_cmdState = 1;
        hub.m_vendorCtrl = control;
        hub.m_note = Text(arg->args[1]);
        return false;
    }
    // Called once per repetition until the vendor reports that it is done. The control is not sent
    // a second time.
    if (!hub.m_cardCmn.UpdCardVender()) {
        return false;
    }
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdSyncCardVender end\n");
    hub.m_cmdState = 0;
    return true;
}

bool CmdEntry::ChkVInnerICard(LAYOUTSCRIPT_CommandArg*) {
    MenuUtilEntry& hub = *m_pHub;
    // The first call selects the vendor's reader and clears the card step, so that the result of
    // an earlier reading cannot end this one at once.
    if (hub.m_cmdState == 0) {
        hub.m_icChannel = Sys::Device::IcCard::kVender;
        m_niCancelState = 0;
        hub.m_cmdState = 1;
        hub.m_cardStep = 0;
        hub.m_vendorCardRead = true;
        return false;
    }
    hub.m_cardCmn.UpdCard(true);
    if (hub.m_cardStep == MenuCardCmn::kCardRead) {
        hub.m_cmdState = 0;
        // Marks the vendor's card as ready for the rest of the flow. The answer to step K112 can
        // still withdraw it.
        SetInnerCardReady(true);
        return true;
    }
    if (hub.m_cardStep == MenuCardCmn::kStopped) {
        // The card was refused or not there: the vendor error is shown, and the script reads CARDREMAIN.
        hub.m_cmdState = 0;
        return true;
    }
    return false;
}

bool CmdEntry::CancelICCard(LAYOUTSCRIPT_CommandArg*) {
    EntryDevices& devices = m_pHub->Devices();
    // One stage per call: cancel the reading, wait until the reader is idle, switch the lamp off,
    // then wait for idle again. Even an idle reader takes four calls, the last of which returns
    // true.
    switch (m_niCancelState) {
    case 0:
        devices.CancelReader(Sys::Device::IcCard::kPlayer);
        m_niCancelState = 1;
        return false;
    case 1:
        if (!devices.IsReaderBusy(m_pHub->m_icChannel)) {
            m_niCancelState = 2;
        }
        return false;
    case 2:
        devices.SetReaderLed(Sys::Device::IcCard::kPlayer, Sys::Device::IcCard::kLedOff);
        m_niCancelState = 3;
        return false;
    default:
        if (devices.IsReaderBusy(m_pHub->m_icChannel)) {
            return false;
        }
        // Ready for the next cancelling. ChkVInnerICard, StCardSwLabel and InitUserInfo clear the
        // stage too, so one left halfway does not carry over.
        m_niCancelState = 0;
        return true;
    }
}

bool CmdEntry::StartICCard(LAYOUTSCRIPT_CommandArg*) {
    m_pHub->m_cardStep = 0;
    return true;
}

bool CmdEntry::StCardSwLabel(LAYOUTSCRIPT_CommandArg* arg) {
    // Arguments 0 to kUserSucceeded fill the label table that EndNetStep branches by, so their
    // order in the script must follow the hub's numbering. A missing argument stores an empty
    // label, which means no branch.
    for (int i = 0; i < MenuUtilEntry::kUserSucceeded + 1; ++i) {
        m_pHub->m_cardSwLabel[i] = Text(arg->args[i]);
    }
    m_niCancelState = 0;
    return true;
}

// ---- The player's data
// --------------------------------------------------------------------------------------------------

bool CmdEntry::StPlayTime(LAYOUTSCRIPT_CommandArg*) {
    const Sys::Utility::DateTime now = Game().GetLocalTime();
    // A four-digit year gives sixteen characters and the end mark, well within the buffer;
    // snprintf would cut a longer text.
    char text[32];
    std::snprintf(text, sizeof(text), "%04d.%02d.%02d %02d:%02d", now.GetYear(), now.GetMonth(), now.GetDay(),
                  now.GetHour(), now.GetMinute());
    UserData user = Game().GetUserData();
    user.playTime = text;
    Game().SetUserData(user);
    return true;
}

bool CmdEntry::ResetUser(LAYOUTSCRIPT_CommandArg*) {
    // What belongs to the player rather than to the car stays: the card play, the account, its car count and the
    // tutorials seen.
    const UserData old = Game().GetUserData();
    // Starts from defaults and copies back only what is to survive. A new field that belongs to
    // the player has to be added to this list, or the command clears it.
    UserData user;
    user.cardPlay = old.cardPlay;
    user.userId = old.userId;
    user.ownedCarCount = old.ownedCarCount;
    user.tutorials = old.tutorials;
    Game().SetUserData(user);
    Game().SetRaceCarInfo(0, RaceCarInfo());
    return true;
}

bool CmdEntry::StRevenge(LAYOUTSCRIPT_CommandArg*) {
    TargetInfo target = Game().GetTargetInfo();
    // Only the method is changed; the rest of the target stays as it was chosen.
    target.mSelectMethod = kRevengeMethod;
    Game().SetTargetGhostInfo(target);
    return true;
}

bool CmdEntry::StTermTerget(LAYOUTSCRIPT_CommandArg*) {
    TargetInfo target = Game().GetTargetInfo();
    target.mSelectMethod = kTerminalTargetMethod;
    // Method and target are stored together. The method alone would make CrownLockCheck skip the
    // lock for a target that is not the terminal's.
    target.terminalTarget = m_netUtil->GetTerminalTarget();
    Game().SetTargetGhostInfo(target);
    return true;
}

// ESystemState_Checking would count as taken here, so the caller has to sort out an unfinished
// check first.
bool CmdEntry::IsCrownTaken(int lockState) {
    // Ours (OK) or unanswered (NG): the race goes on as against any ghost. None: another cabinet holds the crown's
    // race, or the crown is gone.
    return lockState != ESystemState_OK && lockState != ESystemState_NG;
}

bool CmdEntry::CrownLockCheck(LAYOUTSCRIPT_CommandArg* arg) {
    const std::shared_ptr<NetService> service = NetService::GetInstance();
    // The first call decides whether a lock is needed and asks for it; later calls wait for the
    // answer. Argument 0 is the label for going on with the race, argument 1 the one for a ghost
    // that is missing or taken.
    if (m_niCrownState == 0) {
        pb::GhostCar ghost;
        if (!m_netUtil->GetChallengerGhost(ghost)) {
            const std::string label = Text(arg->args[1]);
            Jump(arg, label);
            Sys::Printf(Sys::kLogInfoD,
                        "CmdEntry::AddCmdCrownLockCheck() CrownLockCheck -> not get GhostCar!! goto,%s,[%d]\n",
                        label.c_str(), *arg->nowLine);
            return true;
        }
        const uint32_t carId = ghost.car().car_id();
        const int area = static_cast<int>(ghost.area());
        // The lock is asked for only when the ghost holds a crown and was not appointed at the
        // terminal. In the other cases, and without the network service, the race goes on at once.
        if (Game().GetTargetInfo().mSelectMethod != kTerminalTargetMethod && service &&
            service->IsCrownCar(carId, area)) {
            service->TryLockGhost(carId, area);
            m_niCrownState = 1;
            Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdCrownLockCheck() CrownLockCheck -> have crown\n");
            Sys::Printf(Sys::kLogInfoD, " CourseID[%d] RunAreaID[%d] CarId[%d]\n", area, static_cast<int>(ghost.ramp()),
                        static_cast<int>(carId));
            return false;
        }
        const std::string label = Text(arg->args[0]);
        Jump(arg, label);
        Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdCrownLockCheck() CrownLockCheck -> not have crown. goto,%s,[%d]\n",
                    label.c_str(), *arg->nowLine);
        Sys::Printf(Sys::kLogInfoD, " CourseID[%d] RunAreaID[%d] CarId[%d]\n", area, static_cast<int>(ghost.ramp()),
                    static_cast<int>(carId));
        return true;
    }
    for (int i = 0; i < 8; ++i) {
        Sys::Printf(Sys::kLogInfoD, i == 4 ? "  getGhostState CmdEntry::AddCmdCrownLockCheck\n"
                                           : "//////////////////////////////////////////\n");
    }
    // If the service has gone while waiting, the check counts as unanswered and the race goes on,
    // so the script cannot wait forever.
    const int state = service ? service->GetGhostLockState() : ESystemState_NG;
    if (state == ESystemState_Checking) {
        Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdCrownLockCheck() CrownLockCheck -> ESystemState_Checking\n");
        return false;
    }
    // Cleared as soon as there is an answer, so that the next use looks at its own ghost from the
    // beginning.
    m_niCrownState = 0;
    if (!IsCrownTaken(state)) {
        const std::string label = Text(arg->args[0]);
        Jump(arg, label);
        Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdCrownLockCheck() CrownLockCheck -> not lock crown. goto,%s,[%d]\n",
                    label.c_str(), *arg->nowLine);
        return true;
    }
    const std::string label = Text(arg->args[1]);
    Jump(arg, label);
    if (service) {
        // The lock was not obtained, so the crown list held here no longer fits and is loaded
        // anew.
        service->LoadCrownList();
    }
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdCrownLockCheck() CrownLockCheck -> lock crown. goto,%s,[%d]\n",
                label.c_str(), *arg->nowLine);
    return true;
}

// ---- The name
// ---------------------------------------------------------------------------------------------------------

bool CmdEntry::SetAllDelName(LAYOUTSCRIPT_CommandArg*) {
    // Empties the name by way of the keyboard's own clear key, as if the player had pressed it.
    m_pKeyUtil->PushKey(MenuKeyUtil::kClear);
    return true;
}

bool CmdEntry::SetDefName(LAYOUTSCRIPT_CommandArg*) {
    m_pKeyUtil->SetDefaultName();
    return true;
}

bool CmdEntry::SetDicideName(LAYOUTSCRIPT_CommandArg*) {
    m_pHub->m_nameDecided = true;
    return true;
}

bool CmdEntry::SetDefNullName(LAYOUTSCRIPT_CommandArg*) {
    // A name already typed is left alone. SetGIDefNullName applies the same rule and then also
    // stores the name in the user data.
    if (m_pKeyUtil->GetInputString(-1).empty()) {
        m_pKeyUtil->SetDefaultName();
    }
    return true;
}

bool CmdEntry::SetGIDefNullName(LAYOUTSCRIPT_CommandArg*) {
    // Only a name left empty becomes the default one: the driver's own name is what the play stores.
    if (m_pKeyUtil->GetInputString(-1).empty()) {
        m_pKeyUtil->SetDefaultName();
    }
    UserData user = Game().GetUserData();
    user.name = m_pKeyUtil->GetInputString(-1);
    Game().SetUserData(user);
    return true;
}

bool CmdEntry::ChkNameString(LAYOUTSCRIPT_CommandArg* arg) {
    bool clean = false;
    // False means that the check has no result yet, so the command is repeated. The flag is read
    // only after the check has returned true.
    if (!m_pKeyUtil->CheckNameString(m_pKeyUtil->GetInputString(-1), clean)) {
        return false;
    }
    // Argument 1 is the label for a name that passed, argument 0 the one for a name that was
    // refused.
    const std::string label = Text(arg->args[clean ? 1 : 0]);
    if (!Jump(arg, label)) {
        Sys::Printf(Sys::kLogErrorD, "CmdEntry ChkNameString:[%s] is no label name.\n", label.c_str());
        return false;
    }
    return true;
}

// ---- The car
// ------------------------------------------------------------------------------------------------------------

bool CmdEntry::DeciCarID(LAYOUTSCRIPT_CommandArg*) {
    const int selection = m_pScript->m_cursor.lastDecided;
    const pb::LoadUserResponse& user = m_netUtil->GetLoadUserResponse();
    // A row beyond the cars that were loaded (the list has rows of its own) chooses none.
    const int count = std::min(m_netUtil->GetCarCount(), MenuNetUtil::kMaxCars);
    // The list counts from 1 and the loaded cars from 0. With three cars, row 3 is cars(2), while
    // rows 0 and 4 choose nothing and the command simply ends.
    if (selection < 1 || selection > count) {
        return true;
    }
    const pb::Car& car = user.cars(selection - 1);
    if (car.visual_model() <= kLastMenuCarId) {
        GameInfo& game = Game();
        game.SetCarID(0, static_cast<int>(car.visual_model()), static_cast<int>(car.aero()), car.wheel() != 0);
        MenuCarUtil::SetUserCar(car);
        Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdSetUICarID[%d:(%d):%d]\n", selection - 1, selection,
                    static_cast<int>(car.visual_model()));
        const pb::Car* shown = m_pHub->MenuCars().GetMenuCar(MenuUseCar::kShownCarSlot);
        // The car is requested anew only when it would look different, which spares a reload when
        // the player decides on the car already standing there.
        if (shown == nullptr || !LooksAlike(*shown, car)) {
            m_pHub->MenuCars().RequestMenuCar(MenuUseCar::kShownCarSlot, car);
        }
    }
    if (GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance()) {
        competition->SetLoadUserResponse(user, selection - 1);
    }
    return true;
}

bool CmdEntry::MkLockRestTime(LAYOUTSCRIPT_CommandArg*) {
    // Both times are made signed before subtracting. An unlock time of 100 at time 160 gives -60
    // and so the short message, where unsigned numbers would wrap to a huge rest.
    const std::int64_t rest = static_cast<std::int64_t>(m_netUtil->GetLoadUserResponse().unlock_at()) -
                              static_cast<std::int64_t>(Game().GetTime());
    // The limits are in seconds and belong to the longer message: 299 is short, 300 and 599 are
    // middle, 600 is long.
    const int message = rest < 300 ? kLockMessageShort : rest < 600 ? kLockMessageMiddle : kLockMessageLong;
    AddMenuLayoutText("cmn_cnctmsg_00", Sys::MessageDBManager::GetInstance().GetMessageText(message));
    return true;
}

bool CmdEntry::InitUserInfo(LAYOUTSCRIPT_CommandArg*) {
    GameInfo& game = Game();
    game.SetDefault();
    game.SetUserData(game.GetUserData());
    m_niCancelState = 0;
    // Later commands read the loaded user and car from these responses, so the last player's
    // answers must go together with his data.
    m_netUtil->ClearResponses();
    LayoutScriptMgr::GetInstance().ClearEntryFlags();
    LayoutScriptMgr::GetInstance().ClearPlayFlags();
    game.SetPlayFlags(PlayFlags());
    return true;
}

bool CmdEntry::SetChallengeOKNO(LAYOUTSCRIPT_CommandArg* arg) {
    int answer = ReadNumber(arg->args[0]);
    // The script may give the answer itself or pass -1 to use the row the player decided. A
    // missing argument reads as 0 and is stored as such.
    if (answer == kSelectFromScript) {
        answer = m_pScript->m_cursor.lastDecided;
    }
    PlayFlags flags = Game().GetPlayFlags();
    flags.challengeAnswer = answer;
    // Kept apart from the answer, because an answer of 0 could not otherwise be told from none.
    flags.challengeAnswered = true;
    Game().SetPlayFlags(flags);
    return true;
}

bool CmdEntry::UseHP600Card(LAYOUTSCRIPT_CommandArg*) {
    PlayFlags flags = Game().GetPlayFlags();
    flags.hp600CardUsed = true;
    Game().SetPlayFlags(flags);
    return true;
}

bool CmdEntry::StartTTCnt(LAYOUTSCRIPT_CommandArg*) {
    // The two calls belong together: one timer is stopped as the other starts, so the time from
    // here on is booked as usage.
    LayoutScriptMgr::SetBookKeep(Sys::BookKeep::kDriveOpe, Sys::BookKeep::Ope::kPowerOnTime,
                                 LayoutScriptMgr::kStopTimer, true, true);
    LayoutScriptMgr::SetBookKeep(Sys::BookKeep::kDriveOpe, Sys::BookKeep::Ope::kUsageTime, LayoutScriptMgr::kStartTimer,
                                 false, false);
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdStartTotalTimeCount begin DATA_ID_DRIVE_OPE_TOTAL_PLAY_TIME\n");
    return true;
}

bool CmdEntry::TermCarInfo(LAYOUTSCRIPT_CommandArg*) {
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdTermCarInfo\n");
    m_pHub->TermCarInfo();
    return true;
}

bool CmdEntry::AddCstColNum(LAYOUTSCRIPT_CommandArg*) {
    UserData user = Game().GetUserData();
    // The count stops at its maximum: at kMaxCustomColors a further colour changes nothing, but
    // the colour flow is still ended below.
    user.ownedCustomColors = std::min(user.ownedCustomColors + 1, kMaxCustomColors);
    user.customColorFlow = false;
    Game().SetUserData(user);
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdAddCstColNum %d\n", user.ownedCustomColors);
    return true;
}

bool CmdEntry::OpeUnlock(LAYOUTSCRIPT_CommandArg*) {
    m_pHub->m_opeLock = false;
    return true;
}

bool CmdEntry::TergetGhostAppointmentNo(LAYOUTSCRIPT_CommandArg*) {
    TargetInfo target = Game().GetTargetInfo();
    target.appointmentDeclined = true;
    Game().SetTargetGhostInfo(target);
    for (int i = 0; i < 5; ++i) {
        Sys::Printf(Sys::kLogInfoD, "===================\n");
    }
    Sys::Printf(Sys::kLogInfoD, "AddCmdTergetGhostAppointmentNo()\n");
    for (int i = 0; i < 4; ++i) {
        Sys::Printf(Sys::kLogInfoD, "===================\n");
    }
    return true;
}

bool CmdEntry::TermMenuCarLogo(LAYOUTSCRIPT_CommandArg*) {
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdTermMenuCarLogo\n");
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ TermMenuCarLogo @-@-@-@-@-@-@-@-@-@-@\n");
    // Without a display manager there are no logo textures to release, and the command only writes
    // its log lines.
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->ReleaseLogoTex();
        Sys::Printf(Sys::kLogInfoD, "Execute MenuCarLogoTexOnly_ReleaseAll.\n");
    }
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ TermMenuCarLogo End @-@-@-@-@-@-@-@-@-@-@\n");
    return true;
}

}  // namespace Mode
