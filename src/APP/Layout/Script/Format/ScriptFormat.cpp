/*
 * Turns the words of a script into numbers and pieces that the commands can work with. Each word
 * list is a table in which a word's place is its number, and FindWord does the lookup for all of
 * them. The order of a list is therefore part of its meaning: a word added in the middle shifts
 * the number of each one after it. Split and ReadNumber take text apart without reporting errors,
 * so a caller has to check ranges itself.
 */
#include "APP/Layout/Script/Format/ScriptFormat.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace script {
namespace {

// clang-format off
constexpr std::string_view kCommands[] = {
    "load", "loadBack", "loadCenter", "loadTop", "InitPreLoad", "stPreLoad", "SyncPreLoad", "TermPreLoad", "In", "Out",
    "select", "skipFlag", "wait", "fwait", "setText", "setVal", "label", "switch", "goto", "stGameInfo",
    "setGameInfoLastSel", "swGameInfo", "swBtn", "swBtnCoin", "stOpeBusyVal", "rstOpeBusyVal", "syncOpeBusy",
    "updLayout", "setLayoutUpd", "syncLoad", "setRenderTexture", "createRenderTexture", "setOutNo", "setNameStr",
    "return", "swVal", "setLayoutDisp", "swTimeUp", "stHedderTitle", "setBGType", "sysFade", "TermRenderTexture",
    "setTimer", "removeMenuCar", "ChgSelfCar", "SetClickParam", "UnlockCoverType", "SetNetIcon", "CtlBtnLamp",
    "setAura", "PlaySE", "PlaySEOfBank", "PlaySELoop", "PlaySELoopOfBank", "StopSELoop", "PlaySEDecide", "PlaySECancel",
    "PlaySEMove", "PlaySEcycle", "StopSEcycle", "PlayBGM", "StopBGM", "WindowMode", "Tutorial", "StopOkao",
};

constexpr std::string_view kTones[] = {
    "APPROACH1", "APPROACH2", "APPROACH3", "APPROACH4", "APPROACH5", "APPROACH6", "C_WINDOW", "CANCEL", "CHALLENG",
    "CHALLENG2", "COIN", "COIN_FLASH", "CONTINU1", "CONTINU2", "CREDIT", "CURSOR", "CUTIN1", "CUTIN2", "DOOR_CLOSE",
    "DOOR_OPEN", "ENGINE_START", "ERROR", "FINISH1", "FINISH2", "GAMEOVER", "GAMESTART", "HERI", "JACK_DOWN", "JACK_UP",
    "JET", "LEVELUP", "NAME_BUZZER", "NAME_CUR", "NAME_SEL", "ODO_COUNT", "PARTS_COMP", "PARTS_EQUIP", "PARTS_GET",
    "PHONE", "PHONE2", "RANK", "RESULT", "RESULT2", "RESULT_PASS", "REVERCE", "RX7_REV1", "RYBAL_INTRO", "SELECT",
    "START321", "START_GO", "TI_COUNT", "TI_COUNT2", "TITLE_GET", "TUNING", "TUNING1", "TUNING2", "TUNING_BAR",
    "TURNING", "TURNING2", "TURNING3", "TURNING4", "TURNING5", "TURNING6", "WIN", "WIN_BIGSTAR", "N01_BLIPPING",
    "N02_WHEEL_SPIN", "N03_FANFARE_MUU2", "N07_PARKING", "N08_BAY", "N09_STREET", "N10_S30", "N11_S30", "N12_S30",
    "N13_S30", "N14_R33", "N15_HIACE", "N16_R32", "N17_BRAKE", "N18_CRASH1", "N18_CRASH2", "SOU_TEST_FLONT_L",
    "SOU_TEST_FLONT_R", "SOU_TEST_FLONT_LR", "SOU_TEST_LFE", "SOU_TEST_REAR_L", "SOU_TEST_REAR_R", "SOU_TEST_REAR_LR",
    "SERVICE_FIX", "ERROR_FIX", "TERMINALSTART",
};
// clang-format on
static_assert(std::size(kCommands) == static_cast<size_t>(Command::Count));

// "VSStart" has to stay first, because GetLayer falls back on number 0.
constexpr std::string_view kLayers[] = {"VSStart", "TIMER", "Top", "Fade1", "Coin",  "Fade2",
                                        "User1",   "User2", "3D",  "User3", "User4", "BG"};
// The place goes to playBGM as the music's id.
constexpr std::string_view kMusic[] = {"entry", "story", "target", "ta", "vs", "result"};
// The dummies hold places 2 and 4, so that "target" stays 3 and "vs" stays 5.
constexpr std::string_view kBackgrounds[] = {"default", "ta", "dummy1", "target", "dummy2", "vs", "story"};
// The first four stand in the order of the fade types, as Fade compares and looks them up by
// number. "SET_BLACKIN" comes after them and is handled apart.
constexpr std::string_view kFades[] = {"WHITE_OUT", "WHITE_IN", "BLACK_OUT", "BLACK_IN", "SET_BLACKIN"};

}  // namespace

// With constinit the spans are set before any code runs, so initialisers in other source files can
// already use them.
constinit const std::span<const std::string_view> kCommandWords = kCommands;
constinit const std::span<const std::string_view> kToneNames = kTones;
constinit const std::span<const std::string_view> kLayerKinds = kLayers;
constinit const std::span<const std::string_view> kMusicKinds = kMusic;
constinit const std::span<const std::string_view> kBackgroundTypes = kBackgrounds;
constinit const std::span<const std::string_view> kFadeKinds = kFades;

// Compares the whole word, with upper and lower case distinct, and gives the first match or -1:
// "ta" is 3 in the music list but 1 among the backgrounds.
int FindWord(std::span<const std::string_view> words, std::string_view word) {
    const auto found = std::find(words.begin(), words.end(), word);
    return found != words.end() ? static_cast<int>(found - words.begin()) : -1;
}

// Empty pieces are kept: "a,,b" split at the comma gives three, and an empty text gives one. The
// pieces are views into the caller's text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t end = text.find(separator); end != text.npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator, or the whole text if there was none.
    pieces.push_back(text);
    return pieces;
}

int ReadNumber(std::string_view token) {
    constexpr int kDecimal = 10;
    // The copy is needed because strtoll reads up to a null character, which a view need not have.
    // Text without leading digits gives 0, and "12ab" gives 12.
    const long long number = std::strtoll(std::string(token).c_str(), nullptr, kDecimal);
    // Limits the number before the cast, which would otherwise change its value: 3000000000
    // becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

std::string ToUpper(std::string_view name) {
    std::string upper(name);
    for (char& letter : upper) {
        // Only a to z are changed, whatever the locale; digits, signs and bytes beyond ASCII stay
        // as they are.
        if (letter >= 'a' && letter <= 'z') {
            letter = static_cast<char>(letter - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace script
