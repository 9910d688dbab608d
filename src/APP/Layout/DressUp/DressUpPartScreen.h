// What every dress-up screen after a target battle does with a part once it knows it: the announcement that waits for
// the player, the fitting motion that follows the choice, the result window, and the dressed car written into race
// slot 0. The screens own their lists, their cameras and their steps, and run these shares within them. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/DressUp/DressUpCamera.h"

struct MenuCommonParts;
class MenuLayoutCover;

namespace Mode {
class MenuCarUtilEx;
}
namespace Sys::Device {
class GameInput;
}

namespace dressup {
/// A text of the message database; the empty text for an id that it lacks.
const char* Message(int id);
}  // namespace dressup

/// Its movies go through the skeleton's update, text step and removal together, in the order of a frame: the white-out,
/// the two cars, get parts and the title, then the screen's lists, then set parts and the header, then the screen's
/// other movies. What each screen creates, waits for and draws is its own.
class DressUpPartScreen : public LayoutScreen {
public:
    /// The movies that every dress-up screen shows a part with.
    enum Movie { kWhiteOut, kTitle, kGetParts, kSetParts, kCar0, kCar1, kHeader, kPartMovieCount };
    static constexpr int kTextureBank = 95;  ///< Of every dress-up movie.

    // The sub-states of the steps that every dress-up screen runs. A step begins at its first; the numbers are those
    // of the sub-state that GetSubState answers.
    enum class InitStep : int {
        Prepare = 0,          ///< Once: the first part, its lists and the preview car set up.
        AwaitPreviewCar = 1,  ///< Then the announcement.
    };
    enum class GetPartsStep : int {
        ComeIn = 0,     ///< The announcement comes in.
        Show = 1,       ///< Until the player decides, the time is up or the counter runs out.
        GoOut = 2,      ///< The announcement goes out.
        BringList = 5,  ///< The list comes in, and the list step begins.
    };
    enum class SelectStep : int {
        ListIn = 0,  ///< The list comes in.
        Choose = 1,
        TitleOut = 2,  ///< The decision: the title and the list go out.
        WhiteIn = 3,   ///< Behind the white-out the fitting motion starts from the car as it was.
        Fitting = 4,   ///< Until the movie's flash, where the car takes the choice.
        Fitted = 7,    ///< The result step follows.
    };
    enum class SetPartsStep : int {
        WindowIn = 0,  ///< The result window comes in.
        Window = 1,    ///< It stands until it is read or its counter runs out.
        WindowOut = 2,
        WhiteIn = 3,   ///< Behind the white-out the fitting car goes and the standing car comes back.
        CarOut = 4,    ///< The fitting car goes out.
        WhiteOut = 5,  ///< The white-out goes; the end view.
        NextPart = 6,  ///< The screen's own: the car committed, and the next part or the end.
    };

    ~DressUpPartScreen() override;

    /// The result sub-mode's car work, which shows menu car 2 in its texture render.
    void SetCarUtil(Mode::MenuCarUtilEx* work) { m_pCarUtil = work; }
    void Start() { m_bStart = true; }
    bool IsFinished() const { return IsEnd(); }
    /// Every movie, and the screen is no longer created.
    void Remove() override;
    /// The part movies, the list while it is chosen from, and the screen's own movies, in their order.
    void Draw() override;

    FlashCommonInOut& GetPartMovie(Movie movie) { return m_movies[movie]; }
    int GetSelection() const { return m_niSelection; }
    bool IsChanged() const { return m_Changed; }
    int GetSubState() const { return m_niSubState; }
    const LayoutTimerObject& GetTimer() const { return m_timer; }

protected:
    DressUpPartScreen();

    virtual void SetStartCam() = 0;  ///< The close-up of the part being chosen.
    virtual void MoveCam() = 0;      ///< One frame of the fitting motion.
    virtual void SetEndCam() = 0;
    virtual void DrawList() = 0;  ///< The list movie, only while it is chosen from.
    virtual void DrawExtraMovies() {}
    /// The chosen part's own texts, as the result window comes in.
    virtual void ShowChosenName() {}

    /// The part movies and the screen's own in the order of a frame: `lists` between the title and set parts, and
    /// `others` after the header.
    void AddMoviesInFrameOrder(std::span<FlashCommonInOut> lists, std::span<FlashCommonInOut> others = {});

    template <typename Step>
    Step SubStep() const {
        return layout::SubStateAs<Step>(m_niSubState);
    }
    template <typename Step>
    void SetSubStep(Step step) {
        layout::SetSubState(m_niSubState, step);
    }

    /// Create's start: the common menu kept, the end and step state cleared, the cover reset.
    void BeginCreate(const MenuCommonParts* parts);
    /// Starts loading a movie of the screen in the dress-up bank, updated but not drawn.
    static void CreateMovie(MenuLayoutStartSelFlashBase& movie);
    /// The three records from race slot 0's car.
    void TakeRaceCar();
    bool ArePartMoviesCreated() const;
    /// The list's countdown, shown in the cover.
    void UpdateTimer();

    /// The first part's header and car movie, and the preview car before the part is fitted.
    void PrepareFirstPart();
    /// Whether the preview car has loaded; InitStep::AwaitPreviewCar until it has, then the car wears the preview.
    bool IsPreviewCarIn();
    /// The announcement of the part, on the cover with `title`.
    void EnterGetParts(bool lastPart, int title);
    /// The get-parts step up to GetPartsStep::BringList: the announcement waits for the player and goes out; the step
    /// goes on there once it has, and `listReady`.
    void StepAnnouncement(std::uint32_t keys, bool listReady);
    /// The list comes in with its title, and `seconds` on the countdown.
    void BringListIn(FlashCommonInOut* list, int seconds);
    /// The decision: the list, its title and the cover go out, and the previewed car is the chosen one.
    void LeaveList(FlashCommonInOut* list);
    /// The list step after the decision, from SelectStep::TitleOut: the car is fitted with the fitting motion.
    /// Answers where the result step starts once it is due, else nothing.
    std::optional<SetPartsStep> StepFitting();
    /// The list's cursor, read at the end of each frame of the list step; a move clicks.
    void FollowCursor(const FlashCommonInOut* list);
    /// The result step up to SetPartsStep::NextPart, which is the screen's own: the window, the white-out and the
    /// car's return.
    void StepResult(std::uint32_t keys);
    /// Race slot 0 takes menu car 2 as it is dressed now.
    void Commit();
    /// The car movies show the sub-mode's car work.
    void SetCarPictures();

    MenuLayoutCover* Cover() const;
    /// Texture render of the sub-mode's car work; 0 while it has none.
    int GetRender() const;
    int GetVisualModel() const;
    /// A movie without content ignores the write and answers 0.
    void SetInt(FlashCommonInOut* movie, const char* name, int value);
    int GetInt(const FlashCommonInOut* movie, const char* name) const;

    int m_niSubState = 0;
    int m_niCounter = 0;
    bool m_bStart = false;
    bool m_bCreated = false;

    int m_Remaining = 0;  ///< Parts still to show.
    int m_LastRow = 0;    ///< The row shown last; the current part is the next.
    int m_IconCode = 0;
    int m_PartNum = 0;  ///< Within its kind; the list number for stickers.
    int m_ItemsMax = 0;
    int m_ColorNum = 0;

    std::array<FlashCommonInOut, kPartMovieCount> m_movies;
    dressup::DressUpCamera m_camera;
    dressup::FittingMotion m_fitting;
    LayoutTimerObject m_timer;
    const MenuCommonParts* m_pParts = nullptr;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    Mode::MenuCarUtilEx* m_pCarUtil = nullptr;

    DressUpRecord m_DressCur;      ///< The car before the current part.
    DressUpRecord m_DressPreview;  ///< With the gained part in its standard form.
    DressUpRecord m_DressChosen;   ///< As the player left the list.

    int m_SelPos = 0;  ///< The list cursor as last read, 1-based.
    int m_niSelection = 0;
    bool m_Changed = true;
};
