// Made-up players, shops and crown holders that the attract shows while the server has told it nothing. They are
// this project's own, listed in docs/own-data.md.
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"

namespace Mode::attract_tables {

// A list shorter than kDefaultNameCount would still compile and leave null pointers at its end, so
// a removed name needs another in its place. The constants here have external linkage only because
// the included header declares them extern.
const std::array<const char*, kDefaultNameCount> kDomesticPlayerNames = {
    "はやて", "こがらし", "つむじ",   "かすみ", "しぐれ",   "いなずま", "あかつき", "よいやみ", "さざなみ",
    "ほむら", "みなと",   "あおば",   "すばる", "ひばり",   "かなで",   "わかば",   "ゆうなぎ", "あさひ",
    "こはく", "るり",     "ひすい",   "さんご", "ともえ",   "はるひ",   "なぎさ",   "つばさ",   "ほたる",
    "しずく", "かえで",   "もみじ",   "ゆきね", "そよかぜ", "あらし",   "くれない", "むらさき", "しろがね",
    "こがね", "あけぼの", "たそがれ", "ひかり", "まどか",   "はるか",   "いぶき",   "みさき",   "あまね",
    "ゆずは", "ちはや",   "とわ",     "",       "",         "",         "",
};

// As long as the table above, so an index that is valid in one is valid in the other.
const std::array<const char*, kDefaultNameCount> kOtherPlayerNames = {
    "ＡＲＣ",     "ＢＬＡＺＥ", "ＣＯＭＥＴ", "ＤＡＳＨ", "ＥＣＨＯ",     "ＦＬＡＲＥ", "ＧＬＩＤＥ", "ＨＡＬＯ",
    "ＩＯＮ",     "ＪＥＴ",     "ＫＩＴＥ",   "ＬＵＸ",   "ＭＡＶＩＳ",   "ＮＯＶＡ",   "ＯＲＢＩＴ", "ＰＵＬＳＥ",
    "ＱＵＩＮＮ", "ＲＩＦＴ",   "ＳＴＯＲＭ", "ＴＩＤＥ", "ＵＬＴＲＡ",   "ＶＥＧＡ",   "ＷＩＳＰ",   "ＸＥＮＯ",
    "ＹＵＫＩ",   "ＺＥＰＨ",   "ＡＳＨ",     "ＢＯＬＴ", "ＣＩＮＤＥＲ", "ＤＲＩＦＴ", "ＥＭＢＥＲ", "ＦＯＸ",
    "ＧＲＩＴ",   "ＨＡＺＥ",   "ＩＶＹ",     "ＪＡＤＥ", "ＫＡＩ",       "ＬＥＮＳ",   "ＭＩＳＴ",   "ＮＩＸ",
    "ＯＮＹＸ",   "ＰＩＸＥＬ", "ＲＡＹ",     "ＳＡＧＥ", "ＴＵＲＢＯ",   "ＶＯＬＴ",   "ＷＡＲＰ",   "ＺＩＰ",
    "",           "",           "",           "",
};

const char* const kDomesticShopName = "ナイトハイウェイ本店";
const char* const kEnShopName = "ＮＩＧＨＴ　ＨＩＧＨＷＡＹ";
const char* const kCnShopName = "ＮＩＧＨＴ　ＨＩＧＨＷＡＹ　ＣＮ";

// The position is the course area: TakeDummyCrown reads entry 3, model 51, for area 3. Moving a
// row gives its holder another area's crown.
const std::array<DummyCrown, MenuAttractInfo::kCrownCount> kDomesticCrowns = {{
    {41, "さきがけ"},
    {23, "おおすみ"},
    {33, "りゅうせい"},
    {51, "はやぶさ"},
    {49, "かけはし"},
    {0, "ミライ"},
    {31, "はごろも"},
    {11, "まいど"},
    {8, "あすか"},
    {20, "はるか"},
}};

// Used for every locale but the Japanese one, in the same area order. The models differ from the
// table above in areas 0, 2 and 7.
const std::array<DummyCrown, MenuAttractInfo::kCrownCount> kOtherCrowns = {{
    {43, "ＶＡＮＧＵＡＲＤ"},
    {23, "ＣＡＰＥ"},
    {38, "ＭＥＴＥＯＲ"},
    {51, "ＦＡＬＣＯＮ"},
    {49, "ＢＲＩＤＧＥ"},
    {0, "ＦＵＴＵＲＥ"},
    {31, "ＦＥＡＴＨＥＲ"},
    {55, "ＷＥＬＣＯＭＥ"},
    {8, "ＤＡＷＮ"},
    {20, "ＦＡＲ"},
}};

}  // namespace Mode::attract_tables
