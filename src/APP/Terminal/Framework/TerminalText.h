// Small helpers that the terminal's pages share: numbers and texts in full-width characters, the characters of a
// UTF-8 text, indexed caption keys, and the readers of the play state's switches and credits that the login and the
// card sale ask. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/RequestHolders.h"

class LayoutFlash;

namespace tlayout {

/// Every printable character in its full-width form, the space as the ideographic space.
std::string toFullWidth(std::string_view text);
/// Appends the full-width form of `text` to `out`.
void appendFullWidth(std::string_view text, std::string& out);
/// The decimal digits of the value read as unsigned 32-bit, in full width.
std::string intToFullWidth(std::int32_t value);
/// "1,234,567".
std::string groupThousands(std::int32_t value);
/// "１，２３４　ｋｍ".
std::string makeDistanceText(std::int32_t value);
/// The text, then the value read as unsigned.
std::string makePrefixedNumberText(std::string_view prefix, std::int32_t value);
/// Appends each character of `text` to `out` as a text of its own; answers the bytes taken. A character cut short at
/// the end is dropped.
std::uint16_t splitUtf8EncStr(std::string_view text, std::vector<std::string>& out);
/// The table's entry under `name` followed by the decimal index ("text_num0" and 3 make "text_num03").
void setIndexedText(CPageTextMap& table, std::string_view name, std::uint16_t index, std::string_view value);
/// Horsepower and balance rank, or for the special cars the two tuning sides ("Ｐ：１０／Ｈ：１７").
std::string makePowerText(int model, int powerTune, int handlingTune);
/// The local date of a time in seconds, through the edition's date message.
std::string makeDateText(std::uint32_t seconds);
/// The edition's name of a region.
std::string getRegionNameText(int regionId);

/// Writes a car's number, name and, but for kind 21, region, power, last play date and title under the keys of the
/// kind (20 the car tab, 22 and 107 the pop-ups); answers the digits of its class, "00" for none and "" for kind 21.
std::string setCarInfoTexAndSt(const pb::Car& car, CPageTextMap& table, int kind, std::uint16_t index,
                               std::uint16_t number);
/// The same for the first car of the list with that id; with none, nothing is written and the answer is "".
std::string setCarInfoTexAndStById(const std::vector<pb::Car>& cars, std::uint32_t carId, CPageTextMap& table, int kind,
                                   std::uint16_t index, std::uint16_t number);

/// Shows the texture (0x7f000000 for none) in the layout's picture of that name; answers the picture's index, or -1
/// when the layout has none of that name.
int setLayoutTexture(LayoutFlash& layout, std::string_view imageName, std::uint32_t texture);
/// Shows the maker logo of the car's model and colour in the picture, or no texture where none is loaded; answers
/// the logo's number.
std::int32_t setCarLogoTexture(LayoutFlash& layout, std::string_view imageName, const pb::Car& car, int size);
std::int32_t setCarLogoTextureById(LayoutFlash& layout, std::string_view imageName, int model, int colour, int size);

/// The message text of a ranking entry: entries 0 to 9 have their own, any other that of 0.
std::string getMessageTextOfEntry(std::uint16_t entry);
/// 1 to 9 keep their number, anything else is 0; where the place's kind is 2, areas 3 and 5 swap icons.
int getAreaIconId(int area);

// The play state's switches and credits.

/// 0 in event mode, else the free-play setting.
int isFreePlay();
/// In credits; 0 in free play.
int getCardPrice();
/// In coins, rounded up; 0 without a coin chute value.
int getCardPriceCoins();
int getCredits();
int getCoinChute();
int getMissingCredits();
int getMissingCoins();
/// Takes the card price from the credits; false, and logged, when they did not cover it.
bool useCreditCard();
/// One more card bought with credits.
void countCardPurchase();
bool isClosingTime();
bool isOfflineMode();
int getShopRegionId();
bool isIcCardRwEnabled();
bool isMgCardRwEnabled();
/// False in event mode.
bool isIcCardVenderEnabled();
/// The edition's word for the places that call for it: Japanese or not.
bool isJapaneseLocale();

/// What of the campaigns the content level opens: 0 at levels 0, 1 and 3, 1 at level 2, 2 from level 4 on.
int contentStage();

/// The play state's clock, in seconds since 1970.
std::uint32_t terminalNow();

}  // namespace tlayout
