/*
 * Runs two parts of the event scene editor: a menu that picks the next job, and a recorder that
 * captures one car's run. Both are small state machines: Step calls the member function held in
 * m_step, and a step changes screen by storing another function there. The menu hands its result
 * over as a code plus a start area, which the caller reads once the part has finished. The
 * recorder works on the car data controller passed in each frame, keeping a backup of the old run
 * so that leaving unsaved can put it back. Draw changes nothing and shows what the steps' flags
 * and cursors say.
 */
#include "APP/Mode/Debug/Editor/EventSelect.h"

#include <cstdio>
#include <string>

#include "APP/Game/Event/Data/SceneNames.h"
#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Mode/Debug/Editor/EditorStatus.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Log/Log.h"

namespace {

using namespace EditorKeys;

constexpr int kMenuWidth = 30;
constexpr int kStartList = -1;  ///< An item that first asks for the start area.
// Negative like kStartList, so neither can be mistaken for a real code, which runs from 0 to 14.
constexpr int kLeave = -2;

// One menu line. A row's index is also its cursor position, so text and action are looked up with
// the same number.
struct MenuRow {
    const char* text;
    int code;  ///< kStartList for the four car runs, whose codes are 1 to 4 by row.
};

// The four car runs must stay the first rows and in car order, because StepMenu adds the row index
// to kRecordCar1 to get the code.
constexpr MenuRow kPlainRows[ES2E_EventSelect::kPlainItems] = {
    {"走行データ１作成", kStartList},
    {"走行データ２作成", kStartList},
    {"走行データ３作成", kStartList},
    {"走行データ４作成", kStartList},
    {"カメラエディット", ES2E_EventSelect::kCameraKeys},
    {"エフェクトビュアー", ES2E_EventSelect::kEffectViewer},
    {"終了", kLeave},
};

// With movie data there are no recording rows. The captures carry their codes directly: row 3 has
// code 9, which is capture kind 9 - 7 = 2.
constexpr MenuRow kMovieRows[ES2E_EventSelect::kMovieItems] = {
    {"カメラ&エフェクトビュアー　　　　　　　　　　　", ES2E_EventSelect::kCameraKeys},
    {"画面キャプチャ　　　　　　　　　　　　　　　　　", 7},
    {"画面キャプチャ　車　　　　　　　　　　　     緑", 8},
    {"画面キャプチャ　ヘッドライト　　　　　　　　黒", 9},
    {"画面キャプチャ　Haloのみ　　　　　　　　黒", 10},
    {"画面キャプチャ　車影（ネオン付きき）　   白", 11},
    {"画面キャプチャ　マップのみ　　　　　　　　　", 12},
    {"画面キャプチャ　あふたーふゃいやー　　黒", 13},
    {"画面キャプチャ　車                        　　黒", 14},
    {"終了                                                  ", kLeave},
};

// Draw has a const scene and makes the same test itself. The two must agree, or the rows drawn
// would not be the rows the cursor acts on.
bool HasMovie(EventSceneData& scene) {
    return scene.MovieData().IsLoaded();
}

}  // namespace

ES2E_EventSelect::ES2E_EventSelect() {
    m_plainMenu.Init(kPlainItems);
    m_movieMenu.Init(kMovieItems);
    // Unlike the two menus, this list is longer than its window, so the row count and the number
    // of entries are set separately.
    m_startAreas.Init(kStartAreaRows);
    m_startAreas.SetCount(kStartAreaCount);
}

// An index outside the chosen menu gives an empty string, never null: item 8 has a text with movie
// data and none without.
const char* ES2E_EventSelect::ItemText(bool withMovie, int item) {
    if (withMovie) {
        return item >= 0 && item < kMovieItems ? kMovieRows[item].text : "";
    }
    return item >= 0 && item < kPlainItems ? kPlainRows[item].text : "";
}

void ES2E_EventSelect::Step(const Mode::PadWords& pad, EventSceneData& scene) {
    // Idle() stands first so that it is called in every frame, also after the part is done.
    if (Idle() || m_bDone) {
        return;
    }
    (this->*m_step)(pad, scene);
}

void ES2E_EventSelect::StepMenu(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(4);
    const bool withMovie = HasMovie(scene);
    CommonScrList2& menu = withMovie ? m_movieMenu : m_plainMenu;
    if (Pressed(pad, kDecide)) {
        const int item = menu.GetCursor();
        const int code = withMovie ? kMovieRows[item].code : kPlainRows[item].code;
        if (code == kStartList) {
            // Row 2 gives code 3. The part is not finished yet; the code waits here until a start
            // area is accepted.
            m_niCode = kRecordCar1 + item;
            m_bStartList = true;
            m_step = &ES2E_EventSelect::StepStartArea;
        } else if (code == kLeave) {
            // Clears a code left from an earlier choice, so the caller cannot read it as a new
            // request.
            m_niCode = kNone;
            FinishBack();
        } else {
            m_niCode = code;
            FinishAccepted();
        }
        return;
    }
    if (Pressed(pad, kBack)) {
        m_niCode = kNone;
        FinishBack();
    } else if (Pressed(pad, kInfo)) {
        // Blocks the cursor in this frame.
    } else if (Repeated(pad, kUp)) {
        menu.Move(-1);
    } else if (Repeated(pad, kDown)) {
        menu.Move(1);
    }
}

void ES2E_EventSelect::StepStartArea(const Mode::PadWords& pad, EventSceneData&) {
    SetStepTitle(5);
    if (Pressed(pad, kDecide)) {
        // The menu is what the next visit shows, with the area chosen kept.
        m_bStartList = false;
        m_step = &ES2E_EventSelect::StepMenu;
        FinishAccepted();
    } else if (Pressed(pad, kBack)) {
        m_bStartList = false;
        // Going back does not finish the part. The car's code stays set, but every way out of the
        // menu writes it again.
        m_step = &ES2E_EventSelect::StepMenu;
    } else if (Repeated(pad, kUp)) {
        m_startAreas.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_startAreas.Move(1);
    } else if (Repeated(pad, kLeft)) {
        // Left and right move by a whole window: from entry 20, right asks for entry 28.
        m_startAreas.Move(-kStartAreaRows);
    } else if (Repeated(pad, kRight)) {
        m_startAreas.Move(kStartAreaRows);
    }
}

void ES2E_EventSelect::Draw(const EventSceneData& scene) const {
    if (m_bDone) {
        return;
    }
    const bool withMovie = scene.MovieData().IsLoaded();
    const CommonScrList2& menu = withMovie ? m_movieMenu : m_plainMenu;
    std::string text;
    for (int item = 0; item < menu.GetCount(); ++item) {
        AppendDebugLine(text, std::string(menu.Mark(item)) + ItemText(withMovie, item), kMenuWidth, 0);
    }
    DrawDebugPanel(text, 33, 14);
    if (!m_bStartList) {
        return;
    }
    char title[48];
    // The cursor counts from 0 and the title from 1, so the first entry reads 1/ 84.
    std::snprintf(title, sizeof title, "CAR_START_POS_LIST [%3d/%3d]", m_startAreas.GetCursor() + 1, kStartAreaCount);
    std::string list;
    AppendDebugLine(list, title, kMenuWidth, 0);
    for (int item = m_startAreas.GetTop(); item <= m_startAreas.GetTop() + kStartAreaRows && item < kStartAreaCount;
         ++item) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d ", item + 1);
        // An area without a name is listed by number alone; a null pointer must not reach the
        // string concatenation.
        const char* name = SceneNames::GetName(SceneNames::Table::Area, item);
        AppendDebugLine(list, std::string(m_startAreas.Mark(item)) + number + (name != nullptr ? name : ""), kMenuWidth,
                        0);
    }
    DrawDebugPanel(list, 45, 16);
}

// Two items each, matching the text arrays and the fixed loop in Draw.
ES2E_CarRunEditor::ES2E_CarRunEditor() {
    m_recordMenu.Init(2);
    m_saveMenu.Init(2);
}

// Root and folder pass through every step, but only a save in StepLeaveQuestion uses them.
void ES2E_CarRunEditor::Step(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root,
                             const char* folder) {
    if (Idle() || m_bDone) {
        return;
    }
    (this->*m_step)(pad, cars, root, folder);
}

void ES2E_CarRunEditor::StepPreview(const Mode::PadWords& pad, ES2E_EED_CarDataController&, const char*, const char*) {
    if (Pressed(pad, kMenu)) {
        m_bRecordMenu = true;
        m_step = &ES2E_CarRunEditor::StepRecordMenu;
    }
}

void ES2E_CarRunEditor::StepRecordMenu(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char*,
                                       const char*) {
    constexpr int kRecord = 0;
    if (Pressed(pad, kDecide)) {
        if (m_recordMenu.GetCursor() == kRecord) {
            m_window.Ask("走行データ編集を開始します", "よろしいでしょうか？");
            // The backup is taken while the question opens, since a yes starts recording at once.
            // With no car data the backup stays as it was.
            if (const EventSceneCarData* recorded = cars.GetCarData(-1)) {
                CreateEventSceneCarData(cars.GetBackup(), *recorded);
            }
            m_step = &ES2E_CarRunEditor::StepRecordQuestion;
        } else {
            m_window.Ask("編集をぬけます", "よろしいでしょうか？");
            // Both menus share the leave question, so each stores itself here as the place a no
            // returns to.
            m_onNo = &ES2E_CarRunEditor::StepRecordMenu;
            m_step = &ES2E_CarRunEditor::StepLeaveQuestion;
        }
    } else if (Pressed(pad, kBack)) {
        m_bRecordMenu = false;
        m_step = &ES2E_CarRunEditor::StepPreview;
    } else if (Repeated(pad, kUp)) {
        m_recordMenu.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_recordMenu.Move(1);
    }
}

void ES2E_CarRunEditor::StepRecordQuestion(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char*,
                                           const char*) {
    m_window.Update(pad);
    if (m_window.IsActive()) {
        return;
    }
    if (m_window.GetResult() == CommonWarningWindow::kYes) {
        // Clearing the flag also makes IsMenuShown false, which lets the race run again for the
        // recording.
        m_bRecordMenu = false;
        cars.StartRecording();
        m_step = &ES2E_CarRunEditor::StepRecording;
    } else {
        m_step = &ES2E_CarRunEditor::StepRecordMenu;
    }
}

void ES2E_CarRunEditor::StepRecording(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char*,
                                      const char*) {
    // Recording comes before the key test, so the frame that opens the save menu is still
    // recorded. Frames spent in that menu are not, and going back resumes the same run without
    // another StartRecording.
    cars.RecordFrame();
    if (Pressed(pad, kMenu)) {
        m_bSaveMenu = true;
        m_step = &ES2E_CarRunEditor::StepSaveMenu;
    }
}

void ES2E_CarRunEditor::StepSaveMenu(const Mode::PadWords& pad, ES2E_EED_CarDataController&, const char*, const char*) {
    if (Pressed(pad, kDecide)) {
        if (m_saveMenu.GetCursor() == kSaveAndLeave) {
            m_window.Ask("セーブして編集をぬけます", "よろしいでしょうか？");
        } else {
            m_window.Ask("セーブしないで編集をぬけます", "よろしいでしょうか？");
        }
        m_onNo = &ES2E_CarRunEditor::StepSaveMenu;
        m_step = &ES2E_CarRunEditor::StepLeaveQuestion;
    } else if (Pressed(pad, kBack)) {
        m_bSaveMenu = false;
        m_step = &ES2E_CarRunEditor::StepRecording;
    } else if (Repeated(pad, kUp)) {
        m_saveMenu.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_saveMenu.Move(1);
    }
}

void ES2E_CarRunEditor::StepLeaveQuestion(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root,
                                          const char* folder) {
    m_window.Update(pad);
    if (m_window.IsActive()) {
        return;
    }
    if (m_window.GetResult() != CommonWarningWindow::kYes) {
        // The menu flags were left set while the question was up, so the menu returned to is still
        // shown.
        m_step = m_onNo;
        return;
    }
    // Also a leave through the record menu decides by the save menu's cursor, which starts on the save.
    if (m_saveMenu.GetCursor() == kSaveAndLeave) {
        const int slot = cars.GetRecordSlot();
        m_bSaved = cars.SaveCar(root, folder, slot);
        if (!m_bSaved) {
            // The recording is kept, and the developer may try again or leave without saving.
            Sys::Printf(Sys::kLogError, "EventSceneEditor: the run of car %d was not written to %s%s\n", slot + 1, root,
                        folder);
            m_bSaveMenu = true;
            m_step = &ES2E_CarRunEditor::StepSaveMenu;
            return;
        }
    } else if (EventSceneCarData* recorded = cars.GetCarData(-1)) {
        // Leaving unsaved copies the backup over the recorded run, undoing the recording in
        // memory; no file is written.
        CreateEventSceneCarData(*recorded, cars.GetBackup());
    }
    // Either menu can lead here, so both flags are cleared, and the next visit begins at the
    // preview.
    m_bRecordMenu = false;
    m_bSaveMenu = false;
    m_step = &ES2E_CarRunEditor::StepPreview;
    FinishBack();
}

void ES2E_CarRunEditor::Draw() const {
    if (m_bDone) {
        return;
    }
    constexpr const char* kRecordItems[] = {"記録", "終了"};
    constexpr const char* kSaveItems[] = {"セーブして終了", "セーブせずに終了"};
    const bool record = m_bRecordMenu;
    if (record || m_bSaveMenu) {
        const CommonScrList2& list = record ? m_recordMenu : m_saveMenu;
        const char* const* items = record ? kRecordItems : kSaveItems;
        std::string text;
        for (int item = 0; item < 2; ++item) {
            AppendDebugLine(text, std::string(list.Mark(item)) + items[item], kMenuWidth, 0);
        }
        DrawDebugPanel(text, 33, 14);
    }
    // Drawn after the menu and outside its condition, so the question appears on top of the list
    // it belongs to.
    m_window.Draw();
}
