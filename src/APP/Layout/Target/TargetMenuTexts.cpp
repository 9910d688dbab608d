#include "APP/Layout/Target/TargetMenuTexts.h"

#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Layout/Menu/MenuScreen.h"

namespace TargetMenuTexts {

namespace {

constexpr int kBlockCount = 10;

}  // namespace

const char* MakeChallengeTitleText(std::string& text, int block, int course) {
    text = block >= 0 && block < kBlockCount ? menu::Message(kFirstBlockName + block) : "";
    if (course >= 0) {
        std::string name;
        text += "・";
        text += TargetText::GetPrefectureName(name, course);
    }
    return text.c_str();
}

}  // namespace TargetMenuTexts
