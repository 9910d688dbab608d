// The two settings tabs of the data check. A choice goes at once into the loaded car, which the frame saves on the way
// out; the music volume is also heard at once. The buttons' states are written once a visit, when the tab prepares
// itself: the movie moves its own marks as the player chooses.
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmSettings.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/PlayerData/PlayerDataPages.h"

namespace tlayout {
namespace {

using Sys::kLogError;
using Sys::kLogErrorT;
using Sys::kLogInfoT;

// Button states.
constexpr int kChosen = 3;
// Goes on the buttons that could be pressed instead of the chosen one: with the manual gearbox
// set, button 1 gets this state and button 2 gets kChosen.
constexpr int kSelectable = 4;
constexpr int kHidden = 1;       ///< A music source button without a source.
constexpr int kUnavailable = 2;  ///< A meter button without a meter.

// Gives one "button:state" part, so button 3 in state 4 is "3:4". The callers put the commas
// between the parts themselves.
std::string Entry(int button, int state) {
    return std::to_string(button) + ":" + std::to_string(state);
}

// Adds a third part, the item behind the button: button 6, chosen, with item 2 gives "6:3:2".
// Meters and music sources need it because their buttons are numbered by place, not by item.
std::string Entry(int button, int state, int value) {
    return Entry(button, state) + ":" + std::to_string(value);
}

/// The items that a car may choose: item 0, which every car has, then those whose bit `owned` holds, in table order.
template <std::size_t Count>
std::vector<int> OwnedItems(std::uint32_t owned, const OwnableItem (&items)[Count]) {
    // Starting from item 0 means that the result is never empty, so the callers can count on at
    // least one entry. With `owned` 0 no bit matches and the result is just {0}.
    std::vector<int> chosen = {0};
    for (const OwnableItem& item : items) {
        if ((owned & static_cast<std::uint32_t>(item.bits)) != 0) {
            chosen.push_back(item.item);
        }
    }
    return chosen;
}

// Both steps ask for the present state first, so hiding a tab that is already hidden neither
// disables events twice nor starts a second out-animation.
void HideAndDisable(CTLayoutSelectEventInOut& widget) {
    if (widget.getMCEvent() != kEventsOff) {
        widget.disableEvent();
    }
    if (widget.isInEnd()) {
        widget.startOut();
    }
}

}  // namespace

// ---- Tab 7: race settings -------------------------------------------------------------------------------------

CC081_7::CC081_7(CLocalShared& shared, CTLayoutSelectEventInOut& layout)
    : CC081_Tab(shared, layout),
      m_rWidget(layout),
      m_transmission{{kAutomatic, 0}, {kManual, 1}},
      m_retire{{kRetireOff, 0}, {kRetireOn, 1}} {}

// The page may turn out to be missing: rewiteText() and InitRaceSettingInfo() both check the
// pointer before they use it.
void CC081_7::takeInterface(ConfirmCarInfo& confirm) {
    m_pIRaceSetting = confirm.GetRaceSettingInterface();
}

// Besides returning the text, this fills m_meters and writes the meter count to the movie, so it
// has to run before a press can choose a meter. Manual gearbox, retire off and no meter owned give
// "1:4,2:3,3:3,4:4,5:1,6:1,7:1,8:1,9:1".
std::string CC081_7::buttonStates(const pb::CarSetting& setting, std::uint32_t ownedMeters) {
    // The table is made anew at every visit: a meter of an earlier car or visit is no choice of this one.
    m_meters.clear();
    std::string states = Entry(kAutomatic, setting.transmission() ? kSelectable : kChosen) + "," +
                         Entry(kManual, setting.transmission() ? kChosen : kSelectable) + "," +
                         Entry(kRetireOff, setting.retire() ? kSelectable : kChosen) + "," +
                         Entry(kRetireOn, setting.retire() ? kChosen : kSelectable) + ",";
    const std::vector<int> meters = OwnedItems(ownedMeters, kOwnableMeters);
    const int count = static_cast<int>(meters.size());
    // A car with item 0 alone has nothing to choose between, so the movie is told 0 and not 1. The
    // values written are therefore 0 or at least 2.
    setValue("set_meter_num", count >= 2 ? count : 0);
    // This path leaves m_meters empty, so a press on buttons 5 to 9 would find no meter and change
    // nothing.
    if (count == 1) {
        for (int button = kFirstMeter; button <= kLastMeter; ++button) {
            states += (button > kFirstMeter ? "," : "") + Entry(button, kHidden);
        }
        return states;
    }
    for (int place = 0; place < count; ++place) {
        // Meters take the buttons from 5 up without gaps, so a button's number does not tell its
        // meter; m_meters keeps the link. If the items are {0, 2, 3} and meter 2 is set, the text
        // gets "5:4:0,6:3:2,7:4:3" and m_meters maps 6 to 2.
        const int button = kFirstMeter + place;
        const int kind = meters[place];
        states += (place > 0 ? "," : "") +
                  Entry(button, static_cast<std::uint32_t>(kind) == setting.meter() ? kChosen : kSelectable, kind);
        m_meters[button] = kind;
    }
    // The buttons left over carry no item and stay out of m_meters. With three meters these are
    // buttons 8 and 9.
    for (int button = kFirstMeter + count; button <= kLastMeter; ++button) {
        states += "," + Entry(button, kUnavailable);
    }
    return states;
}

// Before the car has been loaded, loadedCar() is an empty answer, and the states then come from
// the default values of its fields.
bool CC081_7::onWaitImpl() {
    widget().disableIn();
    const pb::LoadCarResponse& loaded = loadedCar();
    const pb::CarSetting& setting = loaded.setting();
    rewiteText();
    const std::string states = buttonStates(setting, loaded.owned_meters());
    widget().setBtnStates(states);
    InitRaceSettingInfo(setting.transmission(), setting.retire(), static_cast<int>(setting.meter()),
                        static_cast<int>(loaded.owned_meters()));
    return true;
}

// Stops at the first missing part, whose name is logged, so the font cache is cleaned only after
// all captions have been written.
void CC081_7::rewiteText() {
    if (!showSettingPage("rewiteText", m_pIRaceSetting, "m_pIRaceSetting", ConfirmCarInfo::kRaceSetting) ||
        !setCaptions("rewiteText", m_pIRaceSetting->GetRaceSettingItem(), "pRaceSettingItem")) {
        return;
    }
    m_rLayout.getMovie().CleanFontCache();
}

// Turns the two flags into the numbers 0 and 1 that the confirmation page takes. A press does not
// come through here: onPressImpl() writes to the held car.
void CC081_7::InitRaceSettingInfo(bool transmission, bool retire, int meter, int ownedMeters) {
    if (m_pIRaceSetting == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pIRaceSetting \n", "InitRaceSettingInfo");
        return;
    }
    m_pIRaceSetting->SetRaceSettingInfo(0, transmission ? 1 : 0, retire ? 1 : 0, meter, ownedMeters);
}

// Showing writes the texts before comeIn() starts the in-animation, and comeIn() is last because
// it also leaves no event pending. The button states are not written here.
void CC081_7::hide(bool hidden) {
    CC081_Tab::hide(hidden);
    if (hidden) {
        HideAndDisable(widget());
        return;
    }
    widget().enableEvent();
    rewiteText();
    comeIn();
}

// The three tables share no button, so the order of the lookups does not matter. Button 2 is found
// in m_transmission with value 1 and sets the transmission to true; button 3 is found in m_retire
// with value 0 and clears retire.
void CC081_7::onPressImpl() {
    int button = 0;
    pb::CarSetting* pressed = takeSettingPress(widget(), button);
    // Null means that no car has been loaded, so there is no setting to change.
    if (pressed == nullptr) {
        return;
    }
    pb::CarSetting& setting = *pressed;
    if (const auto choice = m_transmission.find(button); choice != m_transmission.end()) {
        setting.set_transmission(choice->second != 0);
    } else if (const auto retire = m_retire.find(button); retire != m_retire.end()) {
        setting.set_retire(retire->second != 0);
    } else if (const auto meter = m_meters.find(button); meter != m_meters.end()) {
        // m_meters lists just the meters that the last buttonStates() found for the car, so no
        // other meter can be set from here.
        setting.set_meter(static_cast<std::uint32_t>(meter->second));
    } else {
        // A button that stands for no meter of this car chooses nothing.
        Sys::Printf(kLogInfoT, "CC081_7::onPressImpl() button %d has no value\n", button);
    }
}

// ---- Tab 8: game settings -------------------------------------------------------------------------------------

CC081_8::CC081_8(CLocalShared& shared, CTLayoutSelectEventInOut& layout)
    : CC081_Tab(shared, layout), m_rWidget(layout), m_volumes{{1, 0}, {2, 1}, {3, 2}, {4, 3}} {}

void CC081_8::takeInterface(ConfirmCarInfo& confirm) {
    m_pIGameSetting = confirm.GetGameSettingInterface();
}

// The text runs in button order: volumes, sources, sticker. m_volumes is a sorted map, so volume 2
// gives "1:4,2:4,3:3,4:4," with button 3 chosen. m_sources is filled on the way, and onPressImpl()
// depends on it.
std::string CC081_8::buttonStates(const pb::CarSetting& setting, std::uint32_t ownedBgm, bool teamSticker) {
    m_sources.clear();
    std::string states;
    for (const auto& [button, level] : m_volumes) {
        states += Entry(button, static_cast<std::uint32_t>(level) == setting.volume() ? kChosen : kSelectable) + ",";
    }
    const std::vector<int> sources = OwnedItems(ownedBgm, kOwnableSources);
    const int count = static_cast<int>(sources.size());
    // Same packing as the meters, but item 0 keeps its button even when it is the only one: no
    // music owned and source 0 set give "5:3:0,6:1,7:1,8:1,9:1".
    for (int place = 0; place < count; ++place) {
        const int button = kFirstSource + place;
        const int source = sources[place];
        states += (place > 0 ? "," : "") +
                  Entry(button, static_cast<std::uint32_t>(source) == setting.bgm() ? kChosen : kSelectable, source);
        m_sources[button] = source;
    }
    // Item 0 is not counted, so the movie gets 0 for a car with that source alone and 2 for the
    // sources {0, 1, 3}.
    setValue("set_source_num", count - 1);
    for (int button = kFirstSource + count; button <= kLastSource; ++button) {
        states += "," + Entry(button, kHidden);
    }
    // The sticker's part follows an empty entry, which the movie passes over.
    states += ",";
    // The numbers are written out: 10 and 11 are kStickerOn and kStickerOff, 3 and 4 are kChosen
    // and kSelectable. Changing one of those constants means changing this text too. The leading
    // comma together with the one just added makes the empty entry.
    states += teamSticker ? ",10:3,11:4" : ",10:4,11:3";
    return states;
}

// Writes no texts, unlike tab 7; they come when hide(false) calls rewiteText().
bool CC081_8::onWaitImpl() {
    widget().disableIn();
    const pb::LoadCarResponse& loaded = loadedCar();
    const pb::CarSetting& setting = loaded.setting();
    // The sticker flag belongs to the car and not to its setting, hence the separate argument to
    // buttonStates().
    const bool sticker = loaded.car().team_sticker();
    const std::string states = buttonStates(setting, loaded.owned_bgm(), sticker);
    widget().setBtnStates(states);
    InitGameSettingInfo(static_cast<int>(setting.volume()), static_cast<int>(setting.bgm()),
                        static_cast<int>(loaded.owned_bgm()), sticker);
    return true;
}

// The sticker is passed the other way round from the flag: 0 stands for on and 1 for off. The
// sticker's text counts as shown only if the car has a team id.
void CC081_8::InitGameSettingInfo(int volume, int bgm, int ownedBgm, bool teamSticker) {
    if (m_pIGameSetting == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pIGameSetting \n", "InitGameSettingInfo");
        return;
    }
    const pb::Car& car = loadedCar().car();
    m_pIGameSetting->SetGameSettingInfo({.selectedRow = 0,
                                         .volume = volume,
                                         .source = bgm,
                                         .sticker = teamSticker ? 0 : 1,
                                         .ownedMusic = ownedBgm,
                                         .stickerText = car.team_name(),
                                         .stickerTextShown = car.has_team_id() ? 1 : 0});
}

void CC081_8::rewiteText() {
    if (!showSettingPage("rewiteText", m_pIGameSetting, "m_pIGameSetting", ConfirmCarInfo::kGameSetting) ||
        !setCaptions("rewiteText", m_pIGameSetting->GetGameSettingItem(), "pGameSettingItem")) {
        return;
    }
    // Without display data the sticker's text is left as it was, while the captions already
    // written stay and the font cache is still cleaned.
    if (const ConfirmGameSettingDisp* disp = m_pIGameSetting->GetGameSettingDisp(); disp != nullptr) {
        setText(disp->stickerText);
    }
    m_rLayout.getMovie().CleanFontCache();
}

// Hiding shuts the widget before the base hides the tab; showing goes the other way, base first.
// The sticker's font is read from the loaded car at each showing and handed to the movie before
// the in-animation starts.
void CC081_8::hide(bool hidden) {
    if (hidden) {
        HideAndDisable(widget());
        CC081_Tab::hide(true);
        return;
    }
    CC081_Tab::hide(false);
    widget().enableEvent();
    rewiteText();
    m_niStickerFont = static_cast<int>(loadedCar().car().team_sticker_font());
    m_rLayout.getMovie().SetUserValueTable({&m_niStickerFont, 1});
    comeIn();
}

void CC081_8::onPressImpl() {
    int button = 0;
    pb::CarSetting* pressed = takeSettingPress(widget(), button);
    if (pressed == nullptr) {
        return;
    }
    pb::CarSetting& setting = *pressed;
    // heldCar() can be dereferenced here because takeSettingPress() gave a setting, which it does
    // only for a loaded car.
    pb::Car& car = *heldCar()->mutable_car();
    if (const auto volume = m_volumes.find(button); volume != m_volumes.end()) {
        // Heard at once, and kept after the data check.
        if (const auto sound = SoundManager::GetInstance(); sound != nullptr) {
            // Button 3 stands for level 2. Without a sound manager just the audible part is
            // dropped; the level is still stored below.
            sound->SetVolumeUserBGM(volume->second);
        }
        setting.set_volume(static_cast<std::uint32_t>(volume->second));
    } else if (button >= kFirstSource && button <= kLastSource) {
        // Testing the button range first sends a source button without a source to the log line,
        // so the present source stays.
        if (const auto source = m_sources.find(button); source != m_sources.end()) {
            setting.set_bgm(static_cast<std::uint32_t>(source->second));
        } else {
            Sys::Printf(kLogInfoT, "CC081_8::onPressImpl() button %d has no value\n", button);
        }
    } else if (button == kStickerOn || button == kStickerOff) {
        const bool on = button == kStickerOn;
        car.set_team_sticker(on);
        // The team sticker is held twice, in the loaded car and in the car list of the user's
        // answer. Both are changed so that they agree; the search ends at the first entry with
        // this car's id. Without a user call the loaded car alone changes.
        if (const auto& call = m_rShared.m_rHolders.m_loadUser.call(); call != nullptr) {
            for (pb::Car& listed : *call->GetResponse().mutable_cars()) {
                if (listed.car_id() == car.car_id()) {
                    listed.set_team_sticker(on);
                    break;
                }
            }
        }
    }
}

}  // namespace tlayout
