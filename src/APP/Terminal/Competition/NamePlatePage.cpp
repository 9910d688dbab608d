// kPageCompetitionNamePlate, the car's name plates.
#include <algorithm>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Competition/CompetitionPages.h"
#include "APP/Terminal/Competition/CompetitionTexts.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "common/Text.h"

namespace tlayout {
namespace {
// A plate's bit in the owned mask is its id less one, and each group takes six bits in turn: group
// 1 holds bits 6 to 11, which are plates 7 to 12.
constexpr int kPlatesPerGroup = 6;
constexpr int kGroupsWhenUnknown = 4;
// Four groups of six plates fill the low 24 bits; higher bits of the owned mask are dropped before
// it is used.
constexpr std::uint32_t kPlateBits = (1u << 24) - 1;
constexpr std::uint32_t kNoIndex = 0xffffffffu;  ///< The resource's answer for a picture it does not have.
constexpr int kOtherPage = 99;                   ///< "get_cur_pos" while the chosen plate lies on another page.
constexpr int kStandardPlateName = 55008;

// The plate page's own captions: the dress-up's head, tab and part texts read wrongly over plates.
constexpr int kHeadText = 56008;
constexpr int kPageText = 56009;
constexpr int kOnTheCarText = 56010;
constexpr int kCurrentPlateText = 56011;

// Written in onWaitImpl, each time the page is set up.
constexpr CompetitionText kLabels[] = {
    {"text_head00", kHeadText},
    {"text_page_num03", kPageText},
    {"text_def00", kOnTheCarText},
    {"text_def01", kCurrentPlateText},
    {"text_def04", kStandardPlateName},
    {"text_def00_00", kStandardPlateName},
    {"text_def00_01", 50049},
    {"text_def00_02", 50049},
    {"text_def01_00", 50049},
    {"text_def01_01", kOnTheCarText},
    {"text_def01_02", kCurrentPlateText},
};

GhostCompetitionTargetResourceInterface* Resource() {
    return GhostCompetitionTargetMgr::GetResource();
}

}  // namespace

CC110_3::CC110_3(const PageClassRow& row, CLocalShared& shared) : CCompetitionPage(row, shared) {
    readGroupMax();
}

// The record of plate 1 carries the number of groups. Until it can be read, the list gets four
// entries of -1 while the maximum stays 0, so onInitImpl finds no earned group and the page opens
// without plates. The list is sized here because onInitImpl indexes it up to the maximum.
void CC110_3::readGroupMax() {
    // The plate information may come after the page: it is read again at each entry until it is there.
    if (GhostCompetitionTargetResourceInterface* resource = Resource(); resource != nullptr) {
        if (const NamePlateDispInfo* first = resource->GetNamePlateDispInfo(1); first != nullptr) {
            m_niNamePlateGroupMax = first->GroupMaxNum;
            Sys::Printf(Sys::kLogInfoT, "CC110_3::%s Get NamePlateGroupMax:%d\n", "CC110_3", m_niNamePlateGroupMax);
        }
    }
    m_pniGroup.assign(static_cast<std::size_t>(m_niNamePlateGroupMax > 0 ? m_niNamePlateGroupMax : kGroupsWhenUnknown),
                      -1);
}

// Gives back the plate and convention textures held under the awards load kind, the kind that
// onInitImpl loads with.
CC110_3::~CC110_3() {
    if (GhostCompetitionTargetResourceInterface* resource = Resource(); resource != nullptr) {
        resource->UnloadNamePlateTexture(kCompetitionLoadAwards);
        resource->UnloadConventionTexture(kCompetitionLoadAwards);
    }
}

// The reference points into the LoadCar answer itself, not a copy. What save() writes through it
// is therefore what the update request is then built from.
pb::CarSetting& CC110_3::carSetting() {
    RPCCtrlRes<pb::LoadCarResponse>& loaded = m_rShared.m_rHolders.m_loadCar;
    if (loaded.call() == nullptr) {
        // No car was loaded: an empty answer stands for it.
        loaded.begin();
    }
    return *loaded.call()->GetResponse().mutable_setting();
}

// The page number indexes the packed list of earned groups, so it is not itself a group: with
// groups 0 and 2 earned, page 1 shows group 2.
int CC110_3::shownGroup() const {
    if (m_niPage < 0 || static_cast<std::size_t>(m_niPage) >= m_pniGroup.size()) {
        return -1;
    }
    return m_pniGroup[static_cast<std::size_t>(m_niPage)];
}

void CC110_3::onInitImpl() {
    readGroupMax();
    m_niPage = -1;
    m_aniSlot.fill(-1);
    // Bit n of the answer stands for group n having at least one page to show.
    const int groups = GetOwnNamePlateToEnableCompeID(
        static_cast<int>(m_rShared.m_rHolders.m_loadCar.response().owned_nameplates() & kPlateBits));
    int earned = 0;
    // Packs the earned groups to the front of the list. Bits 0 and 2 of four groups give {0, 2,
    // -1, -1}, two pages, and the page left on 1, the last earned. Clearing and filling can share
    // one loop because the write position never passes the group being looked at. With nothing
    // earned the page stays -1.
    for (int group = 0; group < m_niNamePlateGroupMax; ++group) {
        m_pniGroup[static_cast<std::size_t>(group)] = -1;
        if ((groups >> group & 1) != 0) {
            m_pniGroup[static_cast<std::size_t>(earned)] = group;
            m_niPage = earned;
            ++earned;
        }
    }
    m_niPageNum = earned;
    m_niSelGroup = 0;
    m_niSelSlot = -1;
    m_niSelColor = 0;
    // The plate now on the car is kept apart from the choice, so that it can be previewed again,
    // or written back unchanged, after the player has tried others.
    const pb::CarSetting& setting = carSetting();
    m_niCarPlate = static_cast<int>(setting.nameplate());
    m_niCarPlateColor = static_cast<int>(setting.nameplate_color());
    // Starts the loads that onWaitImpl waits for; conventions count from 1, groups from 0.
    if (GhostCompetitionTargetResourceInterface* resource = Resource(); resource != nullptr) {
        for (int convention = 1; convention <= kGroupsWhenUnknown; ++convention) {
            resource->LoadConventionResource(kCompetitionLoadAwards, convention);
        }
    }
    m_niNormalTextureId = 0;
    m_niLastBtn = -1;
}

// Fills the buttons from the left with the owned plates of one group, without gaps: bits 7 and 9
// of group 1 give {7, 9, -1, -1, -1, -1}. A group has six bits at most, so the slots cannot
// overflow. A negative group leaves all buttons empty.
void CC110_3::setNameplateList(int group) {
    m_aniSlot.fill(-1);
    if (group < 0) {
        return;
    }
    const std::uint32_t plates = m_rShared.m_rHolders.m_loadCar.response().owned_nameplates() & kPlateBits;
    std::size_t slot = 0;
    for (int bit = kPlatesPerGroup * group; bit < kPlatesPerGroup * (group + 1) && bit < 24; ++bit) {
        if ((plates >> bit & 1) != 0) {
            m_aniSlot[slot++] = bit;
        }
    }
}

// Turns the chosen button into a plate id through m_aniSlot, an empty button giving 0. The slots
// follow the page shown, while the choice may belong to another group; the id is right only when
// the slots were last filled for m_niSelGroup, which save() does first.
int CC110_3::chosenPlate() const {
    return m_niSelSlot >= 0 ? m_aniSlot[static_cast<std::size_t>(m_niSelSlot)] + 1 : 0;
}

// Gives 0 without a resource, a plate or its record, so callers then show no swatches and accept
// no colour.
int CC110_3::colourCount(int plate) const {
    GhostCompetitionTargetResourceInterface* resource = Resource();
    const NamePlateDispInfo* info = resource != nullptr && plate > 0 ? resource->GetNamePlateDispInfo(plate) : nullptr;
    return info != nullptr ? info->ColorNum : 0;
}

// Refills the slots for the page shown, puts each plate's small picture on its button and answers
// the states as "id:state:index" entries. The first button with the chosen plate on its own page
// reads "1002:3:0".
std::string CC110_3::setNamePlateBtn() {
    const int shown = shownGroup();
    setNameplateList(shown);
    GhostCompetitionTargetResourceInterface* resource = Resource();
    std::string states;
    for (int button = 0; button < kPlateButtons; ++button) {
        const int slot = m_aniSlot[static_cast<std::size_t>(button)];
        if (resource != nullptr && slot != -1) {
            // The buttons show each plate in its first colour; only the preview uses the colour
            // chosen.
            const std::uint32_t texture = resource->GetNamePlateTextureIndex(kNamePlateSmall, slot + 1, 0);
            if (texture != kNoIndex) {
                setLayoutTexture(m_selector.getMovie(),
                                 common::FormatMessageText("cmn_dressp_s_nameplate00_%02d_00.tga", {button}), texture);
            }
        }
        // 2 marks an empty button, 0 a plate not chosen, and 3 the chosen one. The same button
        // position on another group's page gets 4, so a choice is not shown on a plate that merely
        // shares its place.
        int state = 0;
        if (slot == -1) {
            state = 2;
        } else if (button == m_niSelSlot) {
            state = m_niSelGroup == shown ? 3 : 4;
        }
        states +=
            common::FormatMessageText(button == 0 ? "%d:%d:%d" : ",%d:%d:%d", {kFirstPlate + button, state, button});
    }
    return states;
}

// State 2 marks an end that cannot be passed: the first of three pages gives "1:2,2:0". With no
// pages both tabs get 2, since page -1 is not below -1.
std::string CC110_3::setTabBtn() const {
    return common::FormatMessageText("1:%d,2:%d", {m_niPage <= 0 ? 2 : 0, m_niPage < m_niPageNum - 1 ? 0 : 2});
}

// Answers the swatch states and sets the movie's "get_cur_pos" to go with them. Mode 1 is for the
// standard plate, mode 2 for the chosen plate, and another mode decides by the page shown, as
// paging needs. The result can be empty, when there is nothing to change.
std::string CC110_3::setNamePlateColor(int mode, bool firstColour) {
    CTLayoutBasic& selector = m_selector;
    const auto standard = [&] {
        selector.setInt("get_cur_pos", -1);
        return std::string("50:3");
    };
    // The movie gets the index of the last colour, so a plate with three colours gives 2 and one
    // without a record gives -1, as for the standard plate.
    const auto colours = [&] {
        const int plate = chosenPlate();
        const int count = colourCount(plate);
        selector.setInt("get_cur_pos", count - 1);
        if (GhostCompetitionTargetResourceInterface* resource = Resource(); resource != nullptr) {
            for (int colour = 0; colour < count; ++colour) {
                const std::uint32_t texture = resource->GetNamePlateTextureIndex(kNamePlateSwatch, plate, colour);
                if (texture != kNoIndex) {
                    setLayoutTexture(selector.getMovie(),
                                     common::FormatMessageText("c110_03_color_pattern00_00_%02d.tga", {colour}),
                                     texture);
                }
            }
        }
        // firstColour marks the first swatch whatever m_niSelColor holds. All six swatches get a
        // state, even beyond the plate's colours; colour 2 gives "50:4,51:4,52:3,53:4,54:4,55:4,".
        // The comma at the end is relied on by onWaitImpl, which appends the tab states directly.
        const int chosen = kFirstColour + (firstColour ? 0 : m_niSelColor);
        std::string states;
        for (int id = kFirstColour; id < kFirstColour + kPlateButtons; ++id) {
            states += common::FormatMessageText("%d:%d,", {id, id == chosen ? 3 : 4});
        }
        Sys::Printf(Sys::kLogInfoT, "CC110_3 colours %s\n", states.c_str());
        return states;
    };
    switch (mode) {
    case 1:
        return standard();
    case 2:
        return m_niSelSlot != -1 ? colours() : std::string();
    default:
        if (m_niSelGroup == shownGroup()) {
            return m_niSelSlot != -1 ? colours() : standard();
        }
        // A plate is chosen but its page is not shown: its swatches must not appear beside another
        // group's plates.
        if (m_niSelSlot != -1) {
            selector.setInt("get_cur_pos", kOtherPage);
            return {};
        }
        return standard();
    }
}

// Kind 1 previews the car's plate, kind 2 the chosen one, and another kind the standard plate.
// Kind 1 on a car without a plate falls back to the standard texture too, while kind 2 without a
// choice leaves the picture as it is.
void CC110_3::setPreviewPlate(int kind) {
    GhostCompetitionTargetResourceInterface* resource = Resource();
    if (resource == nullptr) {
        return;
    }
    std::uint32_t texture = m_niNormalTextureId;
    if (kind == 1 && m_niCarPlate != 0) {
        texture = resource->GetNamePlateTextureIndex(kNamePlateSmall, m_niCarPlate, m_niCarPlateColor);
    } else if (kind == 2) {
        if (m_niSelSlot == -1) {
            return;
        }
        texture = resource->GetNamePlateTextureIndex(kNamePlateSmall, chosenPlate(), m_niSelColor);
    }
    // A picture that the resource lacks leaves the former preview in place.
    if (texture != kNoIndex) {
        setLayoutTexture(m_selector.getMovie(), "digital_spbase_00d.tga", texture);
    }
}

// Writes nothing for plate 0, as the standard plate has no record; callers set the standard name
// themselves in that case.
void CC110_3::setPlateNameText(bool current) {
    GhostCompetitionTargetResourceInterface* resource = Resource();
    const int plate = current ? m_niCarPlate : chosenPlate();
    if (resource == nullptr || plate <= 0) {
        return;
    }
    if (const NamePlateDispInfo* info = resource->GetNamePlateDispInfo(plate); info != nullptr) {
        setPageText("text_parts_name00", info->nameText != nullptr ? info->nameText : "");
    }
}

void CC110_3::setTabText() {
    GhostCompetitionTargetResourceInterface* resource = Resource();
    const int group = shownGroup();
    if (resource == nullptr || group < 0) {
        return;
    }
    // Convention ids count from 1, groups from 0.
    const ConventionDispInfo* convention = resource->GetConventionDispInfo(group + 1);
    if (convention == nullptr) {
        return;
    }
    if (Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP) {
        setPageText("text_tab00", convention->nameText != nullptr ? convention->nameText : "");
        return;
    }
    // Elsewhere a page is named by its plates' series.
    setPageText("text_tab00", getGroupNameText(group + 1));
}

// Takes the series name from the first plate record found in the group; the record of plate 1 also
// bounds the search. The answer for no match is a space, not an empty text.
std::string CC110_3::getGroupNameText(int groupId) const {
    GhostCompetitionTargetResourceInterface* resource = Resource();
    const NamePlateDispInfo* first = resource != nullptr ? resource->GetNamePlateDispInfo(1) : nullptr;
    for (int plate = 1; first != nullptr && plate < first->PatternMaxNum; ++plate) {
        const NamePlateDispInfo* info = resource->GetNamePlateDispInfo(plate);
        if (info != nullptr && info->GroupID == groupId) {
            return info->groupText != nullptr ? info->groupText : " ";
        }
    }
    return " ";
}

// Pages count from 0 inside and from 1 on screen, so page -1, with nothing earned, reads as a
// full-width 0.
void CC110_3::setPageNumber() {
    setPageText("text_page_num00", intToFullWidth(m_niPage + 1));
}

void CC110_3::showStates(const std::string& states) {
    m_sBtnStates = states;
    m_selector.setBtnStates(states);
}

bool CC110_3::onWaitImpl() {
    // Nothing may be written yet: the plate pictures set below come from the resource that is
    // still loading.
    if (GhostCompetitionTargetResourceInterface* resource = Resource(); resource != nullptr && resource->IsLoading()) {
        return false;
    }
    CTLayoutBasic& selector = m_selector;
    setPageText("text_parts_name00", "");
    setPageText("text_tab00", "");
    setPageNumber();
    setPageText("text_page_num01", "\uff0f\u3000" + intToFullWidth(m_niPageNum));
    for (const CompetitionText& label : kLabels) {
        setPageText(label.key, competitionMessage(label.message));
    }
    fillPlateOwner(selector, true);
    // The standard plate has no picture in the resource, so its texture is taken from the movie
    // itself. This must come before the first setPreviewPlate, which replaces the texture of that
    // same image.
    const int image = GetMovieImageIndex(selector.getMovie().GetDocument(), "digital_spbase_00d.tga");
    const auto textures = selector.getMovie().GetTextureTable();
    if (image >= 0 && static_cast<std::size_t>(image) < textures.size()) {
        m_niNormalTextureId = textures[static_cast<std::size_t>(image)];
    }
    Sys::Printf(Sys::kLogInfoT, "CC110_3 standard plate texture %u\n", m_niNormalTextureId);
    std::string states;
    // Opens on the car's own plate: the page moves to the plate's group if that was earned and
    // otherwise stays on the last earned one. The slots must be filled for that page before the
    // plate is searched in them. Slots hold bits, hence the plate id less one; a plate not found
    // there selects the first button.
    if (m_niCarPlate != 0 && shownGroup() >= 0) {
        const int group = GetNamePlateNumToCompeID(m_niCarPlate);
        for (int index = 0; index < m_niPageNum; ++index) {
            if (m_pniGroup[static_cast<std::size_t>(index)] == group) {
                m_niPage = index;
            }
        }
        setPageNumber();
        m_niSelGroup = shownGroup();
        setNameplateList(m_niSelGroup);
        const auto* found = std::find(m_aniSlot.begin(), m_aniSlot.end(), m_niCarPlate - 1);
        m_niSelSlot = found != m_aniSlot.end() ? static_cast<int>(found - m_aniSlot.begin()) : 0;
        m_niSelColor = m_niCarPlateColor;
        states = setNamePlateBtn() + "," + setNamePlateColor(2, false);
        setPreviewPlate(2);
        setPlateNameText(false);
    } else {
        setPreviewPlate(0);
        // With no plate to mark, the standard button gets 3 and the current-plate button 4. This
        // text too must end in a comma for the tabs appended below.
        states = setNamePlateColor(1, false) + "," + setNamePlateBtn() + ",1000:3,1001:4,";
        // A car on a plate that it shows no page of keeps that plate until the player chooses.
        m_niLastBtn = m_niCarPlate == 0 ? kStandard : -1;
        setPageText("text_parts_name00", competitionMessage(kStandardPlateName));
    }
    m_sBtnStates = states + setTabBtn();
    Sys::Printf(Sys::kLogInfoT, "CC110_3 btn_states %s\n", m_sBtnStates.c_str());
    m_selector.setBtnStatesText(m_sBtnStates);
    setTabText();
    return true;
}

// When the countdown is over, the page is finished through the common button as though the player
// had pressed it; without that button there is nothing to press.
int CC110_3::onCtrlImpl(int reason) {
    if (m_pComButton == nullptr) {
        return kCtrlNothing;
    }
    return pressAtCountdown(reason, *m_pComButton, {BtnIDFinish, BtnIDFinish});
}

void CC110_3::onPressImpl() {
    const int button = m_selector.takeSelectedId();
    if (button == kDecide) {
        save();
        return;
    }
    // Paging keeps the choice made on another page: only the slots, tabs and swatches follow the
    // page. The page is clamped at both ends, so a press on the first or last page stays there.
    if (button == kPrevPage || button == kNextPage) {
        playTerminalSe(kTonePaging);
        if (m_niPageNum < 1) {
            return;
        }
        m_niPage = button == kPrevPage ? std::max(m_niPage - 1, 0) : std::min(m_niPage + 1, m_niPageNum - 1);
        setPageNumber();
        showStates(setNamePlateBtn() + "," + setTabBtn() + "," + setNamePlateColor(0, false));
        setTabText();
        return;
    }
    // Both buttons drop the choice of a plate and its colour. They differ in the preview, the name
    // and what save() writes: no plate for the standard one, the car's own for the current one.
    if (button == kStandard || button == kCurrent) {
        playTerminalSe(kTonePaging);
        m_niSelGroup = 0;
        m_niSelSlot = -1;
        m_niSelColor = 0;
        if (button == kStandard) {
            setPageText("text_parts_name00", competitionMessage(kStandardPlateName));
            setPreviewPlate(0);
        } else {
            setPreviewPlate(1);
            // setPlateNameText is silent for plate 0, so a car without a plate gets the standard
            // name here.
            if (m_niCarPlate == 0) {
                setPageText("text_parts_name00", competitionMessage(kStandardPlateName));
            }
            setPlateNameText(true);
        }
        const char* chosen = button == kStandard ? ",1000:3,1001:4," : ",1001:3,1000:4,";
        showStates(setNamePlateBtn() + chosen + setNamePlateColor(1, true));
        m_niLastBtn = button;
        return;
    }
    // Ids 1002 to 1007 are buttons 0 to 5. The slots are filled again for the page shown before
    // the button is tested against them.
    if (button >= kFirstPlate && button < kFirstPlate + kPlateButtons) {
        const int group = shownGroup();
        setNameplateList(group);
        if (m_aniSlot[static_cast<std::size_t>(button - kFirstPlate)] == -1) {
            // An empty button holds no plate to choose.
            return;
        }
        playTerminalSe(kTonePaging);
        m_niSelSlot = button - kFirstPlate;
        // Another plate starts from its first colour, as the former index may lie beyond the
        // colours it has.
        m_niSelColor = 0;
        m_niSelGroup = group;
        setPreviewPlate(2);
        setPlateNameText(false);
        showStates("1000:4,1001:4," + setNamePlateBtn() + "," + setNamePlateColor(2, true));
        m_niLastBtn = button;
        return;
    }
    if (button >= kFirstColour && button < kFirstColour + kPlateButtons) {
        // Only the chosen plate's colours can be taken, and only while it is the page shown.
        if (m_niSelSlot == -1 || m_niSelGroup != shownGroup() || button - kFirstColour >= colourCount(chosenPlate())) {
            return;
        }
        playTerminalSe(kTonePaging);
        m_niSelColor = button - kFirstColour;
        setPreviewPlate(2);
        // Only the swatch states are sent: the plate buttons do not change with the colour.
        showStates(setNamePlateColor(2, false));
    }
    // Colours and other buttons choose no plate: decide saves the last plate chosen.
}

// Settles the plate by the last button that chose one, writes it into the loaded car's setting and
// sends the update. kCurrent and -1 both lie below kFirstPlate, so they pass both branches and
// write back the plate and colour that the car came with.
void CC110_3::save() {
    playTerminalSe(kToneDecide);
    pb::CarSetting& setting = carSetting();
    int plate = m_niCarPlate;
    int colour = m_niCarPlateColor;
    if (m_niLastBtn == kStandard) {
        plate = 0;
        colour = 0;
    } else if (m_niLastBtn >= kFirstPlate) {
        // The chosen plate, also after paging away from its competition.
        setNameplateList(m_niSelGroup);
        plate = chosenPlate();
        colour = m_niSelColor;
        Sys::Printf(Sys::kLogInfoT, "MessReqTypeUpdateCar : %d\n", plate);
    }
    // The setting has to be changed before the send, because the request is built from the same
    // LoadCar answer.
    setting.set_nameplate(static_cast<std::uint32_t>(plate));
    setting.set_nameplate_color(static_cast<std::uint32_t>(colour));
    m_rShared.m_rHolders.m_updateCar.send(&pb::Rpc::update_car, [&](pb::UpdateCarRequest& request) {
        makeUpdateCarRequest(request, m_rShared.m_rHolders.m_loadCar.response());
    });
    // Hands the visit over to the communication page, which waits for the answer.
    setTransEventIdx_no_boost(TERMINAL_EVENT_T562Wait_f);
    m_niLastBtn = kSaved;
}

// Leaves a mark in the value store the first time the page ends; a value already there is not
// overwritten.
void CC110_3::onTermImpl() {
    if (!m_rValueStore.exists(kKeyNamePlatePageLeft)) {
        m_rValueStore.setInt(kKeyNamePlatePageLeft, 1);
    }
}

}  // namespace tlayout
