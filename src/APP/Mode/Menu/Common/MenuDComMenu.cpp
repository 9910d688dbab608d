#include "APP/Mode/Menu/Common/MenuDComMenu.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace Mode {
namespace {

constexpr int kMaxShown = 99;  ///< The display has two digits.
constexpr int kMessageFreePlay = 50034;
constexpr int kMessageCredits = 50035;
constexpr int kMessageOf = 50036;

constexpr const char* kWipeRequest = "scnwipe_inout";
constexpr const char* kWipeCovered = "scnwipe_flag_in";
constexpr const char* kWipeUncovered = "scnwipe_flag_out";

const char* Message(int id) {
    const char* text = Sys::MessageDBManager::GetInstance().GetMessageText(id);
    return text != nullptr ? text : "";
}

}  // namespace

std::string FormatCreditText() {
    const CreditRecord& credits = GameInfo::GetInstance().GetEventSetting();
    if (credits.freePlay) {
        return Message(kMessageFreePlay);  // A text, never a format.
    }
    const int shown = std::min(credits.GetCredit(), kMaxShown);
    const int cost = std::min(credits.gameCost, kMaxShown);
    return common::FormatMessageText("%s %02d%s%02d", {Message(kMessageCredits), shown, Message(kMessageOf), cost});
}

// ---- Parts

void MenuDComMenu::Part::Load() {
    m_bLoaded = false;
    Create();
}

void MenuDComMenu::Part::Update() {
    if (!m_bLoaded && IsCreated()) {
        m_bLoaded = true;
        SetUpdateEnable(true);
    }
    SetDrawEnable(m_bShown);
    FlashCommonInOut::Update();
}

void MenuDComMenu::Part::Draw() {
    if (m_bShown) {
        FlashCommonInOut::Draw();
    }
}

void MenuDComMenu::Part::DrawUpdateText() {
    if (m_bShown) {
        FlashCommonInOut::DrawUpdateText();
    }
}

void MenuDComMenu::Fader::SetWipe(int wipe) {
    m_niWipe = wipe;
    m_bPending = true;
}

bool MenuDComMenu::Fader::IsWipeDone() const {
    if (m_bPending) {
        return false;
    }
    if (GetContent() == nullptr) {
        return true;  // A fader that could not be loaded holds nothing up.
    }
    switch (m_niWipe) {
    case kCover:
        return GetInt(kWipeCovered) == 1;
    case kUncover:
        return GetInt(kWipeUncovered) == 1;
    default:
        return true;
    }
}

void MenuDComMenu::Fader::Update() {
    if (m_bPending && (GetContent() != nullptr || !IsLoading())) {
        m_bPending = false;
        SetVariable(kWipeRequest, m_niWipe);
    }
    Part::Update();
}

void MenuDComMenu::Credit::Update() {
    AddMenuLayoutText("credit_txt00", FormatCreditText());
    Part::Update();
}

void MenuDComMenu::Message::Show(int kind) {
    SetDisp(true);
    SetVariable("set_msg00", kind);
    In();
    m_bOpen = true;
    m_bClosed = false;
    m_niHold = kHoldFrames;
}

void MenuDComMenu::Message::Update() {
    Part::Update();
    if (!m_bOpen) {
        return;
    }
    if (GetContent() == nullptr && !IsLoading()) {
        m_bOpen = false;
        m_bClosed = true;
    } else if (m_niHold > 0) {
        if (IsInEnd() && --m_niHold == 0) {
            Out();
        }
    } else if (IsOutEnd()) {
        m_bOpen = false;
        m_bClosed = true;
        SetDisp(false);
    }
}

// ---- The menu

MenuDComMenu::MenuDComMenu() = default;

MenuDComMenu::~MenuDComMenu() = default;

template <class Function>
void MenuDComMenu::ForEachPart(Function function) {
    function(m_background);
    for (Part& header : m_headers) {
        function(header);
    }
    for (Part& footer : m_footers) {
        function(footer);
    }
    function(m_credit);
    function(m_fader1);
    function(m_fader2);
    function(m_vsStart);
    function(m_netErrMsg);
}

void MenuDComMenu::Create() {
    m_background.SetNames("COM/CMN_BG00");
    ForEachPart([](Part& part) { part.Load(); });
    m_fader1.SetWipe(Fader::kNone);
    m_fader2.SetWipe(Fader::kNone);
    m_niHeader = -1;
    m_bHeaderLocked = false;
    m_bCreated = true;
}

void MenuDComMenu::Update() {
    bool busy = false;
    ForEachPart([&](Part& part) {
        part.Update();
        if (&part != &m_background && part.IsBusy()) {
            busy = true;
        }
    });
    m_bBusy = busy;
}

void MenuDComMenu::Reset() {
    ForEachPart([](Part& part) {
        part.Release();
        part.SetDisp(false);
        part.Update();
    });
    ForEachPart([](Part& part) { part.IsRemoving(); });
    m_bCreated = false;
}

bool MenuDComMenu::IsBaseLoading() {
    bool loading = m_background.IsBusy() || m_credit.IsBusy() || m_fader1.IsBusy() || m_fader2.IsBusy();
    for (Part& header : m_headers) {
        loading = header.IsBusy() || loading;
    }
    for (Part& footer : m_footers) {
        loading = footer.IsBusy() || loading;
    }
    return loading;
}

void MenuDComMenu::ShowBackground() {
    m_background.SetDisp(true);
    m_background.In();
}

void MenuDComMenu::RegistLayers(std::initializer_list<LayerEntry> entries) {
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Clear();
    for (const LayerEntry& entry : entries) {
        switch (entry.member) {
        case kFader1:
            layers.Regist([this] { m_fader1.Draw(); }, entry.layer);
            break;
        case kFader2:
            layers.Regist([this] { m_fader2.Draw(); }, entry.layer);
            break;
        case kBackground:
            layers.Regist([this] { m_background.Draw(); }, entry.layer);
            break;
        case kCover:
            layers.Regist([this] { DrawCover(); }, entry.layer);
            break;
        case kCredit:
            layers.Regist([this] { m_credit.Draw(); }, entry.layer);
            break;
        case kVSStart:
            layers.Regist([this] { m_vsStart.Draw(); }, entry.layer);
            break;
        case kNetErrMsg:
            layers.Regist([this] { m_netErrMsg.Draw(); }, entry.layer);
            break;
        case kMemberCount:
            break;
        }
    }
}

void MenuDComMenu::DrawCover() {
    for (Part& header : m_headers) {
        header.DrawUpdateText();
        header.Draw();
    }
    for (Part& footer : m_footers) {
        footer.DrawUpdateText();
        footer.Draw();
    }
    m_credit.DrawUpdateText();
}

// ---- For the scripts

void MenuDComMenu::StartBackground() {
    if (!m_bShown) {
        ShowBackground();
        m_bShown = true;
    }
}

void MenuDComMenu::HideBackground() {
    m_background.SetDisp(false);
}

void MenuDComMenu::SetBackgroundType(int type) {
    static constexpr int kTypeCount = 7;
    if (type < 0 || type >= kTypeCount) {
        return;
    }
    const bool shown = m_background.IsDisp();
    m_background.SetNames("COM/CMN_BG0" + std::to_string(type));
    m_background.Load();
    m_background.SetDisp(shown);
    if (shown) {
        m_background.In();
    }
}

void MenuDComMenu::ChooseHeader(int type) {
    if (m_bHeaderLocked || type < 0 || type >= kHeaderCount) {
        return;
    }
    m_niHeader = type;
    m_bHeaderLocked = true;
    for (int i = 0; i < kHeaderCount; ++i) {
        m_headers[i].SetDisp(i == type);
    }
}

void MenuDComMenu::UnlockHeader() {
    m_bHeaderLocked = false;
    for (Part& header : m_headers) {
        header.ResetInOut();
    }
    for (Part& footer : m_footers) {
        footer.ResetInOut();
    }
}

void MenuDComMenu::SetTitle(int title) {
    CurrentHeader().SetVariable("title_select00", title);
}

void MenuDComMenu::SetHeaderColor(int color) {
    CurrentHeader().SetVariable("color_select00", color);
}

void MenuDComMenu::SetFooterKey(int keySet, int color) {
    m_niFooter = std::clamp(keySet, 0, kFooterCount - 1);
    for (int i = 0; i < kFooterCount; ++i) {
        m_footers[i].SetDisp(i == m_niFooter && color != -1);
    }
    CurrentFooter().SetVariable("key_select00", keySet);
}

void MenuDComMenu::SetTimeCountdown(int count) {
    CurrentHeader().SetVariable("time_countdown00", count);
}

void MenuDComMenu::CoverIn() {
    CurrentHeader().SetDisp(true);
    CurrentHeader().In();
    CurrentFooter().In();
}

void MenuDComMenu::CoverOut() {
    CurrentHeader().Out();
    CurrentFooter().Out();
}

bool MenuDComMenu::IsCoverInEnd() {
    return (CurrentHeader().GetContent() == nullptr || CurrentHeader().IsInEnd()) &&
           (CurrentFooter().GetContent() == nullptr || CurrentFooter().IsInEnd());
}

bool MenuDComMenu::IsCoverOutEnd() {
    return (CurrentHeader().GetContent() == nullptr || CurrentHeader().IsOutEnd()) &&
           (CurrentFooter().GetContent() == nullptr || CurrentFooter().IsOutEnd());
}

void MenuDComMenu::UpdateCover() {}

void MenuDComMenu::SetHeaderPlayer(int info) {
    CurrentHeader().SetVariable("user_info_visible00", info < 0 ? 0 : 1);
    CurrentHeader().SetVariable("user_info00", info);
}

void MenuDComMenu::SetHeaderSubInfo(int info, int icon) {
    CurrentHeader().SetVariable("sub_info00", info);
    CurrentHeader().SetVariable("sub_icon00", icon);
}

}  // namespace Mode
