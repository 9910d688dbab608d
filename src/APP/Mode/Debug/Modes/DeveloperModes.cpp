/*
 * Assembles the mode table of the developer program: it takes the game's own table, registers a
 * start-up that hands over to the debug menu, and adds the tools under their ids. The caption
 * overlay is set on the same table. The debug menu comes last, because it is given a copy of the
 * table to ask which ids exist, and that copy holds just what was registered before it was taken.
 */
#include "APP/Mode/Debug/Modes/DeveloperModes.h"

#include "APP/Mode/Debug/Art/DebugCheckModel.h"
#include "APP/Mode/Debug/Art/DebugMotion.h"
#include "APP/Mode/Debug/Art/DebugQuarn.h"
#include "APP/Mode/Debug/Art/EngineTests.h"
#include "APP/Mode/Debug/Art/RenderTests.h"
#include "APP/Mode/Debug/Basic/BasicModes.h"
#include "APP/Mode/Debug/BookKeep/BookKeepCheckPanel.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/Mode/Debug/Car/DebugCarSelect.h"
#include "APP/Mode/Debug/Car/DebugMenuCar.h"
#include "APP/Mode/Debug/Car/DebugRootCarDataCheck.h"
#include "APP/Mode/Debug/Car/DebugRootVell_y4.h"
#include "APP/Mode/Debug/Card/CUpDataMC2ICC.h"
#include "APP/Mode/Debug/Card/DebugCorrowT.h"
#include "APP/Mode/Debug/Course/CourseSelections.h"
#include "APP/Mode/Debug/Course/DebugCourse.h"
#include "APP/Mode/Debug/Course/DebugMapViewer.h"
#include "APP/Mode/Debug/Dalvers/DebugRootDalvers.h"
#include "APP/Mode/Debug/Devices/DebugPellY2.h"
#include "APP/Mode/Debug/Editor/EventScene2Editor.h"
#include "APP/Mode/Debug/Flash/DebugFlashTest.h"
#include "APP/Mode/Debug/Honor/DebugMerrowM.h"
#include "APP/Mode/Debug/LayoutViewer/DebugLayoutViewer.h"
#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "APP/Mode/Debug/Menu/ToolCaptions.h"
#include "APP/Mode/Debug/Network/DebugNetManager.h"
#include "APP/Mode/Debug/Network/DebugNetwork.h"
#include "APP/Mode/Debug/Network/DebugService.h"
#include "APP/Mode/Debug/RaceSetup/DebugConfirm.h"
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"
#include "APP/Mode/Debug/RaceSetup/DebugEntry.h"
#include "APP/Mode/Debug/Scene/DebugRootRusk_y.h"
#include "APP/Mode/Debug/Scene/DebugRusk_y.h"
#include "APP/Mode/Debug/SelkT/DebugSelkT.h"
#include "APP/Mode/Debug/Sound/DebugMovie.h"
#include "APP/Mode/Debug/Sound/DebugSound.h"
#include "APP/Mode/Debug/Tarin/DebugTarin.h"
#include "APP/Mode/Debug/TerminalTasks/DebugTerminalTasks.h"
#include "APP/Mode/Dummy/Dummy.h"
#include "APP/Mode/Framework/Framework.h"
#include "APP/Mode/Framework/MakerService.h"
#include "APP/Mode/StartUp/StartUp.h"

namespace Mode {

ModeFactory MakeDeveloperModes() {
    ModeFactory modes = MakeGameModes();
    // Registered after MakeGameModes, so that the start-up under this id is the one with
    // kModeDebugMenu as its next mode. The update client is made inside the creator, so each
    // StartUp gets its own and none is made while the table is built.
    modes.Register(kModeStartUp, [] { return std::make_shared<StartUp>(MakeVantuUpdateClient(), kModeDebugMenu); });
    // Engine, data and test tools.
    modes.Register<DebugTest>(DebugTest::kId);
    modes.Register<DebugTovrin>(DebugTovrin::kId);
    modes.Register<DebugSystem>(DebugSystem::kId);
    modes.Register<DebugPerformance>(DebugPerformance::kId);
    modes.Register<DebugMerrowM>(DebugMerrowM::kId);
    modes.Register<DebugTarin>(DebugTarin::kId);
    modes.Register<DebugBookKeepCheck>(DebugBookKeepCheck::kId);
    modes.Register<DebugCorrowT>(DebugCorrowT::kId);
    modes.Register<CUpDataMC2ICC>(CUpDataMC2ICC::kId);
    modes.Register<DebugTerminalTasks>(DebugTerminalTasks::kId);
    modes.Register<DebugNetwork>(DebugNetwork::kId);
    modes.Register<DebugService>(DebugService::kId);
    modes.Register<DebugNetManager>(DebugNetManager::kId);
    modes.Register<DebugSound>(DebugSound::kId);
    modes.Register<DebugMovie>(DebugMovie::kId);
    modes.Register<DebugEngineSound>(DebugEngineSound::kId);
    modes.Register<DebugQuarn>(DebugQuarn::kId);
    modes.Register<DebugCheckModel>(DebugCheckModel::kId);
    modes.Register<DebugMotion>(DebugMotion::kId);
    modes.Register<DebugMatSort>(DebugMatSort::kId);
    modes.Register<DebugTransparent>(DebugTransparent::kId);
    modes.Register<DebugLoading>(DebugLoading::kId);
    modes.Register<DebugMouse>(DebugMouse::kId);
    modes.Register<DebugEnvParam>(DebugEnvParam::kId);
    modes.Register<DebugFlashTest>(DebugFlashTest::kId);
    modes.Register<DebugLayoutViewer>(DebugLayoutViewer::kId);
    modes.Register<DebugSelkT>(DebugSelkT::kId);
    modes.Register<DebugRootDalvers>(DebugRootDalvers::kId);
    modes.Register<DebugRootVell_y4>(DebugRootVell_y4::kId);
    // Races and courses set up without cards, menus or network.
    modes.Register<DebugDevMode>(DebugDevMode::kId);
    modes.Register<DebugConfirm>(DebugConfirm::kId);
    modes.Register<DebugEntry>(DebugEntry::kId);
    modes.Register<DebugCourseSelect>(DebugCourseSelect::kId);
    modes.Register<DebugDemoSelect>(DebugDemoSelect::kId);
    modes.Register<DebugCourse>(DebugCourse::kId);
    modes.Register<DebugMapViewer>(DebugMapViewer::kId);
    // The event scene editor, alone and under the root of the event-scene tools; the scenes host it.
    InstallEventSceneEditor();
    // The editor installed above is not an entry of the table. It is a plain call that takes
    // effect while the table is being built, so it is in place before a mode is made from the
    // returned factory.
    modes.Register<DebugRusk_y>(DebugRusk_y::kId);
    modes.Register<DebugRootRusk_y>(DebugRootRusk_y::kId);
    // The car viewer and its selection.
    modes.Register<DebugCarSelect>(DebugCarSelect::kId);
    modes.Register<DebugCarDisp>(DebugCarDisp::kId);
    modes.Register<DebugMenuCar>(DebugMenuCar::kId);
    modes.Register<DebugRootCarDataCheck>(DebugRootCarDataCheck::kId);
    // The device tests, under two entries of the menu.
    modes.Register<DebugPellY2>(kModeDebugPellY2);
    // The same class stands under a second id, which is why both ids are named here instead of
    // being taken from a kId of the class as for the other tools.
    modes.Register<DebugPellY2>(kModeDebugDevice);
    // A relay cabinet plays ghost battles with the test card of its serial, which only a developer has.
    modes.Register(kModeNetworkDummy, [] {
        // This runs when the mode is made and not when it is registered, so the site's settings
        // are read at that time. The flag is set after FromSite so that it holds whatever the site
        // says.
        DummySettings settings = DummySettings::FromSite();
        settings.readsCardFile = true;
        return std::make_shared<Dummy>(std::move(settings));
    });
    // One overlay serves the whole table. DrawToolCaption itself returns early for an id that its
    // key table lacks, so the game's modes need no exception here.
    modes.SetOverlay(DrawToolCaption);
    // The menu asks a copy taken once every other mode is in.
    const auto known = std::make_shared<const ModeFactory>(modes);
    // The menu's question holds the copy through a shared_ptr: `modes` is a local and a reference
    // to it could not outlive this function, while a table that owned itself would never be freed.
    // A mode registered below the copy would be shown as "not in this program" and could not be
    // opened from the menu.
    modes.Register(kModeDebugMenu,
                   [known] { return std::make_shared<DebugMenu>([known](ModeId id) { return known->Has(id); }); });
    return modes;
}

}  // namespace Mode
