// What every dress-up screen after a target battle does with a part once it knows it: the announcement that waits for
// the player, the fitting motion that follows the choice, the result window, and the dressed car written into race
// slot 0. The screens own their lists, their cameras and their steps, and run these shares within them. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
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

/// Its movies go through the skeleton's update, text step and removal together, the part movies first and then the
/// screen's own in the order in which it adds them; what each screen creates, waits for and draws is its own.
class DressUpPartScreen : public LayoutScreen {
public:
    /// The movies that every dress-up screen shows a part with.
    enum Movie { kWhiteOut, kTitle, kGetParts, kSetParts, kCar0, kCar1, kHeader, kPartMovieCount };
    static constexpr int kTextureBank = 95;  ///< Of every dress-up movie.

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
    /// Whether the preview car has loaded; sub-state 1 until it has, then the car wears the preview.
    bool IsPreviewCarIn();
    /// The announcement of the part, on the cover with `title`.
    void EnterGetParts(bool lastPart, int title);
    /// Sub-states 0 to 2 of the get-parts step: the announcement waits for the player and goes out; the step goes on
    /// at sub-state 5 once it has, and `listReady`.
    void StepAnnouncement(std::uint32_t keys, bool listReady);
    /// The list comes in with its title, and `seconds` on the countdown.
    void BringListIn(FlashCommonInOut* list, int seconds);
    /// The decision: the list, its title and the cover go out, and the previewed car is the chosen one.
    void LeaveList(FlashCommonInOut* list);
    /// Sub-states 2 to 7 of the list step, after the decision: the car is fitted with the fitting motion. Answers
    /// the sub-state at which the result step starts once it is due, else -1.
    int StepFitting();
    /// The list's cursor, read at the end of each frame of the list step; a move clicks.
    void FollowCursor(const FlashCommonInOut* list);
    /// Sub-states 0 to 5 of the result step: the window, the white-out and the car's return; sub-state 6 is the
    /// screen's own.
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
