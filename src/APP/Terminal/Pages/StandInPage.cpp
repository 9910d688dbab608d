#include "APP/Terminal/Pages/StandInPage.h"

#include <string>

#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"

namespace tlayout {
namespace {

constexpr int kFirstRichContentLevel = 3;

}  // namespace

void CStandInPage::onInitImpl() {
    m_niLastLayout = -1;
    m_niLastButton = -1;
    // A notice lies over the page before it and stops the countdown of the header that it shows.
    for (std::size_t place = 0; place < getRow().Widgets().size(); ++place) {
        switch (getRow().Widgets()[place].kind) {
        case WidgetKind::NoticePH:
            widgetAt<CNoticePH>(place).setHeader(m_pHeader);
            break;
        case WidgetKind::NoticeEvent:
            widgetAt<CNoticeEvent>(place).setHeader(m_pHeader);
            break;
        default:
            break;
        }
    }
}

int CStandInPage::selectLayoutName() {
    if (getRow().settings.choice != LayoutChoice::ContentLevel) {
        return 1;
    }
    // The selector's richer form, "...01", from the content level on which its functions open.
    for (std::size_t place = 0; place < getRow().Widgets().size(); ++place) {
        const WidgetRow& row = getRow().Widgets()[place];
        if (row.kind != WidgetKind::Select) {
            continue;
        }
        std::string name(kLayoutPrefix);
        name += row.layout;
        if (Sys::VersionInfo::GetInstance().GetContentLevel() >= kFirstRichContentLevel) {
            name.replace(name.size() - 2, 2, "01");
        }
        widgetAt(place).getMovie().SetNames(name);
        break;
    }
    return 1;
}

int CStandInPage::onCtrlImpl(int reason) {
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
        if (layouts[index]->isSelected()) {
            m_niLastLayout = static_cast<int>(index);
            m_niLastButton = layouts[index]->takeSelectedId();
            return;
        }
    }
}

}  // namespace tlayout
