// The event editor's first working modes: the list of the 222 scenes, and the course and car selection that shows a
// loaded scene's settings, changes its course and cars, saves its script and sets the race up for editing.
// Main thread only.
#pragma once

#include <functional>

#include "APP/Mode/Debug/Editor/EditorPart.h"
#include "APP/Mode/Debug/Panels/CommonScrList2.h"

class EventSceneData;
struct EventSceneInfo;
class ES2E_EED_CamDataController;

namespace k529::protobuf {
class Car;
}

class ES2E_SceneList : public ES2E_Part {
public:
    static constexpr int kVisibleRows = 7;

    ES2E_SceneList();
    /// Decide loads the scene's script and movie parameters into the scene and chooses its camera channel.
    void Step(const Mode::PadWords& pad, EventSceneData& scene);
    void Draw() const;
    const CommonScrList2& GetList() const { return m_list; }

private:
    CommonScrList2 m_list;
};

class ES2E_CourseCarSelect : public ES2E_Part {
public:
    enum Item : int { kEdit, kCourse, kCar1, kCar2, kCar3, kCar4, kSave, kReturn, kItemCount };
    static constexpr int kCourseRows = 7;
    static constexpr int kCarRows = 7;

    using RaceSetup = std::function<void(const EventSceneInfo&)>;

    ES2E_CourseCarSelect();
    /// What "イベントエディット" runs, SetupRace unless the tests give another.
    void SetRaceSetup(RaceSetup setup) { m_setupRace = std::move(setup); }
    void Step(const Mode::PadWords& pad, EventSceneData& scene);
    void Draw(const EventSceneInfo* info) const;

    bool IsCourseListShown() const { return m_bCourseList; }
    bool IsCarListShown() const { return m_bCarList; }
    const CommonScrList2& GetMenu() const { return m_menu; }
    /// The cursor of the list in use: the course list, the car list or the menu; for the probe.
    int GetCursor() const { return (m_bCourseList ? m_courses : m_bCarList ? m_cars : m_menu).GetCursor(); }
    /// False when the scene script could not be written.
    bool IsLastSaveGood() const { return m_bSaved; }

private:
    using StepFn = void (ES2E_CourseCarSelect::*)(const Mode::PadWords&, EventSceneData&);
    void StepMenu(const Mode::PadWords& pad, EventSceneData& scene);
    void StepCourse(const Mode::PadWords& pad, EventSceneData& scene);
    void StepCar(const Mode::PadWords& pad, EventSceneData& scene);

    StepFn m_step = &ES2E_CourseCarSelect::StepMenu;
    CommonScrList2 m_menu;
    CommonScrList2 m_courses;
    CommonScrList2 m_cars;
    bool m_bCourseList = false;
    bool m_bCarList = false;
    int m_niSlot = 0;
    bool m_bSaved = true;
    RaceSetup m_setupRace;
};

/// The start area of a stage: the first area of its map.
int StartAreaOfStage(int stage);
/// Puts the scene's course and cars into the play state and starts the race manager.
void SetupRace(const EventSceneInfo& info);
/// A car record from the scene's parameter block of a slot.
void SetprotobufCar(k529::protobuf::Car& car, const EventSceneInfo& info, int slot);
