// The long name tables, indexed by value. The course and story compilers read them too.
#pragma once

#include "Vorna/Interface/rkEnums.h"

#include <iterator>
#include <span>
#include <string_view>

namespace rk {

using NameTable = std::span<const char* const>;

/// The index of the first exact match, or 0.
constexpr int FindName(NameTable table, std::string_view name) {
    // The scan runs from the front and stops at the first hit, so if a table ever held a name
    // twice, the later entry could be read by index but never be found by name. Being constexpr,
    // it also works at compile time.
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The literal is turned into a string_view, so length and content are compared, not
        // pointers. Case counts, and a prefix does not match: "HkFor" passes over "HkForToBack".
        // No table here has an empty entry, so an empty name runs through to the end.
        if (name == table[i]) {
            // The cast cannot lose anything: the longest of these tables has 184 entries.
            return static_cast<int>(i);
        }
    }
    // A caller cannot tell a miss from a hit on entry 0. In the tables of this header entry 0 is
    // "NONE", so an unknown name reads as none. A table that starts with a real value, such as
    // "AT" for transmissions, turns a misspelt name into that value.
    return 0;
}

// The order is that of ERegion, since a region's value is used directly as the index: "Osaka" is
// 3, as is ERegion::Osaka. A name moved here without its enumerator would label another region.
inline constexpr const char* kRegionNames[] = {"NONE", "Hakone", "Metro", "Osaka", "Nagoya", "Fukuoka", "Western"};
// The array takes its size from its initialisers, so this catches a name added or dropped without
// a change to the count. It also catches a forgotten comma, which would join two neighbouring
// literals into one entry. It does not see two names swapped, or one renamed; the order has to be
// kept by hand.
static_assert(std::size(kRegionNames) == kRegionCount);

// clang-format off
inline constexpr const char* kCarTypeNames[] = {
    "NONE", "38RS", "RSR", "AVALANCHE", "CTR", "RGT", "RKCOUPE", "SE3P", "FD3S", "FC3S", "JCESE", "GG3P", "NCEC",
    "SA22C", "L10B", "CT9A_VIII", "CP9A_VI", "CE9A", "Z16A", "CT9A_IX", "CP9A_V", "CZ4A", "A187A", "BNR34", "BCNR33",
    "BNR32", "Z34", "Z33", "Z32", "Z31", "S30", "S15", "RPS13", "KPGC10", "R35", "CKV36", "KY51", "GDBC", "GC8",
    "BL5", "CXD", "GDBF", "GRB", "BM9", "JZA80", "JZA70", "SW20", "JZX100", "JZS161", "UCF10", "GRS204", "AE86",
    "MA61", "MF10", "CAMARO", "ZR1", "C3", "RESERVED1", "RESERVED2", "RESERVED3", "SELWABUS", "SEASIDE", "RC2",
    "NZE121", "V55W", "KZH100G", "TRUCK",
};
// The order matters beyond the count. The last five entries, "RC2" to "TRUCK", have to stay at 62
// to 66, the range of the traffic car types, with "TRUCK" at kTruckCarType. The three RESERVED
// entries hold 57 to 59, and taking one out would shift everything behind it.
static_assert(std::size(kCarTypeNames) == kCarTypeCount);

// Opposite directions have entries of their own, as "KgHeiwa_Up" at 9 and "KgHeiwa_Down" at 10,
// and so do the ways through a junction, as "TkEdo_C1ToGinza" at 57 and "TkEdo_GinzaToC1" at 59. A
// few names also occur among the ramps: "HkFor" is area 85 but ramp 30, so a name means nothing
// without its table.
inline constexpr const char* kAreaNames[] = {
    "NONE", "OsDojima", "OsChuo", "OsHonmachi", "OsTonbori", "OsNanba", "OsEbisu", "OsHorie", "OsAwaza", "KgHeiwa_Up",
    "KgHeiwa_Down", "KgK1_In", "KgK1_Out", "KgTokai_Up", "KgTokai_Down", "KgShowa_Up", "KgShowa_Down", "KgDaikoku_In",
    "KgDaikoku_Out", "KgAirport_In", "KgAirport_Out", "KgBridge_In", "KgBridge_Out", "KgYokohama_In",
    "KgYokohama_Out", "KgFutou_AirportToBridge", "KgFutou_AirportToDaikoku", "KgFutou_BridgeToAirport",
    "KgFutou_BridgeToDaikoku", "KgFutou_DaikokuToAirport", "KgFutou_DaikokuToBridge", "KgMugi_DaikokuToK1",
    "KgMugi_DaikokuToYokohama", "KgMugi_K1ToDaikoku", "KgMugi_K1ToYokohama", "KgMugi_YokohamaToDaikoku",
    "KgMugi_YokohamaToK1", "TkAri_N9ToOoi", "TkAri_N9ToRainbow", "TkAri_OoiToN9", "TkAri_OoiToRainbow",
    "TkAri_RainbowToN9", "TkAri_RainbowToOoi", "TkC1_In", "TkC1_Out", "TkKandabashi_In", "TkKandabashi_Out",
    "TkTakaracho_Up", "TkTakaracho_Down", "TkKyobashi_Up", "TkKyobashi_Down", "TkYaesu_Up", "TkYaesu_Down",
    "TkShinbashi_Up", "TkShinbashi_Down", "TkShiodome_Up", "TkShiodome_Down", "TkEdo_C1ToGinza", "TkEdo_C1ToN9",
    "TkEdo_GinzaToC1", "TkEdo_GinzaToN9", "TkEdo_N9ToC1", "TkEdo_N9ToGinza", "TkGinza_Down", "TkGinza_Up",
    "TkHama_C1ToGinza", "TkHama_C1ToShiba", "TkHama_GinzaToC1", "TkHama_GinzaToShiba", "TkHama_ShibaToC1",
    "TkHama_ShibaToGinza", "TkN9_In", "TkN9_Out", "TkOoi_Down", "TkOoi_North", "TkOoi_South", "TkOoi_West",
    "TkRainbow_Out", "TkRainbow_In", "TkShibaura_Down", "TkShibaura_Up", "TkTennouzu_Down", "TkTennouzu_Up",
    "TkTokyokou_Down", "TkTokyokou_Up", "HkFor", "HkForToBack", "HkBack", "HkBackToFor", "NgMarunouchi",
    "NgHigashikataha", "FkEast", "FkEastToWest", "FkWest", "FkWestToEast", "WtKuma_L5ToNorth", "WtKuma_L5ToNakano",
    "WtKuma_NakanoToL5", "WtKuma_NakanoToNorth", "WtKuma_NorthToL5", "WtKuma_NorthToNakano", "WtL5_East", "WtL5_West",
    "WtL5_North", "WtNakano_Up", "WtNakano_Down", "WtShinjyuku_NakanoToHatsu", "WtShinjyuku_NakanoToL4",
    "WtShinjyuku_L4ToHatsu", "WtShinjyuku_L4ToNakano", "WtShinjyuku_HatsuToL4", "WtShinjyuku_HatsuToNakano",
    "WtL4_East", "WtL4_West", "WtHatsudai_Up", "WtHatsudai_Down", "WtOohashi_HatsuToL3", "WtOohashi_L3ToHatsu",
    "WtL3_East", "WtL3_West", "WtTanimachi_L3ToKasumi", "WtTanimachi_KasumiToL3", "WtKasumigaseki_Up",
    "WtKasumigaseki_Down", "WtMiyake_KasumiToL4", "WtMiyake_KasumiToDaikan", "WtMiyake_L4ToKasumi",
    "WtMiyake_L4ToDaikan", "WtMiyake_DaikanToKasumi", "WtMiyake_DaikanToL4", "WtDaikancho_Up", "WtDaikancho_Down",
    "WtTakehashi_DaikanToL5", "WtTakehashi_L5ToDaikan", "Ground",
};
// "Ground" closes the table at 134. A new area goes behind it, together with a higher kAreaCount,
// so that stored area ids keep their meaning.
static_assert(std::size(kAreaNames) == kAreaCount);

// The position of a name ties it to the stage constants. A Series stage sits two above its number,
// as "Series01" at 3 and "Series110" at 112. The ten Story_RESERVED entries fill 113 to 122, which
// puts "TA_C1In" at kFirstTimeAttackStage, 123, and "TA_WesternAll" at kLastTimeAttackStage, 148.
// "Target", "Battle" and "Free" follow at 149 to 151. Numbers below 10 are written with a leading
// zero, so "Series1" is not found.
inline constexpr const char* kStageNames[] = {
    "NONE", "Only_Left", "Only_Right", "Series01", "Series02", "Series03", "Series04", "Series05", "Series06",
    "Series07", "Series08", "Series09", "Series10", "Series11", "Series12", "Series13", "Series14", "Series15",
    "Series16", "Series17", "Series18", "Series19", "Series20", "Series21", "Series22", "Series23", "Series24",
    "Series25", "Series26", "Series27", "Series28", "Series29", "Series30", "Series31", "Series32", "Series33",
    "Series34", "Series35", "Series36", "Series37", "Series38", "Series39", "Series40", "Series41", "Series42",
    "Series43", "Series44", "Series45", "Series46", "Series47", "Series48", "Series49", "Series50", "Series51",
    "Series52", "Series53", "Series54", "Series55", "Series56", "Series57", "Series58", "Series59", "Series60",
    "Series61", "Series62", "Series63", "Series64", "Series65", "Series66", "Series67", "Series68", "Series69",
    "Series70", "Series71", "Series72", "Series73", "Series74", "Series75", "Series76", "Series77", "Series78",
    "Series79", "Series80", "Series81", "Series82", "Series83", "Series84", "Series85", "Series86", "Series87",
    "Series88", "Series89", "Series90", "Series91", "Series92", "Series93", "Series94", "Series95", "Series96",
    "Series97", "Series98", "Series99", "Series100", "Series101", "Series102", "Series103", "Series104", "Series105",
    "Series106", "Series107", "Series108", "Series109", "Series110", "Story_RESERVED_01", "Story_RESERVED_02",
    "Story_RESERVED_03", "Story_RESERVED_04", "Story_RESERVED_05", "Story_RESERVED_06", "Story_RESERVED_07",
    "Story_RESERVED_08", "Story_RESERVED_09", "Story_RESERVED_10", "TA_C1In", "TA_C1Out", "TA_RingLeft",
    "TA_RingRight", "TA_TrelvoEast", "TA_TrelvoWest", "TA_K1_Down", "TA_K1_Up", "TA_Osaka", "TA_HakoneFor",
    "TA_HakoneBack", "TA_TokyoAll", "TA_KanagawaAll", "TA_Nagoya", "TA_Fukuoka", "TA_YokohamaIn", "TA_YokohamaOut",
    "TA_YaesuIn", "TA_YaesuOut", "TA_L3L4In", "TA_L3L4Out", "TA_L4L5In", "TA_L4L5Out", "TA_L5L3In", "TA_L5L3Out",
    "TA_WesternAll", "Target", "Battle", "Free", "Dev_OsShort", "Dev_OsMiddle", "Dev_OsLong", "Dev_OsAround",
    "Dev_KgIn", "Dev_KgOut", "Dev_KgIn2", "Dev_KgOut2", "Dev_KgYokohamaIn", "Dev_KgYokohamaOut", "Dev_KgYokohamaIn2",
    "Dev_KgYokohamaOut2", "Dev_TkC1In", "Dev_TkC1Out", "Dev_TkRingLeft", "Dev_TkRingRight", "Dev_TkYaesuIn",
    "Dev_TkYaesuOut", "Dev_TkKyobashiIn", "Dev_TkKyobashiOut", "Dev_TkOoi", "Dev_Hk", "Dev_Ng", "Dev_Fk",
    "Dev_WtL3L4In", "Dev_WtL3L4Out", "Dev_WtL4L5In", "Dev_WtL4L5Out", "Dev_WtL5L3In", "Dev_WtL5L3Out", "Dev_Ground",
    "Test",
};
// Only the total of 184 is checked. An entry inserted among the Series names and made up for by
// dropping a Dev one would pass, yet move the time attack stages away from their constants.
static_assert(std::size(kStageNames) == kStageCount);

// Where a place has a ramp for both directions, each has its own number, as "C1In_Shiodome" at 4
// and "C1Out_Shiodome" at 5. They need not be neighbours: later entries were given the next
// numbers, so the C1In names are found at 2 to 6 and again from 37 on.
inline constexpr const char* kRampNames[] = {
    "NONE", "Os_Tonbori", "C1In_Kandabashi", "C1Out_Kandabashi", "C1In_Shiodome", "C1Out_Shiodome", "C1In_Shibakouen",
    "C1Out_Shibakouen", "N9In_Ariake", "N9Out_Ariake", "N9In_Kiba", "N9Out_Kiba", "TrIn_13", "TrOut_13",
    "TrIn_Daikoku", "TrOut_Daikoku", "TrIn_Airport", "TrOut_Airport", "KgUp_Shibaura", "KgDown_Shibaura",
    "KgUp_Shioiri", "KgDown_Shioiri", "KgUp_Haneda", "KgDown_Haneda", "KgUp_Minatomirai", "KgDown_Minatomirai",
    "KgUp_Shinyamashita", "KgDown_Shinyamashita", "KgUp_Higashikanagawa", "KgDown_Higashikanagawa", "HkFor", "HkBack",
    "NgR_Marunouchi", "Fk_Meinohama", "Fk_Nishikouen", "Fk_Hakata", "Fk_Hanmichibashi", "C1In_Kasumigaseki",
    "C1Out_Kasumigaseki", "C1In_Ginza", "C1Out_Ginza", "C1In_Daikanchou", "C1Out_Kyoubashi", "N9In_Hakozaki",
    "N9Out_Shiohama", "N9Out_Fukuzumi", "YsOut_Kandabashi", "YsIn_Shiodome", "YsOut_Kyobashi", "L3East_Dummy",
    "L3West_Dummy", "L4East_Dummy", "L4West_Dummy", "L5East_Dummy", "L5West_Dummy",
};
// The Dummy ramps at 49 to 54 count too; their slots are part of the 55.
static_assert(std::size(kRampNames) == kRampCount);

// Each name is that of an area with "_Entrance" or "_Exit" added. Not every area has both:
// "OsHonmachi" has just an entrance, "OsAwaza" just an exit, and the areas starting with Ng, Fk or
// Wt have neither. A guide number can therefore not be worked out from an area id: area 2,
// "OsChuo", has guides 1 and 2, while area 5, "OsNanba", has 4 and 5.
inline constexpr const char* kGuideNames[] = {
    "NONE", "OsChuo_Entrance", "OsChuo_Exit", "OsHonmachi_Entrance", "OsNanba_Entrance", "OsNanba_Exit",
    "OsEbisu_Entrance", "OsEbisu_Exit", "OsAwaza_Exit", "KgHeiwa_Up_Entrance", "KgHeiwa_Up_Exit", "KgHeiwa_Down_Exit",
    "KgShowa_Up_Entrance", "KgShowa_Up_Exit", "KgShowa_Down_Entrance", "KgShowa_Down_Exit", "KgAirport_In_Exit",
    "KgAirport_Out_Entrance", "KgFutou_AirportToBridge_Entrance", "KgFutou_AirportToBridge_Exit",
    "KgFutou_AirportToDaikoku_Entrance", "KgFutou_AirportToDaikoku_Exit", "KgFutou_BridgeToAirport_Entrance",
    "KgFutou_BridgeToAirport_Exit", "KgFutou_BridgeToDaikoku_Entrance", "KgFutou_BridgeToDaikoku_Exit",
    "KgFutou_DaikokuToAirport_Entrance", "KgFutou_DaikokuToAirport_Exit", "KgFutou_DaikokuToBridge_Entrance",
    "KgFutou_DaikokuToBridge_Exit", "KgMugi_DaikokuToK1_Entrance", "KgMugi_DaikokuToK1_Exit",
    "KgMugi_DaikokuToYokohama_Entrance", "KgMugi_DaikokuToYokohama_Exit", "KgMugi_K1ToDaikoku_Entrance",
    "KgMugi_K1ToDaikoku_Exit", "KgMugi_K1ToYokohama_Entrance", "KgMugi_K1ToYokohama_Exit",
    "KgMugi_YokohamaToDaikoku_Entrance", "KgMugi_YokohamaToDaikoku_Exit", "KgMugi_YokohamaToK1_Entrance",
    "KgMugi_YokohamaToK1_Exit", "TkAri_N9ToOoi_Entrance", "TkAri_N9ToOoi_Exit", "TkAri_N9ToRainbow_Entrance",
    "TkAri_N9ToRainbow_Exit", "TkAri_OoiToN9_Entrance", "TkAri_OoiToN9_Exit", "TkAri_OoiToRainbow_Entrance",
    "TkAri_OoiToRainbow_Exit", "TkAri_RainbowToN9_Entrance", "TkAri_RainbowToN9_Exit", "TkAri_RainbowToOoi_Entrance",
    "TkAri_RainbowToOoi_Exit", "TkEdo_C1ToGinza_Entrance", "TkEdo_C1ToGinza_Exit", "TkEdo_C1ToN9_Entrance",
    "TkEdo_C1ToN9_Exit", "TkEdo_GinzaToC1_Entrance", "TkEdo_GinzaToC1_Exit", "TkEdo_GinzaToN9_Entrance",
    "TkEdo_GinzaToN9_Exit", "TkEdo_N9ToC1_Entrance", "TkEdo_N9ToC1_Exit", "TkEdo_N9ToGinza_Entrance",
    "TkEdo_N9ToGinza_Exit", "TkHama_C1ToGinza_Entrance", "TkHama_C1ToGinza_Exit", "TkHama_C1ToShiba_Entrance",
    "TkHama_C1ToShiba_Exit", "TkHama_GinzaToC1_Entrance", "TkHama_GinzaToC1_Exit", "TkHama_GinzaToShiba_Entrance",
    "TkHama_GinzaToShiba_Exit", "TkHama_ShibaToC1_Entrance", "TkHama_ShibaToC1_Exit", "TkHama_ShibaToGinza_Entrance",
    "TkHama_ShibaToGinza_Exit", "TkOoi_Down_Entrance", "TkOoi_North_Entrance", "TkOoi_North_Exit",
    "TkOoi_South_Entrance", "TkOoi_South_Exit", "TkOoi_West_Exit", "TkRainbow_Out_Exit", "TkRainbow_In_Entrance",
    "TkKandabashi_In_Exit", "TkKandabashi_Out_Entrance", "TkGinza_Up_Entrance", "TkGinza_Up_Exit",
    "TkGinza_Down_Entrance", "TkGinza_Down_Exit", "TkShinbashi_Up_Entrance", "TkShinbashi_Down_Exit",
    "TkKyobashi_Up_Entrance", "TkKyobashi_Up_Exit", "TkKyobashi_Down_Entrance", "TkKyobashi_Down_Exit",
    "TkYaesu_Up_Entrance", "TkYaesu_Up_Exit", "TkYaesu_Down_Entrance", "TkYaesu_Down_Exit",
    "TkTennouzu_Down_Entrance", "TkTennouzu_Up_Exit", "TkTokyokou_Up_Entrance", "HkForToBack_Entrance",
    "HkForToBack_Exit", "HkBackToFor_Entrance", "HkBackToFor_Exit",
};
// The highest valid guide is 108, "HkBackToFor_Exit".
static_assert(std::size(kGuideNames) == kGuideCount);

// The two digits in front are part of the name. The same character has a separate value under each
// number, as "01_Torvi" at 2 and "02_Torvi" at 4, and a search for "Torvi" alone finds nothing.
inline constexpr const char* kStoryCharacterNames[] = {
    "NONE", "01_Zevlet", "01_Torvi", "02_Lutrin", "02_Torvi", "03_Lutrin", "04_Zevlet", "04_Torvi", "05_Varnick",
    "05_Exciting", "05_Pendrake", "06_Selwa", "06_Pendrake", "06_Torvi", "07_Lutrin", "07_Selwa", "07_Torvi",
    "08_Ilvie", "08_Pendrake", "08_Torvi", "09_Torvi", "09_Pendrake", "09_Lutrin", "10_Torvi", "10_Pendrake",
    "10_Lutrin", "11_Varnick", "11_Selwa", "12_Estavel", "12_Varnick", "13_Selwa", "13_Pendrake", "13_Varnick",
    "14_Estavel", "14_TorviDummy", "15_Estavel", "15_TorviA", "15_TorviB", "15_Pendrake", "16_Fendro", "16_Torvi",
    "17_Fendro", "17_Selwa", "17_Pendrake", "18_Fendro", "19_Fendro", "19_Torvi", "19_Pendrake", "20_Pendrake",
    "20_Torvi", "20_Fendro", "21_Yask", "21_Torvi", "22_Selwa", "23_Yask", "24_Corvane", "24_Torvi", "25_Yask",
    "25_Selwa", "25_Corvane", "26_Pendrake", "26_Drisko", "27_Bubbo", "27_Velvette", "28_Crann", "28_Corvane",
    "28_Torvi", "29_Yask", "29_Torvi", "30_Yask", "30_Pendrake", "30_Torvi", "31_Granet", "31_Torvi", "32_Corvane",
    "32_Selwa", "33_Granet", "33_Pendrake", "34_Ondrel", "34_Felbrand", "34_Trimmo", "35_Pavra", "35_GranetDummy",
    "35_OndrelDummy", "36_Pendrake", "36_Granet", "37_Torvi", "37_Selwa", "37_Pendrake", "38_Quomby", "39_Pendrake",
    "39_Torvi", "39_GranetDummy", "40_Torvi", "40_Selwa", "40_Granet", "41_Pendrake", "42_Morvi", "42_Lisset",
    "43_Pendrake", "43_Morvi", "44_Pendrake", "45_Pendrake", "46_Morvi", "46_Bruel", "46_Corvane", "47_Morvi",
    "47_Torvi", "48_Morvi", "49_Morvi", "49_Pendrake", "50_Morvi", "50_Torvi", "50_Pendrake", "51_FunikiA",
    "51_FunikiB", "52_Dorsan", "52_Crew", "53_Selwa", "53_Bubbo", "54_Dorsan", "54_Torvi", "55_Torvi", "56_Torvi",
    "57_Torvi", "57_Thask", "58_Dorsan", "58_Pendrake", "59_Sunnel", "60_Dorsan", "60_Torvi", "60_Pendrake",
    "Exhibition_1", "Exhibition_2", "Exhibition_3",
};
// The three Exhibition entries, without such digits, end the table at 132 to 134.
static_assert(std::size(kStoryCharacterNames) == kStoryCharacterCount);

// The value is not the episode's number. Both agree up to "008"; from there each pair of A and B
// takes two places, so "009A" is 9, "009B" is 10 and "011" is 13. Convert through the table, with
// all three digits and the letter: neither "9" nor "009" is found.
inline constexpr const char* kEpisodeNames[] = {
    "NONE", "001", "002", "003", "004", "005", "006", "007", "008", "009A", "009B", "010A", "010B", "011", "012A",
    "012B", "013", "014", "015A", "015B", "016A", "016B", "017", "018", "019A", "019B", "020", "021", "022", "023",
    "024", "025", "026A", "026B", "027", "028", "029", "030A", "030B", "031", "032", "033", "034A", "034B", "035",
    "036", "037A", "037B", "038", "039", "040A", "040B", "041", "042", "043", "044", "045", "046", "047", "048",
    "049", "050", "051", "052", "053", "054", "055", "056A", "056B", "057", "058", "059", "060A", "060B",
};
// Sixty numbers, thirteen of them split into A and B, make 73 episodes, and "NONE" makes 74.
static_assert(std::size(kEpisodeNames) == kEpisodeCount);
// clang-format on

}  // namespace rk
