/*
 * Runs a page from its table row alone. The constructor sorts the row's widgets by kind and keeps
 * pointers to the notices and the first selector, which onInitImpl and selectLayoutName use
 * without searching the row again. The control handler turns time-outs into transition events, and
 * the press handler records touches.
 */
#include "APP/Terminal/Pages/StandInPage.h"

#include <string>

#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"

namespace tlayout {
namespace {

constexpr int kFirstRichContentLevel = 3;

}  // namespace

CStandInPage::CStandInPage(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {
    for (std::size_t place = 0; place < row.Widgets().size(); ++place) {
        switch (row.Widgets()[place].kind) {
        case WidgetKind::NoticePH:
            m_vecpNoticePH.push_back(&widgetAt<CNoticePH>(place));
            break;
        case WidgetKind::NoticeEvent:
            m_vecpNoticeEvent.push_back(&widgetAt<CNoticeEvent>(place));
            break;
        case WidgetKind::Select:
            // Later selectors are ignored. A pointer into the row is kept too, so the row must
            // outlive the page; the rows of the static page table do.
            if (m_pSelector == nullptr) {
                m_pSelector = &widgetAt(place);
                m_pSelectorRow = &row.Widgets()[place];
            }
            break;
        default:
            break;
        }
    }
}

void CStandInPage::onInitImpl() {
    m_niLastLayout = -1;
    m_niLastButton = -1;
    // A notice lies over the page before it and stops the countdown of the header that it shows.
    for (CNoticePH* notice : m_vecpNoticePH) {
        notice->setHeader(m_pHeader);
    }
    for (CNoticeEvent* notice : m_vecpNoticeEvent) {
        notice->setHeader(m_pHeader);
    }
}

int CStandInPage::selectLayoutName() {
    if (getRow().settings.choice != LayoutChoice::ContentLevel) {
        return 1;
    }
    // The selector's richer form, "...01", from the content level on which its functions open.
    if (m_pSelector != nullptr) {
        std::string name(kLayoutPrefix);
        name += m_pSelectorRow->layout;
        // From level 3 a layout ending in SELECTOR00 becomes SELECTOR01; below that the row's own
        // name is set. The replacement needs a name of at least two characters.
        if (Sys::VersionInfo::GetInstance().GetContentLevel() >= kFirstRichContentLevel) {
            name.replace(name.size() - 2, 2, "01");
        }
        m_pSelector->getMovie().SetNames(name);
    }
    return 1;
}

int CStandInPage::onCtrlImpl(int reason) {
    // The flag picks both the event number and the setter that belongs to it, so the two change
    // together. Other reasons set no event.
    if (reason == kReasonCountdown) {
        if (m_bBoost) {
            setTransEventIdx(kCompiledFinish);
        } else {
            setTransEventIdx_no_boost(kTableFinish);
        }
    } else if (reason == kReasonTimeout) {
        if (m_bBoost) {
            setTransEventIdx(kCompiledOk);
        } else {
            setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        }
    }
    return kCtrlNothing;
}

void CStandInPage::onPressImpl() {
    const std::vector<CTLayoutSelectEventInOut*>& layouts = getEventLayouts();
    for (std::size_t index = 0; index < layouts.size(); ++index) {
        // The first selected layout wins, and index counts in event order, not in the row's widget
        // order. Without a selection the previous touch stays recorded.
        if (layouts[index]->isSelected()) {
            m_niLastLayout = static_cast<int>(index);
            m_niLastButton = layouts[index]->takeSelectedId();
            return;
        }
    }
}

}  // namespace tlayout
