/*
 * Drives the pages as a machine of four steps, held in m_ePageStep, while m_eTranState names the
 * running module and m_pPage the page it gave. A page's result becomes the event with which
 * doTerm() asks the module for the next page; when none comes, startModule() looks for a module
 * that has one. The calls have to run from init() through wait() and the ctrl() and draw() loop to
 * onTerm(), because wait() registers draw callbacks that onTerm() removes. The free functions at
 * the end answer questions about ghost competitions, name plates and the car campaign.
 */
#include "APP/Terminal/Framework/TranMain.h"

#include "APP/Terminal/Framework/TranMainImpl.h"

#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

// In frames, as the store carries the countdown; CHeader::startIn() divides by 60 again, so the
// first header begins at kCountdownSteps.
constexpr int kHeaderCountFrames = kCountdownSteps * 60;
constexpr int kTerminalBgm = 6;

struct CommonText {
    const char* key;
    int message;
};
constexpr CommonText kCommonTexts[] = {{"text_back", 40000}, {"text_end", 40001}, {"but_text00", 18026}};

/// The lines that operators read before a module runs with an ended page's event, or starts; null for none.
struct ModuleLines {
    int state;
    const char* run;
    const char* start;
    Sys::LogLevel startLevel = Sys::kLogErrorT;
};
constexpr ModuleLines kModuleLines[] = {
    {kStateC051_10, "tranMain C051_10\n", nullptr},
    {kStateC122, "tranMain C122 1\n", "tranMain C122 2\n"},
    {kStateC171, "tranMain C171\n", "tranMain C171  222\n"},
    {kStateC181, "tranMain C181\n", "CC181 初回起動\n", Sys::kLogInfoT},
    {kStateC110, "tranMain C110\n", nullptr},
};

const ModuleLines* LinesOf(int state) {
    for (const ModuleLines& lines : kModuleLines) {
        if (lines.state == state) {
            return &lines;
        }
    }
    return nullptr;
}

void LogRun(const IModule& module) {
    if (module.getRow().numbering == Numbering::Table) {
        Sys::Printf(Sys::kLogInfoT, "TranMain run 134\n");
    }
    if (const ModuleLines* lines = LinesOf(module.getRow().state); lines != nullptr && lines->run != nullptr) {
        Sys::Printf(Sys::kLogErrorT, "%s", lines->run);
    }
}

void LogStart(const IModule& module) {
    Sys::Printf(Sys::kLogInfoT,
                module.getRow().numbering == Numbering::Table ? "TranMain run 134\n" : "TranMain run 4566\n");
    if (const ModuleLines* lines = LinesOf(module.getRow().state); lines != nullptr && lines->start != nullptr) {
        Sys::Printf(lines->startLevel, "%s", lines->start);
    }
}

bool IsCarLoading() {
    CarDispManager* cars = CarDispManager::GetInstance();
    return cars != nullptr && cars->IsLoading();
}

bool AllMenuCarsIdle() {
    CarDispManager* cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return true;
    }
    for (int slot = 0; slot < 16; ++slot) {
        if (!cars->IsMenuCarNoDraw(slot)) {
            return false;
        }
    }
    return true;
}

}  // namespace

CTranMain::CTranMainImpl::CTranMainImpl(CLocalShared& shared, ModuleSet modules)
    : m_rShared(shared), m_modules(std::move(modules)) {
    m_rShared.m_pBackground = &m_bg;
    m_vecLayout = {&m_bg, &m_powan};
}

// The modules go in the body, while m_bg and the shared pointer to it still exist; members are
// destroyed only after the body has run.
CTranMain::CTranMainImpl::~CTranMainImpl() {
    // The modules in reverse order of construction.
    while (!m_modules.empty()) {
        m_modules.pop_back();
    }
    if (m_rShared.m_pBackground == &m_bg) {
        m_rShared.m_pBackground = nullptr;
    }
}

IModule* CTranMain::CTranMainImpl::findModule(int state) const {
    for (const std::unique_ptr<IModule>& module : m_modules) {
        if (module->getRow().state == state) {
            return module.get();
        }
    }
    return nullptr;
}

void CTranMain::CTranMainImpl::setPage(IPage* page) {
    m_pPage = page;
    m_ePageStep = kStepInit;
}

void CTranMain::CTranMainImpl::showPage(int state, IPage& page) {
    m_eTranState = state;
    setPage(&page);
}

void CTranMain::CTranMainImpl::init() {
    Sys::Printf(Sys::kLogInfoT, "CTranMain::init()\n");
    m_niPressState = 0;
    m_rShared.m_valueStore.setInt(kKeyHeaderCount, kHeaderCountFrames);
    m_rShared.m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
    // The countdown stands still until a header comes in and its startCountDown() lifts the pause.
    m_rShared.m_layoutTimer.setPause(1);
    m_eTranState = kStateC051;
    // With kStepTerm and no page, a module that is not ready yet is started again by the next
    // ctrl(), as doTerm() then goes straight to startModule().
    m_ePageStep = kStepTerm;
    m_pPage = nullptr;
    startModule();
    m_rShared.m_rCar2D.mkTexRender();
    m_rShared.m_rCar2D.startLoad();
    for (CTLayoutBasic* layout : m_vecLayout) {
        layout->loadStart(kCommonLayoutBank);
    }
}

// Leaves early until the car view and both layouts have loaded, then does all the showing in one
// call. Nothing records that, so a call after true would register the layers and start the music
// again.
bool CTranMain::CTranMainImpl::wait() {
    if (m_rShared.m_rCar2D.isLoading()) {
        return false;
    }
    for (CTLayoutBasic* layout : m_vecLayout) {
        if (layout->isLoading()) {
            return false;
        }
    }
    m_rShared.m_rCar2D.setData();
    for (CTLayoutBasic* layout : m_vecLayout) {
        layout->getLayoutData().SetKeepDrawing(true);
        layout->getMovie().SetDrawEnable(true);
        layout->update();
    }
    m_bg.setInt("set_bg", m_bg.getNumber());
    m_bg.startIn();
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Clear();
    // The callbacks hold this object's address, so the manager has to be cleared, as onTerm()
    // does, before the object goes.
    layers.Regist([this] { m_bg.draw(); }, kBackgroundLayer, kCommonLayoutMark);
    layers.Regist([this] { m_powan.draw(); }, kTouchEffectLayer, kCommonLayoutMark);
    const Sys::MessageDBManager& messages = Sys::MessageDBManager::GetInstance();
    for (const CommonText& text : kCommonTexts) {
        m_rShared.m_pageTexts[text.key] = messages.GetMessageText(text.message);
    }
    // Without a sound manager, its accessor says so.
    if (SoundManager* sound = SoundManager::GetInstance(); sound != nullptr) {
        sound->playBGM(kTerminalBgm, 0);
    }
    return true;
}

// Sets the event back to 0 once read, so that one touch is reported in one frame only. ctrl()
// takes it in every step but hands it to ctrlPage() alone, so a touch made while a page loads is
// dropped.
int CTranMain::CTranMainImpl::takeTouchEvent() {
    if (m_powan.getMovie().GetContent() == nullptr) {
        return 0;
    }
    const int event = m_powan.getInt("object_event");
    if (event != 0) {
        Sys::Printf(Sys::kLogInfoT, "Mouse Event [%d]\n", event);
        m_powan.setInt("object_event", 0);
    }
    return event;
}

void CTranMain::CTranMainImpl::cancelCardRequests() {
    if (m_rShared.m_icCard.isReaderBusy()) {
        m_rShared.m_icCard.doCancel();
    }
    if (CMCard::isBusy() == kMgYes) {
        CMCard::cancel();
    }
}

int CTranMain::CTranMainImpl::ctrl() {
    m_rShared.m_layoutTimer.tick();
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    // The request waits until neither the page nor a car is loading; then m_bEnd makes the
    // doTerm() below end the UI in this same frame, after the page's onTerm().
    if (game.IsTestModeRequested() && (m_pPage == nullptr || !m_pPage->isLoading()) && !IsCarLoading()) {
        m_bEnd = 1;
        m_ePageStep = kStepTerm;
        if (!Sys::Device::JvioControl::IsCoinLock()) {
            game.SetCoinLock(true);
        }
        cancelCardRequests();
    }
    const int touchEvent = takeTouchEvent();
    // The step at the start of the frame. Waiting and control run only if the frame began in them,
    // so after doTerm() just the initialisation of a new page can follow at once.
    const int frameStep = m_ePageStep;
    if (m_ePageStep == kStepTerm) {
        if (doTerm() == 1) {
            update();
            return 1;
        }
    }
    if (m_ePageStep == kStepInit && m_pPage != nullptr) {
        // A page with nothing to wait for can pass onInit() and onWait() in one frame; its first
        // onCtrl() comes in the next.
        if (doInit()) {
            doWait();
        }
    } else if (m_ePageStep == kStepWait && frameStep == kStepWait) {
        doWait();
    } else if (m_ePageStep == kStepCtrl && frameStep == kStepCtrl) {
        ctrlPage(touchEvent);
    }
    if (m_pPage != nullptr) {
        m_pPage->update();
    }
    update();
    return 0;
}

bool CTranMain::CTranMainImpl::doInit() {
    // 0 keeps the step, so onInit() is called again each frame until it answers otherwise, and
    // must bear being repeated.
    if (m_pPage->onInit() == 0) {
        return false;
    }
    m_ePageStep = kStepWait;
    return true;
}

void CTranMain::CTranMainImpl::doWait() {
    if (m_pPage->onWait()) {
        m_ePageStep = kStepCtrl;
    }
}

void CTranMain::CTranMainImpl::ctrlPage(int a_niMCEvent) {
    // A page that answered kCtrlPressNext gets its onPress() one frame later, before onCtrl() and
    // without the touch sound. The state is reset first, so one request gives one press.
    if (m_niPressState == kCtrlPressNext) {
        m_niPressState = 0;
        m_pPage->onPress();
    }
    const int result = m_pPage->onCtrl();
    // A result from 0 up ends the page and is the event that its module's run() receives next
    // frame. This branch and the next return early, so a touch of the same frame is not handled.
    if (result >= 0) {
        m_niPageEvent = result;
        m_ePageStep = kStepTerm;
        return;
    }
    if (result == kCtrlPressNext) {
        m_niPressState = kCtrlPressNext;
        return;
    }
    if (a_niMCEvent == kTouchEvent) {
        // 0 from onPress() asks for the common feedback, the tone and the ripple at the touched
        // point; any other answer leaves out both.
        if (m_pPage->onPress() == 0) {
            playTerminalSe(kToneTouch);
            if (const auto touch = Mode::GameInfo::GetInstance().GetTouchInput(); touch != nullptr) {
                m_powan.placeAt(touch->GetX(), touch->GetY());
            }
        }
    } else if (a_niMCEvent != 0) {
        m_pPage->onRelease();
    }
}

// The order matters: the page's onTerm() runs first, even when the whole UI ends, then the module
// judges the event, and only if it gives no page does startModule() run.
int CTranMain::CTranMainImpl::doTerm() {
    const bool hadPage = m_pPage != nullptr;
    if (hadPage) {
        m_pPage->onTerm();
    }
    if (m_bEnd != 0) {
        m_pPage = nullptr;
        return 1;
    }
    if (hadPage) {
        IModule* module = findModule(m_eTranState);
        if (module == nullptr) {
            Sys::Printf(Sys::kLogErrorT, "m_eTranState %d\n", m_eTranState);
            m_eTranState = kStateC021;
            module = findModule(kStateC021);
        }
        int reported = kStateNoChange;
        if (module != nullptr) {
            LogRun(*module);
        }
        IPage* next = module != nullptr ? module->run(m_niPageEvent, reported) : nullptr;
        if (next != nullptr) {
            setPage(next);
            return 0;
        }
        // The ended page is let go here, so that its onTerm() is not called again while the next
        // module gets ready. Without a reported state the same module is started afresh.
        m_pPage = nullptr;
        if (reported != kStateNoChange) {
            m_eTranState = reported;
        }
    }
    return startModule();
}

int CTranMain::CTranMainImpl::startModule() {
    if (m_eTranState == kStateEnd) {
        // The UI ends only when no car is loading; until then 0 and kStepTerm bring the next frame
        // back to this check.
        const bool loading = IsCarLoading();
        Sys::Printf(Sys::kLogInfoT, "CTranMain::doTerm() CarDispManager::IsLoading() %d\n", loading ? 1 : 0);
        m_ePageStep = kStepTerm;
        return loading ? 0 : 1;
    }
    // A module may leave to another at once; a chain that never yields a page ends at the card exit's end.
    for (int hops = 0; hops < 4; ++hops) {
        IModule* module = findModule(m_eTranState);
        // A missing module also uses up one of the four hops. If C021 itself were missing, the
        // loop would run out and be tried again next frame instead of hanging this one.
        if (module == nullptr) {
            Sys::Printf(Sys::kLogErrorT, "eState %d\n", m_eTranState);
            m_eTranState = kStateC021;
            continue;
        }
        int reported = kStateNoChange;
        LogStart(*module);
        // start() has three outcomes: a page, which becomes current; neither page nor state, which
        // means another try next frame; or a state, which the next hop starts.
        if (IPage* page = module->start(reported); page != nullptr) {
            setPage(page);
            return 0;
        }
        if (reported == kStateNoChange) {
            if (m_eTranState == kStateC122) {
                Sys::Printf(Sys::kLogErrorT, "tranMain C122 2 check\n");
            }
            // Not ready: its device, or the first half of its start. Again next frame.
            m_ePageStep = kStepTerm;
            return 0;
        }
        m_eTranState = reported;
        if (m_eTranState == kStateEnd) {
            return startModule();
        }
    }
    m_ePageStep = kStepTerm;
    return 0;
}

void CTranMain::CTranMainImpl::update() {
    for (CTLayoutBasic* layout : m_vecLayout) {
        layout->update();
    }
    m_rShared.m_rCar2D.service();
    m_rShared.m_texRelease.tick();
    // Due textures go only when every condition is met: a page still in its initialisation holds
    // them back whatever its isLoading() says, as do a loading page and a menu car that is still
    // drawn.
    if (m_ePageStep != kStepInit && m_rShared.m_texRelease.hasEntries() &&
        (m_pPage == nullptr || !m_pPage->isLoading()) && AllMenuCarsIdle()) {
        m_rShared.m_texRelease.release();
    }
}

// Only the page is drawn here; the background and the ripple are drawn by the layer manager
// through the callbacks from wait().
void CTranMain::CTranMainImpl::draw() {
    if (m_pPage != nullptr) {
        m_pPage->draw();
    }
}

bool CTranMain::CTranMainImpl::isLoading() {
    return m_pPage != nullptr && m_pPage->isLoading();
}

void CTranMain::CTranMainImpl::onTerm() {
    Sys::Printf(Sys::kLogInfoT, "CTranMain::onTerm()\n");
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->Save(Sys::BookKeep::kTTOpe);
    }
    // The layers go first, since their callbacks draw the layouts released next; the bank's
    // textures follow after both layouts.
    LayoutLayerMgr::GetInstance().Clear();
    for (CTLayoutBasic* layout : m_vecLayout) {
        layout->release();
    }
    Sys::Util::SysTextureReleaseBank(kCommonLayoutBank);
    m_rShared.reset();
    if (CarDispManager* cars = CarDispManager::GetInstance(); cars != nullptr) {
        cars->ReleaseLogoTex();
    }
}

namespace {

constexpr int kPlatesPerCompetition = 6;
constexpr int kCompetitionsWithPlates = 4;

}  // namespace

CTranMain::CTranMain(CLocalShared& shared, ModuleSet modules)
    : m_pImpl(std::make_shared<CTranMainImpl>(shared, std::move(modules))) {}

CTranMain::~CTranMain() = default;

void CTranMain::init() {
    m_pImpl->init();
}

bool CTranMain::wait() {
    return m_pImpl->wait();
}

int CTranMain::ctrl() {
    return m_pImpl->ctrl();
}

void CTranMain::draw() {
    m_pImpl->draw();
}

bool CTranMain::isLoading() {
    return m_pImpl->isLoading();
}

void CTranMain::onTerm() {
    m_pImpl->onTerm();
}

std::string CTranMain::describePage() const {
    const IModule* module = m_pImpl->findModule(m_pImpl->getTranState());
    if (module == nullptr) {
        return {};
    }
    std::string name(module->getRow().name);
    const IPage* page = m_pImpl->getPage();
    for (const PageEntry& entry : module->getRow().pages) {
        if (page != nullptr && module->findPage(entry.id) == page) {
            // Until it has loaded and come in, a page is on its way.
            const bool shown = m_pImpl->getPageStep() == CTranMainImpl::kStepCtrl;
            return name + "/" + std::to_string(entry.id) + (shown ? "" : "~");
        }
    }
    return name;
}

int getGhostCompetitionId() {
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    if (competition == nullptr || !competition->HasCompetitionSchedule()) {
        return -1;
    }
    return competition->GetCompetitionSchedule().competition_id;
}

int getLatestGhostCompetitionId() {
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    return competition != nullptr ? static_cast<int>(competition->GetLatestCompetitionId()) : -1;
}

int getGhostCompetitionAreaId() {
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    return competition != nullptr ? competition->GetCompetitionSchedule().area : -1;
}

std::string getGhostCompetitionAreaText() {
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    if (competition == nullptr) {
        return {};
    }
    return getMessageTextOfEntry(static_cast<std::uint16_t>(competition->GetCompetitionSchedule().area));
}

// Each competition owns six neighbouring bits, the lowest six being competition 0. With plates
// 0x41, bits 0 and 6 are set, so groups 0 and 1 are not empty and the mask is 3. Bits from 24 up
// are ignored.
int GetOwnNamePlateToEnableCompeID(int plates) {
    int mask = 0;
    for (int competition = 0; competition < kCompetitionsWithPlates; ++competition) {
        const int bits = (plates >> (competition * kPlatesPerCompetition)) & ((1 << kPlatesPerCompetition) - 1);
        if (bits != 0) {
            mask |= 1 << competition;
        }
    }
    Sys::Printf(Sys::kLogInfoT, "GetOwnNamePlateToEnableCompeID() ret : %d\n", mask);
    return mask;
}

// Plates count from 1, hence the subtraction: 6 gives 5 / 6 = 0, 7 gives 1 and 24 gives 23 / 6 =
// 3. A caller cannot tell a number out of range from competition 0.
int GetNamePlateNumToCompeID(int plateNumber) {
    if (plateNumber < 1 || plateNumber > kPlatesPerCompetition * kCompetitionsWithPlates) {
        return 0;
    }
    const int competition = (plateNumber - 1) / kPlatesPerCompetition;
    Sys::Printf(Sys::kLogInfoT, "GetNamePlateNumToCompeID() ret : %d\n", competition);
    return competition;
}

int getCarCampaignType() {
    const int level = Sys::VersionInfo::GetInstance().GetContentLevel();
    if (level == 2) {
        return 1;
    }
    return level >= 4 ? 2 : 0;
}

}  // namespace tlayout
