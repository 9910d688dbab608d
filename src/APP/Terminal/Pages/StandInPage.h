// The page of a class whose behaviour is not written yet: its row's widgets, its common buttons, and the two time-outs
// that every page has (the header countdown presses finish, its own time-out ends it with OK). A touch on another
// button is taken and remembered, and the page stays.
#pragma once

#include <vector>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

class CStandInPage final : public CPageBase {
public:
    CStandInPage(const PageClassRow& row, CLocalShared& shared);

    /// The widget and button of the last touch that the page took, besides the common buttons; -1 before one.
    int getLastPressedLayout() const { return m_niLastLayout; }
    int getLastPressedButton() const { return m_niLastButton; }

private:
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void onInitImpl() override;
    int selectLayoutName() override;

    int m_niLastLayout = -1;
    int m_niLastButton = -1;
    std::vector<CNoticePH*> m_vecpNoticePH;        ///< The row's notices of either kind, which stop the countdown
    std::vector<CNoticeEvent*> m_vecpNoticeEvent;  ///< of the header that they show.
    CTLayoutBasic* m_pSelector = nullptr;          ///< The row's first selector; null without one.
    const WidgetRow* m_pSelectorRow = nullptr;
};

}  // namespace tlayout
