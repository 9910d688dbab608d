// The terminal's UI while mode 10 runs: the fifteen modules with all their pages, the background and the touch
// ripple that every page shares, and the one frame that moves the current page on.
//
//     CTranMain main(MakeTerminalModules(shared));    // every module and page, built once
//     main.init();                                     // then wait() once a frame until true
//     while (main.ctrl() == 0) { main.draw(); }        // 1 once the UI has ended
//     main.onTerm();
//
// Each frame: the header countdown ticks; a requested test mode ends the UI once nothing loads; the touch ripple's
// event is taken; the current page is ended (its event goes to the module, which names the next page or another
// module's state), or initialised, waited on or controlled; then the common layouts update and due page banks are
// released. A page that ends on frame N is replaced and initialised on frame N+1. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;
class IPage;

/// The mark under which the common layouts are drawn, which no page uses.
inline constexpr int kCommonLayoutMark = 11;
/// Their layers: the background behind everything, the touch ripple in front of every page.
inline constexpr int kBackgroundLayer = 11;
inline constexpr int kTouchEffectLayer = 2;
/// "object_event" of the touch ripple: a touch; any other non-zero value is a release.
inline constexpr int kTouchEvent = 3;

class CTranMain {
public:
    class CTranMainImpl;

    CTranMain(CLocalShared& shared, ModuleSet modules);
    ~CTranMain();

    void init();
    /// True once the common layouts and the car view have loaded and shown.
    bool wait();
    /// 0 to go on, 1 once the UI has ended.
    int ctrl();
    void draw();
    bool isLoading();
    void onTerm();

    /// The running module and its page, as "C051/19", with a "~" until the page has come in; the module alone between
    /// pages.
    std::string describePage() const;

    /// What tests look into.
    CTranMainImpl& getImpl() { return *m_pImpl; }

private:
    std::shared_ptr<CTranMainImpl> m_pImpl;  ///< Every module and page by value, made once.
};

// What the ghost competition's and the car campaign's pages ask of the terminal.

/// The competition of the schedule that the cabinet holds; -1 without a manager or a schedule.
int getGhostCompetitionId();
/// The latest competition that the server named; -1 without a manager.
int getLatestGhostCompetitionId();
/// The area of the held schedule; -1 without a manager.
int getGhostCompetitionAreaId();
/// The name of that area; empty without a manager.
std::string getGhostCompetitionAreaText();
/// A mask of the four competitions of which `plates` (six name-plate bits each) holds any plate.
int GetOwnNamePlateToEnableCompeID(int plates);
/// The competition 0 to 3 of a plate 1 to 24; 0 for any other number.
int GetNamePlateNumToCompeID(int plateNumber);
/// By the content level: 1 for level 2, 2 from level 4 on, else 0.
int getCarCampaignType();

}  // namespace tlayout
