/*
 * Holds the parts that the menus share, such as the background, cover, credit and faders, and
 * passes the modes' and scripts' calls on to them. Create comes first, Update then runs the parts
 * and notes whether they still load, and Reset takes them down. The draws do not go through
 * Update: RegistLayers hands them to the global layer manager as callbacks into this object. The
 * shown flag records that the background has been brought in, so that it is not started twice.
 */
#include "APP/Mode/Menu/Common/MenuDComMenu.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace Mode {
namespace {

constexpr int kMaxShown = 99;  ///< The display has two digits.
constexpr int kMessageFreePlay = 50034;
constexpr int kMessageCredits = 50035;
constexpr int kMessageOf = 50036;

const char* Message(int id) {
    const char* text = Sys::MessageDBManager::GetInstance().GetMessageText(id);
    // A missing message becomes an empty text, because building a std::string from a null pointer
    // is undefined.
    return text != nullptr ? text : "";
}

}  // namespace

// Gives the free-play message alone, or the credits and the cost of a game, each capped at 99 and
// padded to two digits. With 120 credits and a cost of 2, the numbers read 99 and 02.
std::string FormatCreditText() {
    const CreditRecord& credits = GameInfo::GetInstance().GetEventSetting();
    if (credits.freePlay) {
        return Message(kMessageFreePlay);  // A text, never a format.
    }
    const int shown = std::min(credits.GetCredit(), kMaxShown);
    const int cost = std::min(credits.gameCost, kMaxShown);
    return common::FormatMessageText("%s %02d%s%02d", {Message(kMessageCredits), shown, Message(kMessageOf), cost});
}

MenuDComMenu::MenuDComMenu() = default;

MenuDComMenu::~MenuDComMenu() {
    LayoutLayerMgr::GetInstance().Clear();  // The draws point into the parts.
}

void MenuDComMenu::Create() {
    m_parts.Create();
    m_bNoHeader = true;
    m_bCreated = true;
}

void MenuDComMenu::Update() {
    m_parts.Update();
    m_parts.DrawUpdateText();
    // Read after the update, so the flag describes the parts as this frame leaves them.
    m_bBusy = m_parts.IsLoading();
}

void MenuDComMenu::Reset() {
    m_parts.Remove();
    m_parts.Update();
    m_parts.IsRemoving();
    m_bCreated = false;
}

// Each IsLoading call stands to the left of the ||, so every one of the five parts is asked even
// when an earlier one is still loading; the other way round, the first loading part would cut the
// rest off.
bool MenuDComMenu::IsBaseLoading() {
    bool loading = GetBackground().IsLoading();
    loading = GetCover().IsLoading() || loading;
    loading = GetCredit().IsLoading() || loading;
    loading = GetFader1().IsLoading() || loading;
    return GetFader2().IsLoading() || loading;
}

// Neither reads nor sets the shown flag; that is left to the callers, StartBackground among them.
void MenuDComMenu::ShowBackground() {
    GetBackground().SetDisp(true);
    GetBackground().In();
}

// Replaces the whole drawing set: the manager is cleared first, so a part that is not in the list
// is no longer drawn, and draws registered elsewhere go too. The callbacks capture this and fetch
// their part at each draw, so they must not outlive the object.
void MenuDComMenu::RegistLayers(std::initializer_list<LayerEntry> entries) {
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Clear();
    for (const LayerEntry& entry : entries) {
        switch (entry.member) {
        case kFader1:
            layers.Regist([this] { GetFader1().Draw(); }, entry.layer);
            break;
        case kFader2:
            layers.Regist([this] { GetFader2().Draw(); }, entry.layer);
            break;
        case kBackground:
            layers.Regist([this] { GetBackground().Draw(); }, entry.layer);
            break;
        case kCover:
            layers.Regist([this] { GetCover().Draw(); }, entry.layer);
            break;
        case kCredit:
            layers.Regist([this] { GetCredit().Draw(); }, entry.layer);
            break;
        case kVSStart:
            layers.Regist([this] { GetVSStart().Draw(); }, entry.layer);
            break;
        case kNetErrMsg:
            layers.Regist([this] { GetNetErrMsg().Draw(); }, entry.layer);
            break;
        // The count is no part, so an entry with it registers nothing.
        case kMemberCount:
            break;
        }
    }
}

// ---- For the scripts

void MenuDComMenu::StartBackground() {
    if (!m_bShown) {
        ShowBackground();
        m_bShown = true;
    }
}

bool MenuDComMenu::IsBackgroundLoading() {
    return GetBackground().IsLoading();
}

// Asks every part in the manner of IsBaseLoading, but with the versus start in place of the
// background, which scripts poll through IsBackgroundLoading.
bool MenuDComMenu::IsPartsLoading() {
    bool loading = GetCover().IsLoading();
    loading = GetCredit().IsLoading() || loading;
    loading = GetFader1().IsLoading() || loading;
    loading = GetFader2().IsLoading() || loading;
    return GetVSStart().IsLoading() || loading;
}

// Switches only the display off. The shown flag stays as it is, so StartBackground will not bring
// the background back until the flag has been cleared.
void MenuDComMenu::HideBackground() {
    GetBackground().SetDisp(false);
}

void MenuDComMenu::SetBackgroundType(int type) {
    GetBackground().SetType(type);
}

// The first choice holds: after ChooseHeader(1), a ChooseHeader(2) returns at the lock and type 1
// stays, until UnlockHeader opens it.
void MenuDComMenu::ChooseHeader(int type) {
    if (GetCover().IsHeaderLock()) {
        return;
    }
    GetCover().SetHeaderType(type);
    GetCover().SetHeaderLock(true);
    m_bNoHeader = false;
}

void MenuDComMenu::UnlockHeader() {
    GetCover().SetHeaderLock(false);
    GetCover().Reset();
}

void MenuDComMenu::SetTitle(int title) {
    GetCover().SetTitle(title);
}

void MenuDComMenu::SetHeaderColor(int color) {
    GetCover().SetHeaderColor(color);
}

void MenuDComMenu::SetFooterKey(int keySet, int color) {
    GetCover().SetFooterKey(keySet, color);
}

void MenuDComMenu::SetTimeCountdown(int count) {
    GetCover().SetTimeCountdown(count);
}

void MenuDComMenu::CoverIn() {
    GetCover().In();
}

void MenuDComMenu::CoverOut() {
    GetCover().Out();
}

bool MenuDComMenu::IsCoverInEnd() {
    return GetCover().IsInEnd();
}

bool MenuDComMenu::IsCoverOutEnd() {
    return GetCover().IsOutEnd();
}

void MenuDComMenu::UpdateCover() {
    GetCover().Update();
}

void MenuDComMenu::SetHeaderPlayer(int info) {
    GetCover().SetUserInfo(info);
}

void MenuDComMenu::SetHeaderSubInfo(int info, int icon) {
    GetCover().SetSubInfo(info, icon);
}

}  // namespace Mode
