/*
 * Runs the start-up as a mode: it advances a table of check states by one step a frame and shows
 * their progress. Init and term bracket the run, and what init sets up for it, such as the
 * start-up flag and the picture bank, term takes back. Between them wait holds the mode until the
 * shaders, the error log and the settings are there, ctrl runs the current state, and draw hands
 * the results to the screen. All of them share m_run, which the steps write and the screen reads.
 * A request for the test mode takes precedence over the normal end.
 */
#include "APP/Mode/StartUp/StartUp.h"

#include "APP/Device/MgCard/MgCard.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/StartUp/StartUpScreen.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Error/BasicCategory.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/qo.h"

namespace Mode {
namespace {

constexpr int kCommonShaderGroup = 0;
// The log message calls this a minute, which means 60 frames a second.
constexpr int kFramesUntilWaitIsLogged = 3600;

/// Some run of this process has ended, so every further one is a repeated start.
bool g_hasRun = false;

class ScreenCanvas final : public StartUpCanvas {
public:
    void DrawText(int x, int y, Color color, const char* text) override {
        constexpr qoColor kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
        constexpr qoColor kRed = {1.0f, 0.0f, 0.0f, 1.0f};
        Sys::Font::SetPos(x, y);
        Sys::Font::SetColor(color == Color::Red ? kRed : kWhite);
        Sys::Font::Print(text);
    }

    void DrawPicture(uint32_t textureIndex) override {
        int width = 0;
        int height = 0;
        // The texture's own size is used, so the picture appears unscaled, with its centre on the
        // given position.
        qoTextureGetSize(textureIndex, &width, &height);
        qoSprite sprite;
        sprite.position = {680.0f, 384.0f, 100.0f};
        sprite.width = static_cast<float>(width);
        sprite.height = static_cast<float>(height);
        sprite.pivot = qoPivotCenter;
        sprite.flags = qoBlendAlpha | qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList;
        sprite.texture = textureIndex;
        qoDrawSprite(&sprite);
    }
};

/// While the start-up runs, coins stay on the board, and the board's errors are the checks' to report.
void SetStartingUp(bool isStartingUp) {
    GameInfo& info = GameInfo::GetInstance();
    // The records are copied, changed in one field and written back, so that their other fields
    // keep their values.
    CreditRecord credits = info.GetEventSetting();
    credits.startingUp = isStartingUp;
    info.SetEventSetting(credits);

    CabinetState state = info.GetCabinetState();
    // Watching resumes after the start-up, but not on a cabinet whose kind is None.
    state.watchDevices = !isStartingUp && info.GetPlaceInfo().kind != CabinetKind::None;
    info.SetCabinetState(state);
}

/// Null when all is there.
const char* FindUnloaded() {
    // The first missing item is named. If both the shaders and the settings are outstanding, the
    // log speaks of the shaders.
    if (Sys::Shader::IsLoading()) {
        return "the shaders";
    }
    if (!Sys::ErrorLog::Manager::GetInstance()->IsLoaded()) {
        return "the error log";
    }
    return GameInfo::GetInstance().IsReady() ? nullptr : "the settings";
}

}  // namespace

StartUp::StartUp(std::shared_ptr<UpdateClient> updates, ModeId next) : m_eNext(next) {
    // Read once, at construction. ForgetEarlierRuns therefore has to be called before the next
    // StartUp is created, or that one still counts as a repeated start.
    m_run.isRepeated = g_hasRun;
    m_run.service = NetService::GetInstance();
    m_run.updates = std::move(updates);
    m_run.error = Sys::Error::Success();
    Sys::Printf(Sys::kLogInfo, "[StartUp]MODE CREATE :: [ StartUp ]\n");
}

void StartUp::ForgetEarlierRuns() {
    g_hasRun = false;
}

StartUp::~StartUp() {
    Sys::Printf(Sys::kLogInfo, "[StartUp]MODE DELETE :: [ StartUp ]\n");
}

void StartUp::init() {
    Sys::Printf(Sys::kLogInfo, "[StartUp]MODE INIT   :: [ StartUp ]\n");
    GameInfo::GetInstance().SetTestModeRequestLock(true);
    // The client is shared and may still be running from before, so it is stopped and the checks
    // begin with it at rest.
    if (m_run.updates->IsStarted()) {
        m_run.updates->Stop();
    }
    Sys::Network::StopNtp();
    SetStartingUp(true);
    SetErrorMessageForceDisp();
    // Zero means failure. It is logged and the start-up goes on, since the pictures are not needed
    // for the checks.
    if (Sys::Util::SysTextureLoadBankFile(kTestModePictureFile, kTestModePictureBank, kFirstTestModePicture, 0) == 0) {
        Sys::Printf(Sys::kLogError, "[StartUp]cannot read %s\n", kTestModePictureFile);
    }
    Sys::Shader::Load(kCommonShaderGroup);
}

void StartUp::term() {
    Sys::Printf(Sys::kLogInfo, "[StartUp]MODE TERM   :: [ StartUp ]\n");
    // Set here and not in the destructor, so an object that was created but never ran does not
    // make the next start a repeated one.
    g_hasRun = true;
    SetStartingUp(false);
    Sys::Util::SysTextureReleaseBank(kTestModePictureBank);
    Sys::Shader::ReleaseLoadBuffer();
}

bool StartUp::wait() {
    Sys::Printf(Sys::kLogInfo, "[StartUp]MODE WAIT   :: [ StartUp ]\n");
    const char* unloaded = FindUnloaded();
    if (unloaded != nullptr) {
        CountWait(unloaded);
    }
    return unloaded == nullptr;
}

ModeId StartUp::ctrl() {
    if (m_run.spinner != StartUpStatus::kSpinnerHidden) {
        m_run.spinner = (m_run.spinner + 1) % StartUpStatus::kSpinnerFrames;
    }
    if (!m_run.hasEnded) {
        RunCurrentState();
    }
    // Asked after the state's step, so a request also wins in the very frame in which the start-up
    // ends.
    if (GameInfo::GetInstance().IsTestModeRequested()) {
        ClearErrorMessage();
        // Leaving in the middle of a cleaning would otherwise abandon an operation that was begun
        // on the unit.
        if (m_run.cleaning != StartUpStatus::Cleaning::Hidden) {
            Sys::Device::MgCard::Cancel();
        }
        Leave();
        return kModeTest;
    }
    if (!m_run.hasEnded) {
        return kModeNone;
    }
    Leave();
    return m_run.isRelayNext ? kModeNetworkDummy : m_eNext;
}

void StartUp::draw() {
    if (m_run.showsCleaningPrompt || m_run.cleaning != StartUpStatus::Cleaning::Hidden) {
        ++m_run.frames;  // Their steps do not count, and their texts blink.
    }
    Sys::Font::SetFont(Sys::Font::k20x20);
    Sys::Font::SetDrawMode(qoBlendAlpha);
    Sys::Font::SetCharCode(Sys::Font::kUtf8);
    qoMatrixIdentity();
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    ScreenCanvas canvas;
    DrawStartUpScreen(m_run, canvas);
    qoDrawEnd();
}

void StartUp::RunCurrentState() {
    // Fetched before the step, because AwaitWork reports updateError and needs the one that
    // belongs to this frame.
    const UpdateClient::Info update = m_run.updates->PeekInfo();
    m_run.updateError = update.error;
    m_run.updateVersion = update.updateVersion;

    const StartUpState next = RunState(m_eState, m_run);
    if (next != m_eState) {
        m_eState = next;
        m_niFramesWaited = 0;
    } else if (m_eState != StartUpState::Halt) {
        CountWait(GetName(m_eState));
    }
}

/// Most waits have no time-out, so the log at least names the one that does not end.
void StartUp::CountWait(const char* what) {
    // The counter stops at the limit, which keeps the message to one per wait: the step from 3599
    // to 3600 logs, and later calls fail the first comparison.
    if (m_niFramesWaited < kFramesUntilWaitIsLogged && ++m_niFramesWaited == kFramesUntilWaitIsLogged) {
        Sys::Printf(Sys::kLogError, "[StartUp]still waiting after a minute: %s\n", what);
    }
}

void StartUp::Leave() {
    // Keeps ctrl from running another step if it is called again after the mode has been left.
    m_run.hasEnded = true;
    if (!m_run.areTimersHeld) {
        m_run.ReleaseTimers();
    }
    GameInfo& info = GameInfo::GetInstance();
    info.SetDefault();
    // A new ModeState is built here, so the fields that are not named get their initial values.
    // The seed is the time cut down to 32 bits.
    info.SetModeState({.attractRandomSeed = static_cast<uint32_t>(info.GetTime())});
}

}  // namespace Mode
