// The attract's three ranking panels: time attack (ten rows a course, paged by the versus button), versus stars and
// coins (twenty rows each). A row shows the name, the result, the car's maker logo, the title and the class marks.
// The rows come from the attract information's rank records, which the attract screen fills before a panel comes
// in. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/File/File.h"

namespace Sys::Device {
class GameInput;
}

/// What the three panels share; each panel names its movie, its rows and its heading.
class MenuLayoutRankingBase : public LayoutScreen {
public:
    struct Style {
        const char* name;            ///< The screen's name in the warning for a mode that it does not know.
        const char* logoMissingLog;  ///< The warning for a logo that has not loaded yet.
        const char* noImagesLog;     ///< The warning for a movie that has content but no pictures.
        const char* movieName;
        int rows;
        std::array<int, 6> headings;  ///< Message ids; 0 ends the list.
        int unitMessage;              ///< After the result; 0 for a time.
    };

    ~MenuLayoutRankingBase() override;

    /// Drawn at once. Until the first Create the screen has no movie, and its in and out have ended.
    void Create() override;
    void In();
    void Out();
    bool IsInEnd() const { return !m_bCreated || m_movie.IsInEnd(); }
    bool IsOutEnd() const { return !m_bCreated || m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<attract::PanelMode>(mode)); }

    void Reset();
    void SetRankingText();
    /// Puts each row's maker logo into the movie; false while one is missing, or when the movie has no pictures.
    bool IsLoadTexEnd();
    /// The load wait before the panel comes in and goes out.
    virtual bool IsLoadWaitEnd() = 0;
    virtual bool IsReleaseEnd();

    FlashCommonInOut& GetMovie() { return m_movie; }
    const Style& GetStyle() const { return m_style; }
    /// "N:GROUP:INDEX," for each row, from the first.
    std::string MakeRankMarks();

protected:
    explicit MenuLayoutRankingBase(const Style& style);

    void SetRows();
    void SetRankMarks();
    virtual void ModePrepare() = 0;
    virtual void ModeShow() = 0;
    /// The course and the completeness of the heading; the star and coin panels have none.
    virtual void SetCourseView() {}
    void RequestLogos(int count, const int* models);

    const Style m_style;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niLogoRequests = 0;
    int m_niReleaseCountdown = 0;
    bool m_bCreated = false;
    Mode::MenuStrUtil m_text;
    FlashCommonInOut m_movie;

private:
    using Steps = StepRunner<MenuLayoutRankingBase, attract::PanelMode>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart() { Go(attract::kModeIdle); }
    void ModeEnd();
    void ModeIdle() {}
    void ModeRelease();
    void StepPrepare() { ModePrepare(); }
    void StepShow() { ModeShow(); }

    Steps m_steps;
};

class MenuLayoutTARanking final : public MenuLayoutRankingBase {
public:
    static constexpr int kCourses = 19;
    static constexpr int kBackgroundBank = 91;
    static constexpr std::uint32_t kFirstBackground = 0x764FFF00;  ///< Plus the course.
    static constexpr const char* kBackgroundPicture = "b041_04_bg_dummy00.tga";

    MenuLayoutTARanking();
    ~MenuLayoutTARanking() override;

    void Remove() override;
    void Draw() override;
    bool IsLoadWaitEnd() override { return IsLoadEnd(); }
    bool IsLoadEnd();
    bool IsReleaseEnd() override;
    bool IsPageChanged() const { return m_bPageChanged; }
    void ClearPageChanged() { m_bPageChanged = false; }

    int GetCourse() const { return m_niCourse; }
    /// Back to the first course, as each showing begins.
    void SetCourse(int course) { m_niCourse = course; }
    /// The course after `course` that the content level offers.
    static int NextCourse(int course, int contentLevel);

private:
    void ModePrepare() override;
    void ModeShow() override { ModePage(); }
    void ModePage();
    void SetCourseView() override;
    bool RequestCourseBG();
    bool IsLoadBGEnd();
    void UpdatePage();

    int m_niCourse = 0;
    int m_niPageState = -1;
    bool m_bPageChanged = false;
    std::uint32_t m_uiBackgrounds = 0;  ///< Bit c: the background of course c is in the bank.
    bool m_bBackgroundLoading = false;
    int m_niBackgroundCourse = -1;
    Sys::File::Handle m_background;
};

class MenuLayoutVSRanking final : public MenuLayoutRankingBase {
public:
    MenuLayoutVSRanking();
    bool IsLoadWaitEnd() override;

private:
    void ModePrepare() override;
    void ModeShow() override { ModeDisp(); }
    void ModeDisp() { SetRankMarks(); }
};

class MenuLayoutTargetRanking final : public MenuLayoutRankingBase {
public:
    MenuLayoutTargetRanking();
    bool IsLoadWaitEnd() override;

private:
    void ModePrepare() override;
    void ModeShow() override { ModeDisp(); }
    void ModeDisp() { SetRankMarks(); }
};
