// Founding a team: the guides, the name entry with its word check, the name windows, the confirmation, the data card
// and the sticker on the team car.
#include <algorithm>
#include <iterator>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Teams/TeamDataCard.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

constexpr int kOkText = 18026;

/// kPageTeamFoundGuide (the creation guide) and kPageTeamSearchGuide (the search guide): OK leads on.
class CTeamGuide final : public CTeamPage {
public:
    // One class serves both guides: the table at the end of the file passes true for CC121_3_1 and
    // false for CC121_4_0.
    CTeamGuide(const PageClassRow& row, CLocalShared& shared, bool creation)
        : CTeamPage(row, shared), m_bCreation(creation) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(1);
        setPageText("but_text00", teamMessage(kOkText));
        setPageText("popup_text00", teamMessage(80610));
        setPageText("popup_text01", teamMessage(80611));
    }

    // Only the countdown ends the page from here; the way on through OK runs through onPressImpl.
    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        if (takeWindowPress(m_window) != 1) {
            return;
        }
        // The name entry's onInitImpl copies this value into m_usPrevEventIdx, by which it tells
        // founding from searching. The search guide leaves the store untouched.
        if (m_bCreation) {
            m_rValueStore.setInt(kKeyPrevEvent1, ToInt(kTableBack));
        }
        setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
    }

    const bool m_bCreation;
};

// ---- kPageTeamNameEntry
// ------------------------------------------------------------------------------------------------------------

constexpr int kCreationBack = 34;
// Ids of the keyboard's buttons as takeSelectedId returns them; IsCharacterKey counts both ends of
// the range 1 to 60 as characters.
constexpr int kFirstCharacterKey = 1;
constexpr int kLastCharacterKey = 60;
constexpr int kOkKey = 100;
constexpr int kDeleteKey = 102;
constexpr int kClearKey = 103;
constexpr int kFirstTab = 104;
constexpr int kLastTab = 107;
// Head of every button state list, written as id:state pairs. The parts appended to it bring their
// own leading comma, so this one must come first and must not end with a comma.
constexpr const char* kBasePart = "0:0,1:0";

// The key is tested before it is read, so a visit without it counts as no campaign, as does a
// value other than 1.
bool IsCampaign(CPageValueStore& store) {
    return store.exists(kKeyTeamCampaign) && store.getInt(kKeyTeamCampaign) == 1;
}

bool IsJapanese() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

bool IsCharacterKey(int id) {
    return kFirstCharacterKey <= id && id <= kLastCharacterKey;
}

}  // namespace

void CC121_3_3::onInitImpl() {
    if (IsCampaign(m_rValueStore)) {
        setBackground(5);
    } else {
        setBackground(1);
        if (m_rValueStore.exists(kKeyPrevEvent1)) {
            // Must be settled here, before onWaitImpl, which derives the header title and the
            // use_serch_change flag from m_usPrevEventIdx. In a campaign the stored event is not
            // looked at.
            m_usPrevEventIdx = m_rValueStore.getInt(kKeyPrevEvent1);
        }
    }
    static constexpr std::pair<const char*, int> kTexts[] = {
        {"text_end", 40001},       {"text_del_btn00", 43005}, {"text_del_btn01", 28052}, {"text_cha_btn00", 21022},
        {"text_cha_btn01", 21023}, {"text_cha_btn02", 21024}, {"text_cha_btn03", 21025},
    };
    for (const auto& [key, message] : kTexts) {
        setPageText(key, teamMessage(message));
    }
    // A page that is opened again starts without a pending check. The open here is paired with the
    // close in onTermImpl.
    m_niPhase = kIdle;
    m_check.open(IsJapanese());
}

bool CC121_3_3::onWaitImpl() {
    // The same test decides in sendRequest whether the name is checked for founding or searched
    // for. Change both together, or the title and the request no longer agree.
    const bool creation = m_usPrevEventIdx == EventIdxInit || m_usPrevEventIdx == kCreationBack;
    keyboard().setInt("use_serch_change", creation ? 0 : 1);
    // The title is changed only while the header is idle; 31 goes with founding, 32 with
    // searching.
    if (m_pHeader != nullptr && m_pHeader->isIdle()) {
        m_pHeader->setTitle(creation ? 31 : 32);
    }
    // State 3 marks the chosen tab and 4 the tabs that can be chosen. Outside the Japanese locale
    // only 106 and 107 take part, and 104 and 105 get state 2 from foreignTabs below.
    m_sTabPart = IsJapanese() ? ",104:3,105:4,106:4,107:4" : ",106:3,107:4";
    const std::string name = m_rValueStore.exists(kKeyTeamName) ? m_rValueStore.getStr(kKeyTeamName) : "";
    const char* foreignTabs = IsJapanese() ? "" : ",104:2,105:2";
    if (!name.empty()) {
        setInputName(keyboard(), joinNameCharacters(name));
        m_sLastStates = std::string(kBasePart) + ",100:0" + foreignTabs + m_sTabPart;
        // Has to match the 100:0 just written: onCtrlImpl compares this flag with the typed name
        // and writes new states only when the two disagree.
        m_bOkWithdrawn = false;
    } else {
        m_sLastStates = std::string(kBasePart) + ",100:1" + foreignTabs + m_sTabPart;
        keyboard().setInt("input_clear00", 1);
        m_bOkWithdrawn = true;
    }
    keyboard().setBtnStatesText(m_sLastStates);
    return true;
}

// Offers or withdraws OK while keeping the tab, since m_sTabPart is appended again each time. In
// the Japanese locale with the second tab chosen and a name typed, the list reads
// "0:0,1:0,100:0,104:4,105:3,106:4,107:4".
void CC121_3_3::writeStates(bool okOffered) {
    m_sLastStates = std::string(kBasePart) + (okOffered ? ",100:0" : ",100:1") + m_sTabPart;
    keyboard().setBtnStates(m_sLastStates);
    m_bOkWithdrawn = !okOffered;
}

// Handles a key as it is pressed: tones for characters and deleting, the tab kept for later state
// lists, and the start of the word check on OK. The check's result is picked up in onCtrlImpl.
void CC121_3_3::onPressImpl() {
    const int id = keyboard().takeSelectedId();
    if (IsCharacterKey(id)) {
        playTerminalSe(kToneKey);
    } else if (id == kDeleteKey || id == kClearKey) {
        playTerminalSe(kToneBack);
    } else if (kFirstTab <= id && id <= kLastTab) {
        playTerminalSe(kToneDecide);
        if (IsJapanese()) {
            static constexpr const char* kTabParts[] = {",104:3,105:4,106:4,107:4", ",104:4,105:3,106:4,107:4",
                                                        ",104:4,105:4,106:3,107:4", ",104:4,105:4,106:4,107:3"};
            // The table is indexed from key 104, so key 105 takes the second entry. The choice is
            // only remembered here; it goes out with the next writeStates.
            m_sTabPart = kTabParts[id - kFirstTab];
        } else if (id == 106) {
            m_sTabPart = ",106:3,107:4";
        } else if (id == 107) {
            m_sTabPart = ",106:4,107:3";
        }
    } else if (id == kOkKey) {
        const std::string name = readTypedName(keyboard());
        // OK on an empty name starts no check and leaves the countdown running.
        if (name.empty()) {
            m_niPhase = kIdle;
            return;
        }
        // From here until the verdict the name must not change and the page must not time out, so
        // the countdown and both groups of buttons are stopped before the check starts. The
        // refusal branch in onCtrlImpl undoes all three.
        stopCountdown();
        keyboard().disableEvent();
        m_entryButtons.disableEvent();
        m_sCheckedName = name;
        m_check.start(name);
        m_niPhase = kChecking;
    }
}

void CC121_3_3::onReleaseImpl() {
    // Typing again drops the name that was kept for the way back.
    if (IsCharacterKey(keyboard().takeSelectedId()) && m_rValueStore.exists(kKeyTeamName)) {
        m_rValueStore.takeStr(kKeyTeamName);
    }
}

void CC121_3_3::onTermImpl() {
    m_check.close();
}

// Keeps the typed text for the next time the entry opens, where onWaitImpl fills it in. An empty
// text is stored too, and onWaitImpl treats it like a missing key.
int CC121_3_3::onPrev() {
    m_rValueStore.setStr(kKeyTeamName, readTypedName(keyboard()));
    return 1;
}

// Ending the visit drops the kept name, so it cannot turn up in a later name entry.
int CC121_3_3::onFinish() {
    CPageBase::onFinish();
    m_rValueStore.erase(kKeyTeamName);
    return 1;
}

// Keeps the OK button in step with the typed name, then moves the check on by at most one phase a
// call: checking, accepted, sending, idle. The countdown is looked at only outside these phases,
// because each of them returns first.
int CC121_3_3::onCtrlImpl(int reason) {
    const std::string name = readTypedName(keyboard());
    if (!name.empty() && m_bOkWithdrawn) {
        writeStates(true);
    } else if (name.empty() && !m_bOkWithdrawn) {
        writeStates(false);
    }
    switch (m_niPhase) {
    case kChecking: {
        bool accepted = false;
        // As long as poll returns false there is no verdict, and accepted must not be read.
        if (!m_check.poll(accepted)) {
            return kCtrlNothing;
        }
        if (accepted) {
            m_niPhase = kAccepted;
            return kCtrlNothing;
        }
        // A refused name is cleared from the keyboard and the entry becomes usable again. The
        // countdown has to be started anew, as onPressImpl stopped it for the check.
        playTerminalSe(kToneRefused);
        keyboard().setInt("get_ng_word", 1);
        keyboard().setInt("input_clear00", 1);
        keyboard().enableEvent();
        m_entryButtons.enableEvent();
        m_niPhase = kIdle;
        startCountdown();
        return kCtrlNothing;
    }
    // The tone and the cleared refusal mark come one call ahead of the request, which waits for
    // the next phase.
    case kAccepted:
        playTerminalSe(kToneDecide);
        keyboard().setInt("get_ng_word", 0);
        m_niPhase = kSending;
        return kCtrlNothing;
    case kSending:
        // Leaving the phase before sending keeps a further call from sending the request twice.
        m_niPhase = kIdle;
        // The keyboard takes no input while the name is judged: the name stored is the one judged.
        m_rValueStore.setStr(kKeyTeamName, m_sCheckedName);
        sendRequest();
        return kCtrlNothing;
    default:
        break;
    }
    if (reason == kReasonCountdown) {
        return pressFinish();
    }
    return kCtrlNothing;
}

// Sends the stored name by one of three ways: a campaign application, the check before founding,
// or a search. The name must already be in the store, and the campaign is tested first, so it wins
// over the previous event.
void CC121_3_3::sendRequest() {
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    const std::string name = m_rValueStore.getStr(kKeyTeamName);
    if (IsCampaign(m_rValueStore)) {
        holders.m_preApplyTeamCampaign.send(&pb::Rpc::pre_apply_team_campaign,
                                            [&](pb::PreApplyTeamCampaignRequest& request) {
                                                makePreApplyTeamCampaignRequest(request, currentUserId(), name);
                                            });
        // The campaign's rules take the request in their own numbering.
        setTransEventIdx(kPreApplyTeamCampaignSent);
        return;
    }
    if (m_usPrevEventIdx == EventIdxInit || m_usPrevEventIdx == kCreationBack) {
        holders.m_checkTeamName.send(&pb::Rpc::check_team_name, [&](pb::CheckTeamNameRequest& request) {
            makeCheckTeamNameRequest(request, name);
        });
        setTransEventIdx_no_boost(TERMINAL_EVENT_T120Wait_f);
        return;
    }
    holders.m_searchTeam.send(&pb::Rpc::search_team,
                              [&](pb::SearchTeamRequest& request) { makeSearchTeamRequest(request, name, ""); });
    setTransEventIdx_no_boost(TERMINAL_EVENT_T122Wait_f);
    // The name is stored a second time under its own key, which stays when onFinish erases
    // kKeyTeamName.
    setSearchContext(0);
    m_rValueStore.setStr(kKeySearchedName, name);
}

namespace {

/// kPageTeamNameUsed (the name is in use) and kPageTeamNameTaken (the name was taken meanwhile): windows over the name
/// entry.
class CTeamNameWindow final : public CTeamPage {
public:
    // The factory table passes false for CC121_3_4 (in use) and true for CC121_3_7 (taken
    // meanwhile).
    CTeamNameWindow(const PageClassRow& row, CLocalShared& shared, bool taken)
        : CTeamPage(row, shared), m_bTaken(taken) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);

    void onInitImpl() override {
        setBackground(1);
        if (!m_bTaken) {
            setPageText("but_text00", teamMessage(kOkText));
        }
    }

    bool onWaitImpl() override {
        // Read at this point rather than in onInitImpl; without a stored name the text is set
        // empty.
        if (m_bTaken) {
            setPageText("team_name00", m_rValueStore.exists(kKeyTeamName) ? m_rValueStore.getStr(kKeyTeamName) : "");
        }
        startCountdown();
        return true;
    }

    int onCtrlImpl(int reason) override {
        // Once a press has set a transition the name is left alone, because the way back from the
        // taken window still relies on it.
        if (reason == kReasonCountdown && !isSetItTransEventIdx()) {
            m_rValueStore.erase(kKeyTeamName);
        }
        return endWindowAtCountdown(reason);
    }

    void onPressImpl() override {
        if (takeWindowPress(m_window) != 1) {
            return;
        }
        // Here the name stays in the store, so a name entry that opens next shows it again to be
        // changed.
        if (m_bTaken) {
            setTransEventIdx_no_boost(kTableReturn);
            return;
        }
        // The name is in use: the entry starts empty.
        setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        m_rValueStore.erase(kKeyTeamName);
    }

    const bool m_bTaken;
};

/// kPageTeamFoundConfirm: found the team under this name?
class CC121_3_5 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        setBackground(1);
        setPageText("text_team_title00_01", teamMessage(80624));
        if (m_rValueStore.exists(kKeyTeamName)) {
            setPageText("text_sticker00_00", m_rValueStore.getStr(kKeyTeamName));
        }
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    // The tone sounds for any press, before the id is known. Button 1 founds the team under the
    // stored name, button 2 goes back by the table's cancel row, and other ids do nothing more.
    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        const int id = m_buttons.takeSelectedId();
        if (id == 1) {
            m_rShared.m_rHolders.m_createTeam.send(&pb::Rpc::create_team, [&](pb::CreateTeamRequest& request) {
                makeCreateTeamRequest(request, currentUserId(), m_rValueStore.getStr(kKeyTeamName));
            });
            setTransEventIdx_no_boost(TERMINAL_EVENT_T121Wait_f);
        } else if (id == 2) {
            setTransEventIdx_no_boost(kTableCancel);
        }
    }
};

/// kPageTeamFounded: the new team's data card.
class CC121_3_6 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(1);
        // The team exists only on the server: the card is made from what the terminal knows of it.
        const Mode::PlaceInfo& place = Mode::GameInfo::GetInstance().GetPlaceInfo();
        TeamDataDisp card;
        card.shopName = place.shopName.c_str();
        card.regionId = getShopRegionId();
        card.createdAt = 0;
        // A player without cars gets an empty leader name: reading element 0 of an empty repeated
        // field is not allowed in protobuf.
        card.leader = player().cars_size() > 0 ? player().cars(0).name() : std::string();
        card.leaderRegionId = getShopRegionId();
        // A team just founded has its founder as the only member, while the car count takes in all
        // of the player's cars.
        card.members = 1;
        card.memberCars = player().cars_size();
        setTeamDataTexts(m_rShared.m_pageTexts, m_rValueStore.getStr(kKeyTeamName), card, 0);
    }

    bool onWaitImpl() override {
        m_window.setInt("flg_leader", 1);
        return true;
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        if (takeWindowPress(m_window) == 1) {
            setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        }
    }
};

}  // namespace

// ---- kPageTeamFoundEnd
// ------------------------------------------------------------------------------------------------------------

std::string CC121_3_9::stickerName() {
    // The stored name marks a visit that has just founded a team; without it the sticker carries
    // the name of the team at login. Once onPressImpl has taken the key, this function answers
    // with the login team.
    if (m_rValueStore.exists(kKeyTeamName)) {
        return m_rValueStore.getStr(kKeyTeamName);
    }
    return loginTeam().name();
}

// Puts the animation step, the car type and the picture back to their start, so nothing from an
// earlier showing is left when the window is prepared again.
void CC121_3_9::onInitImpl() {
    m_sticker.step = StickerSteps::kCarSticker;
    m_niCarType = 0;
    m_picture.reset();
    setBackground(1);
    setPageText("but_text00", teamMessage(kOkText));
    m_stickerFont[0] = playerStickerFont();
}

bool CC121_3_9::onWaitImpl() {
    // Without a car there is no picture; the sticker is put on all the same.
    if (!prepareStickerWindow()) {
        return false;
    }
    // Reads m_picture, so it has to come after prepareStickerWindow has succeeded.
    m_niCarType = m_picture.isVan() ? 1 : 0;
    // Also without a car: the window then reads as the sticker's, not as the joined notice's.
    m_window.setInt("msg_select00", 1);
    return true;
}

// With the name erased, a later sticker window is not mistaken for a founding.
void CC121_3_9::onCountdownEnd() {
    m_rValueStore.erase(kKeyTeamName);
}

// Moves the animation on by one step. The font comes from the shown car and falls back to 0 when
// there is none; the name is looked up anew each time.
void CC121_3_9::stepSticker() {
    const pb::Car* car = shownCar();
    const int font = car != nullptr ? knownStickerFont(car->team_sticker_font()) : 0;
    const std::string name = stickerName();
    stepStickerAnimation(m_window, m_picture, m_sticker, {true, 0, name, font}, name);
}

void CC121_3_9::onPressImpl() {
    if (takeWindowPress(m_window) != 1) {
        return;
    }
    // Must be read before the key is taken below, as its presence alone tells a founding from a
    // visit out of the notices. The first leaves by kTableFinish, the second by the OK event.
    const bool founding = m_rValueStore.exists(kKeyTeamName);
    Sys::Printf(kLogInfoT, "CC121_3_9 OK, %s\n", founding ? "founded" : "from the notices");
    setTransEventIdx_no_boost(founding ? kTableFinish : TERMINAL_EVENT_Ok);
    if (founding) {
        m_rValueStore.takeStr(kKeyTeamName);
    }
}

// ---- The factory
// -----------------------------------------------------------------------------------------------------

namespace {

// Ties page class names to their makers. The guide and the name window each stand here twice, told
// apart by the bool handed to their constructor; swapping it would swap the two pages' behaviour.
constexpr PageMaker kFoundingPages[] = {
    {"CC121_3_1", &MakePage<CTeamGuide, true>},
    {"CC121_3_3", &MakePage<CC121_3_3>},
    {"CC121_3_4", &MakePage<CTeamNameWindow, false>},
    {"CC121_3_5", &MakePage<CC121_3_5>},
    {"CC121_3_6", &MakePage<CC121_3_6>},
    {"CC121_3_7", &MakePage<CTeamNameWindow, true>},
    {"CC121_3_9", &MakePage<CC121_3_9>},
    {"CC121_4_0", &MakePage<CTeamGuide, false>},
};

}  // namespace

// The span only points at the table, which is constant with static storage and so outlives every
// caller.
std::span<const PageMaker> TeamFoundingPageMakers() {
    return kFoundingPages;
}

}  // namespace tlayout
