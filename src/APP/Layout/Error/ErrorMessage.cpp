/*
 * Keeps one error window in g_pWindow and lets the free functions work on it, so that each has a
 * harmless answer when there is none. SetErrorMessage stores the error and opens the window;
 * DrawErrorMessage then queues the window and the network icon each frame as callbacks in the
 * renderer's post packet, where an order key decides which lies on top. Window and icon have
 * separate flags. Closing the window clears only its flag, so the last error and sub-code stay
 * readable.
 */
#include "APP/Layout/Error/ErrorMessage.h"

#include <memory>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Error/ErrorTexts.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Error/BasicCategory.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "engine/qo.h"

namespace {

using boost::system::error_code;

// The numbers must run on without a gap: the bank is loaded with only the first one given, and the
// two icons are the next two.
enum Picture : std::uint32_t { kFramePicture = 0x7F000003, kOnlinePicture, kOfflinePicture };

// In the renderer's last packet, where the smallest key lies on top.
constexpr float kWindowOrder = -100.0f;
// Larger than the window's key, so the window covers the icon where they meet.
constexpr float kIconOrder = 1.0f;

// Screen pixels. The y of a text is its base line.
constexpr int kCentreX = 680;
constexpr int kCentreY = 384;
constexpr int kNumberX = 512;
constexpr int kMainTextY = 328;
constexpr int kSubTextY = 440;
constexpr int kIconX = 26;
constexpr int kDriveIconY = 702;
constexpr int kTerminalIconY = 716;

void DrawPicture(Picture picture, int x, int y, qoPivot pivot) {
    constexpr float kDepth = 100.0f;

    int width = 0;
    int height = 0;
    // A missing texture costs only the picture: the error is logged at each attempt and the caller
    // carries on, so the window's texts still appear.
    if (qoTextureGetSize(picture, &width, &height) == 0) {
        Sys::Printf(Sys::kLogError, "[ERRMES]Texture not found\n");
        return;
    }
    qoSprite sprite;
    sprite.position = {static_cast<float>(x), static_cast<float>(y), kDepth};
    sprite.width = static_cast<float>(width);
    sprite.height = static_cast<float>(height);
    sprite.pivot = pivot;
    sprite.flags = qoBlendAlpha | qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList;
    sprite.texture = picture;
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoDrawSprite(&sprite);
}

void Print(int x, int y, std::string_view text) {
    Sys::Font::SetPos(x, y);
    Sys::Font::Print(text);
}

void DrawWindow(const error_code& error) {
    using namespace Sys::Font;

    DrawPicture(kFramePicture, kCentreX, kCentreY, qoPivotCenter);
    // The font's settings are global and may be left over from other drawing, so each one used
    // here is set before the first text is printed or measured.
    SetMatrix(qoMatrix::Identity());
    SetFont(k20x20);
    SetDrawMode(qoBlendAlpha);
    SetCharCode(kUtf8);
    SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    Print(kNumberX, kMainTextY, error_window::FormatNumber(error.value()));
    Print(kCentreX, kMainTextY, GetErrorMessageText(error));
    const std::string subText = GetErrorMessageSubText(error);
    // Centred by hand: a text 301 pixels wide gives 150.5, cut to 150, and starts at x 530.
    Print(kCentreX - static_cast<int>(GetTextRect(subText).right / 2.0f), kSubTextY, subText);
}

void QueueNetworkIcon(GFX::OrderPacket& packet) {
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    const Mode::CabinetKind kind = game.GetPlaceInfo().kind;
    // A cabinet without a kind, or one set to offline mode, has no icon at all, not even the
    // offline one.
    if (kind == Mode::CabinetKind::None || Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode) {
        return;
    }
    const Mode::NetworkStatus& network = game.GetNetworkStatus();
    // Online needs both: a connection, and a network status that is not in offline mode.
    const Picture picture = network.IsOnline() && !network.GetOfflineMode() ? kOnlinePicture : kOfflinePicture;
    const int y = kind == Mode::CabinetKind::Drive ? kDriveIconY : kTerminalIconY;
    // Captured by value, because the packet may call this after the locals are gone.
    packet.Push([picture, y] { DrawPicture(picture, kIconX, y, qoPivotTopLeft); }, kIconOrder);
}

struct ErrorMessage {
    ErrorMessage() {
        // A failed load is only logged. The object still exists, so errors are accepted and shown
        // without the frame.
        if (Sys::Util::SysTextureLoadBankFile("sim:data/Common/Texture/ErrorWindow.qot", Sys::Util::kGlobalTextureBank,
                                              kFramePicture, QO::Texture::kNumberFromFirst) <= 0) {
            Sys::Printf(Sys::kLogError, "[ERRMES]Texture load failed\n");
        }
    }

    bool SetError(const error_code& newError, int newSubCode) {
        Mode::GameInfo& game = Mode::GameInfo::GetInstance();
        if (game.IsTestModeRequested()) {
            return false;
        }
        // Lamp, place state and sound belong to the opening. An error that arrives while the
        // window is open only replaces the stored values.
        if (!shown) {
            LedManager::SetErrorLamp(true);
            Mode::PlaceInfo place = game.GetPlaceInfo();
            place.mBatchSettingState = Mode::GID_BATCH_ERROR;
            game.SetPlaceInfo(place);
            if (SoundManager* sound = SoundManager::GetInstance()) {
                sound->playSe(kSystemBank, kToneErrorFix);
            }
        }
        shown = true;
        error = newError;
        subCode = newSubCode;
        return true;
    }

    /// The operator's way into the test mode closes the window, but leaves the lamp on.
    void Draw() {
        // The flag is cleared for good, so the window does not come back when the test mode ends;
        // it takes a new SetError, which counts as an opening again.
        shown = shown && !Mode::GameInfo::GetInstance().IsTestModeRequested();
        Sys::Render* const render = shown || iconShown ? Sys::Render::GetInstance() : nullptr;
        if (render != nullptr && shown) {
            // The error is copied at this point, but DrawWindow gets the sub-code through
            // g_pWindow when the packet runs.
            render->GetPostPacket().Push([code = error] { DrawWindow(code); }, kWindowOrder);
        }
        if (render != nullptr && iconShown) {
            QueueNetworkIcon(render->GetPostPacket());
        }
    }

    error_code error = Sys::Error::Success();
    int subCode = 0;
    bool shown = false;
    bool iconShown = false;
};

std::unique_ptr<ErrorMessage> g_pWindow;

}  // namespace

bool CreateErrorMessage() {
    // A second call keeps the present window together with its error.
    if (g_pWindow != nullptr) {
        return false;
    }
    g_pWindow = std::make_unique<ErrorMessage>();
    return true;
}

bool DeleteErrorMessage() {
    // The pointer is already null when the old window is destroyed, and the result tells whether
    // there was one.
    return std::exchange(g_pWindow, nullptr) != nullptr;
}

void DrawErrorMessage() {
    if (g_pWindow != nullptr) {
        g_pWindow->Draw();
    }
}

bool SetErrorMessage(const error_code& error, int subCode) {
    return g_pWindow != nullptr && g_pWindow->SetError(error, subCode);
}

void ClearErrorMessage() {
    if (g_pWindow != nullptr) {
        g_pWindow->shown = false;
        // Switched off even if the window is already closed, because Draw closes it for the test
        // mode with the lamp still on.
        LedManager::SetErrorLamp(false);
    }
}

bool IsErrorMessageDisp() {
    return g_pWindow != nullptr && g_pWindow->shown;
}

error_code GetErrorMessageCode() {
    return g_pWindow != nullptr ? g_pWindow->error : Sys::Error::Success();
}

void SetErrorMessageForceDisp() {
    if (g_pWindow != nullptr) {
        // The flag lives in the window object: a call before CreateErrorMessage has no effect, and
        // a new window starts without the icon.
        g_pWindow->iconShown = true;
    }
}

void ResetErrorMessageForceDisp() {
    if (g_pWindow != nullptr) {
        g_pWindow->iconShown = false;
    }
}

std::string GetErrorMessageText(const error_code& error) {
    return g_pWindow != nullptr ? error_window::GetMainText(error) : std::string();
}

std::string GetErrorMessageSubText(const error_code& error) {
    // The sub-code is the one stored by the last accepted SetErrorMessage, whichever error is
    // passed in.
    return g_pWindow != nullptr ? error_window::GetSubText(error, g_pWindow->subCode) : std::string();
}
