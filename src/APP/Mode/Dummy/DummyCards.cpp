// The test cards, one per board serial, from a developer's script.
#include "APP/Mode/Dummy/DummyImpl.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/Binding.h"

namespace Mode {
namespace {

constexpr char kLogName[] = "dummy";
constexpr std::size_t kShownChipDigits = 4;

/// A chip id identifies a card, so the log shows only its last digits.
std::string MaskChipId(const std::string& chipId) {
    // At four digits or fewer the subtraction below would leave nothing masked, or wrap for a
    // shorter id, so the whole id becomes stars: "123" gives "***", while "0123456789" gives
    // "******6789".
    if (chipId.size() <= kShownChipDigits) {
        return std::string(chipId.size(), '*');
    }
    return std::string(chipId.size() - kShownChipDigits, '*') + chipId.substr(chipId.size() - kShownChipDigits);
}

}  // namespace

// Runs the script and turns its dummy_card_list into m_cards, keyed by board serial; ChooseCard()
// picks from it afterwards. False means that the script or a row failed, while a script without
// the table gives true and keeps the cards there were.
bool Dummy::Impl::load_config() {
    Sys::Lua::State state(Sys::Lua::Libraries::None);
    const char* path = m_settings.cardFile.c_str();
    if (luaL_loadfile(state.Get(), path) != 0) {
        Sys::Printf(Sys::kLogError, " %s: %s(): %s\n", kLogName, "load_config", lua_tostring(state.Get(), -1));
        return false;
    }
    Sys::Printf(Sys::kLogInfo, " %s: %s(): card_file=%s\n", kLogName, "load_config", path);
    // A script that fails half way keeps what it set, but says so: its cards may be wrong.
    if (const Sys::Lua::Status status = Sys::Lua::State::CallProtected(state.Get(), 0, 0); !status) {
        Sys::Printf(Sys::kLogError, " %s: %s(): %s\n", kLogName, "load_config", status.message.c_str());
        return false;
    }
    const Sys::Lua::Value list = state.Global("dummy_card_list");
    if (!list.IsTable()) {
        Sys::Printf(Sys::kLogError, " %s: %s(): dummy_card_list not found\n", kLogName, "load_config");
        return true;
    }
    m_cards.clear();
    for (const auto& [key, value] : list.GetPairs()) {
        const Sys::Lua::Value region = value["card_region_code"];
        const Sys::Lua::Value type = value["card_type_code"];
        const Sys::Lua::Value accessCode = value["access_code"];
        const Sys::Lua::Value chipId = value["card_chip_id"];
        // The tests run in order and the first fault is the one logged. It ends the whole load:
        // rows read before it stay in m_cards, the others are missing.
        const char* fault = !key.IsString()          ? "a key is not a string"
                            : !region.IsNumber()     ? "card_region_code is not a number"
                            : !type.IsNumber()       ? "card_type_code is not a number"
                            : !accessCode.IsString() ? "access_code is not a string"
                            : !chipId.IsString()     ? "card_chip_id is not a string"
                                                     : nullptr;
        if (fault != nullptr) {
            Sys::Printf(Sys::kLogError, " %s: %s(): %s\n", kLogName, "load_config", fault);
            return false;
        }
        const std::string serial = key.ToString();
        DummyCard card;
        // Cut to the fields' widths, as the card reader would deliver them.
        card.regionCode = static_cast<std::uint8_t>(static_cast<long long>(region.ToNumber()));
        card.typeCode = static_cast<std::uint16_t>(static_cast<long long>(type.ToNumber()));
        card.accessCode = accessCode.ToString();
        card.chipId = chipId.ToString();
        Sys::Printf(Sys::kLogInfo, " %s: %s(): %s\n", kLogName, "load_config",
                    (serial + ": card_chip_id=" + MaskChipId(card.chipId)).c_str());
        m_cards.insert_or_assign(serial, std::move(card));
    }
    return true;
}

// Needs m_boardSerial and m_cards, so init() calls it after setting both. Without an entry for
// this board m_card stays as it is; with an empty chip id StepIdle() pings instead of starting a
// play.
void Dummy::Impl::ChooseCard() {
    if (const auto found = m_cards.find(m_boardSerial); found != m_cards.end()) {
        m_card = found->second;
    }
}

}  // namespace Mode
