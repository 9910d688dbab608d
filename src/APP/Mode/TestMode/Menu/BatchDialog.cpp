// The terminal's batch dialog: before the operator changes a setting that the shop shares, every drive cabinet must be
// idle, and is then asked into its batch setting, which takes the new values once the terminal's test mode ends.
#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using Dialog = TestModeNetwork::Dialog;
using Answer = TestModeNetwork::Answer;
using Sys::Device::GameInput;

constexpr int kDistributionFrames = 1800;  ///< 30 seconds for every drive cabinet to reach its batch setting.

constexpr int kTextRefused = 318;
constexpr int kTextCreditsHeld = 35;
constexpr int kTextCreditsHeldEn = 399;
constexpr int kTextCreditsHeldEnd = 319;
constexpr int kTextCreditsQuestion = 320;
constexpr int kTextCompleted = 321;
constexpr int kTextDistributing = 322;
constexpr int kTextPleaseWait = 211;
constexpr int kTextEnterButton = 55;
constexpr int kTextChoiceButtons = 51;
constexpr int kTextSelectButton = 56;
constexpr int kTextEnterPart = 52;

// The record is copied, one field is changed and the whole is stored again, so the other place
// values stay as they were.
void Publish(BatchSettingState state) {
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    place.mBatchSettingState = state;
    info.SetPlaceInfo(place);
}

bool IsDecidePressed(uint32_t trigger) {
    return (trigger & GameInput::kPanelEnter) != 0;
}

/// A cabinet whose link drops counts as done: it cannot be waited for.
Dialog Distribute(TestModeNetwork& status, TestModeNetwork::BatchDialog& dialog) {
    // Runs on each frame of the distribution, so the terminal keeps its own state at batch setting
    // until the drives have followed or the attempt fails.
    Publish(GID_BATCH_SETTING);
    TestModeNetwork::DriveStates states;
    for (int slot = 0; slot < TestModeNetwork::kDriveSlots; ++slot) {
        states[slot] = status.GetBatchState(slot);
    }
    switch (TestModeNetwork::JudgeDistribution(states)) {
    case TestModeNetwork::Distribution::Done:
        return Dialog::Completed;
    case TestModeNetwork::Distribution::Waiting:
        // Only waiting frames are counted. The test reads the count before adding: 0 to 1799 go on
        // waiting, so 1800 calls wait and the next one gives up. StartBatch sets the count back to
        // zero.
        if (dialog.waitFrames++ < kDistributionFrames) {
            return Dialog::Distributing;
        }
        break;
    case TestModeNetwork::Distribution::Failed:
        break;
    }
    // Time-out and failure both end here. The terminal must leave its batch setting before the
    // refusal shows, or it would go on publishing that state; after success the state is left in
    // place.
    Publish(GID_BATCH_ATTRACT);
    return Dialog::Refused;
}

}  // namespace

/// A cabinet in its batch setting, in play or in its test mode cannot take part; one that holds credits is asked for.
Dialog TestModeNetwork::JudgeBatchStart(const DriveStates& states) {
    bool holdsCredits = false;
    for (const int state : states) {
        // One unfit cabinet decides at once, whatever credits were found before it. Attract,
        // credit, not linked, attract gives Asking; the same list with a cabinet already in its
        // batch setting gives Refused. With no drive linked at all the dialog goes straight to
        // Distributing.
        if (state != kNotLinked && state != GID_BATCH_ATTRACT && state != GID_BATCH_CREDIT) {
            return Dialog::Refused;
        }
        holdsCredits |= state == GID_BATCH_CREDIT;
    }
    return holdsCredits ? Dialog::Asking : Dialog::Distributing;
}

TestModeNetwork::Distribution TestModeNetwork::JudgeDistribution(const DriveStates& states) {
    bool isWaiting = false;
    for (const int state : states) {
        // Credits still count as waiting, because the operator may have answered yes while a
        // cabinet held some. Setting, credit, not linked, setting is Waiting; a state outside
        // these four fails at once, even when other cabinets are still waiting.
        if (state == GID_BATCH_ATTRACT || state == GID_BATCH_CREDIT) {
            isWaiting = true;
        } else if (state != GID_BATCH_SETTING && state != kNotLinked) {
            return Distribution::Failed;
        }
    }
    return isWaiting ? Distribution::Waiting : Distribution::Done;
}

// Takes one step of the dialog per call, so a state entered in this frame is first handled in the
// next. The result is true while the dialog is open and also in the frame that closes or
// acknowledges it, so a caller that skips its own input on true does not use the same press twice.
bool TestModeStdMenu::UpdateBatchDialog() {
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    if (status == nullptr) {
        return false;
    }
    // A reference into the shared status: the steps taken here last beyond this call and are what
    // DrawBatchDialog shows.
    TestModeNetwork::BatchDialog& dialog = status->GetBatchDialog();
    const Dialog before = dialog.state;
    const uint32_t trigger = GetPanelTrigger();
    switch (dialog.state) {
    case Dialog::Starting:
        for (int slot = 0; slot < TestModeNetwork::kDriveSlots; ++slot) {
            // Taken once per opening. The question names the cabinets from this snapshot and so
            // does not change while it is shown, whereas Distribute reads the current states.
            dialog.snapshot[slot] = status->GetBatchState(slot);
        }
        dialog.state = TestModeNetwork::JudgeBatchStart(dialog.snapshot);
        break;
    case Dialog::Refused:
        if (IsDecidePressed(trigger)) {
            // Refusal and the answer No both clear the decision before closing; the way through
            // Completed leaves it untouched.
            SetDecided(false);
            dialog.state = Dialog::Closed;
        }
        break;
    case Dialog::Asking:
        ++dialog.questionFrames;
        if (IsDecidePressed(trigger)) {
            if (dialog.answer == Answer::Yes) {
                dialog.state = Dialog::Distributing;
            } else {
                SetDecided(false);
                dialog.state = Dialog::Closed;
            }
        } else if ((trigger & (GameInput::kPanelUp | GameInput::kPanelDown)) != 0) {
            // With two answers, up and down both just switch to the other one. Enter is tested
            // first, so a frame with both presses confirms the answer that was already marked.
            dialog.answer = dialog.answer == Answer::Yes ? Answer::No : Answer::Yes;
        }
        break;
    case Dialog::Distributing:
        dialog.state = Distribute(*status, dialog);
        break;
    case Dialog::Completed:
        if (IsDecidePressed(trigger)) {
            dialog.state = Dialog::Acknowledged;
        }
        break;
    case Dialog::Closed:
    // Neither state moves on here. StartBatch opens the dialog only from Closed, so it does not
    // reopen one that was acknowledged.
    case Dialog::Acknowledged:
        break;
    }
    return dialog.state != before || (dialog.state != Dialog::Closed && dialog.state != Dialog::Acknowledged);
}

void TestModeStdMenu::DrawBatchDialog() {
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    if (status == nullptr) {
        return;
    }
    const TestModeNetwork::BatchDialog& dialog = status->GetBatchDialog();
    // Relies on the order of the Dialog values: Refused to Completed have something to show. A new
    // or moved value must keep that range whole, and IsBatchDone compares by order too.
    if (dialog.state < Dialog::Refused || dialog.state > Dialog::Completed) {
        return;
    }
    int width = 0;
    int height = 0;
    qoTextureGetSize(kPictureDialog, &width, &height);
    TestModeCanvas::Get().DrawPicture(kPictureDialog, kScreenCentre, 384, true);
    // Texts are placed from the picture's size. For a picture of 1000 x 300, d is 200 and e is
    // 268, which is 34 below the top edge at 234; f is then 1180 and g is 460.
    const int d = 700 - width / 2;
    const int e = 418 - height / 2;
    const int f = d + 980;
    const int g = e + 192;
    const auto drawEnterButton = [&] {
        // The width is measured so that text and frame end at f however long the text is.
        Print(f - TextWidthOf(kTextEnterButton), g, kTextEnterButton);
        DrawFrame(f - TextWidthOf(kTextEnterButton), e + 172, f, g);
    };
    SetTextColour(TestModeColour::White);
    switch (dialog.state) {
    case Dialog::Refused:
        Print(d, e, kTextRefused);
        drawEnterButton();
        break;
    case Dialog::Asking: {
        const bool isEn = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_EN;
        const int lead = isEn ? kTextCreditsHeldEn : kTextCreditsHeld;
        Print(d, e, lead);
        int x = d + TextWidthOf(lead);
        for (int slot = 0; slot < TestModeNetwork::kDriveSlots; ++slot) {
            // Only cabinets with credits take up room. With credits in slots 0 and 2, the numbers
            // 1 and 3 stand side by side, 100 apart, and the closing text follows at 200.
            if (dialog.snapshot[slot] == GID_BATCH_CREDIT) {
                Print(x, e, "［ＩＤ　］");
                // The label is five full-width characters of 20 pixels, so 60 is the blank before
                // the closing bracket.
                Print(x + 60, e, OneDigit(slot + 1));
                x += 100;
            }
        }
        if (!isEn) {
            Print(x, e, kTextCreditsHeldEnd);
        }
        Print(d, e + kRowHeight, kTextCreditsQuestion);
        SetTextColour(dialog.answer == Answer::Yes ? TestModeColour::Red : TestModeColour::White);
        Print(d + 600, e + 2 * kRowHeight, "ＹＥＳ");
        SetTextColour(dialog.answer == Answer::No ? TestModeColour::Red : TestModeColour::White);
        Print(d + 600, e + 3 * kRowHeight, "ＮＯ");
        // The colour stays in force until it is set again, so without this the buttons could take
        // the colour of the answer NO.
        SetTextColour(TestModeColour::White);
        // One text holds both buttons. The first frame is measured from its left end and the
        // second from its right end, so the two part texts must match the beginning and end of the
        // whole.
        const int buttons = f - TextWidthOf(kTextChoiceButtons);
        Print(buttons, g, kTextChoiceButtons);
        DrawFrame(buttons, e + 172, buttons + TextWidthOf(kTextSelectButton), g);
        DrawFrame(f - TextWidthOf(kTextEnterPart), e + 172, f, g);
        break;
    }
    case Dialog::Distributing:
        Print(d, e, kTextDistributing);
        Print(d, e + kRowHeight, kTextPleaseWait);
        break;
    default:
        Print(d, e, kTextCompleted);
        drawEnterButton();
        break;
    }
}

}  // namespace Mode
