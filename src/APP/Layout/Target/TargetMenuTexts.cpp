/*
 * Builds display strings in a std::string that the caller owns and returns its c_str(), so a
 * result holds only until that string changes or dies.
 */
#include "APP/Layout/Target/TargetMenuTexts.h"

#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "common/Text.h"

namespace TargetMenuTexts {

namespace {

constexpr int kBlockCount = 10;

}  // namespace

// A block outside 0 to 9 gives an empty name; block 2 reads message 26103.
const char* MakeChallengeTitleText(std::string& text, int block, int course) {
    text = block >= 0 && block < kBlockCount ? menu::Message(kFirstBlockName + block) : "";
    if (course >= 0) {
        std::string name;
        text += "・";
        text += TargetText::GetPrefectureName(name, course);
    }
    return text.c_str();
}

const char* MakeLevelText(std::string& text, int level) {
    text = common::FormatMessageText(menu::Message(kGhostLevelFormat), {level});
    return text.c_str();
}

}  // namespace TargetMenuTexts
