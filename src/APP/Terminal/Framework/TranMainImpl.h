// The terminal controller's own work: its modules, the background and the touch ripple, and the page steps of a frame.
// Only TranMain.cpp and tests include it.
#pragma once

#include "APP/Terminal/Framework/TranData.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {

class CTranMain::CTranMainImpl {
public:
    CTranMainImpl(CLocalShared& shared, ModuleSet modules);
    ~CTranMainImpl();

    void init();
    /// True once the common layouts have loaded and shown.
    bool wait();
    /// 0 to go on, 1 once the UI has ended.
    int ctrl();
    void draw();
    bool isLoading();
    void onTerm();

    // For tests.
    int getTranState() const { return m_eTranState; }
    IPage* getPage() const { return m_pPage; }
    int getPageStep() const { return m_ePageStep; }
    IModule* findModule(int state) const;
    CBg& getBackground() { return m_bg; }
    CPowan& getTouchEffect() { return m_powan; }
    /// Makes `page` of the module of `state` the current page, to be initialised next frame.
    void showPage(int state, IPage& page);

    enum PageStep : int { kStepInit = 0, kStepWait = 1, kStepCtrl = 2, kStepTerm = 3 };

private:
    bool doInit();
    void doWait();
    /// With the touch ripple's "object_event" of the frame.
    void ctrlPage(int a_niMCEvent);
    int doTerm();
    void update();
    /// Starts the module of m_eTranState; answers 1 once the UI has ended.
    int startModule();
    void setPage(IPage* page);
    int takeTouchEvent();
    /// Leaving for the test mode: the card readers stop what they were asked to do.
    void cancelCardRequests();

    CLocalShared& m_rShared;
    int m_ePageStep = kStepTerm;
    IPage* m_pPage = nullptr;
    int m_niPageEvent = 99;
    CBg m_bg;
    CPowan m_powan;
    int m_bEnd = 0;
    LayoutList m_vecLayout;
    int m_eTranState = kStateC021;
    int m_niPressState = 99;
    ModuleSet m_modules;
};

}  // namespace tlayout
