// GameInfo: the names of regions and classes.
#include <iterator>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

// By region id; the first row is for any other value.
// clang-format off
constexpr const char* kPrefectures[kRegionIdCount + 1] = {
    "不明", "北海道", "青森", "岩手", "宮城", "秋田", "山形", "福島",
    "茨城", "栃木", "群馬", "埼玉", "千葉", "東京", "神奈川", "新潟",
    "富山", "石川", "福井", "山梨", "長野", "岐阜", "静岡", "愛知",
    "三重", "滋賀", "京都", "大阪", "兵庫", "奈良", "和歌山", "鳥取",
    "島根", "岡山", "広島", "山口", "徳島", "香川", "愛媛", "高知",
    "福岡", "佐賀", "長崎", "熊本", "大分", "宮崎", "鹿児島", "沖縄",
};

// The export editions' region ids are the country codes of the number plates, so that a car's plate and its region
// name agree; 47 has no country.
constexpr const char* kCountries[kRegionIdCount + 1] = {
    "？？？", "ＡＲＧ", "ＡＵＳ", "ＡＵＴ", "ＢＨＲ", "ＢＥＬ", "ＢＲＡ", "ＢＲＮ",
    "ＣＡＮ", "ＣＨＬ", "ＣＨＮ", "ＤＮＫ", "ＦＩＮ", "ＦＲＡ", "ＤＥＵ", "ＨＫＧ",
    "ＨＵＮ", "ＩＮＤ", "ＩＤＮ", "ＩＴＡ", "ＪＰＮ", "ＫＯＲ", "ＫＷＴ", "ＭＹＳ",
    "ＭＥＸ", "ＮＬＤ", "ＮＺＬ", "ＯＭＮ", "ＰＲＹ", "ＰＥＲ", "ＰＨＬ", "ＱＡＴ",
    "ＲＵＳ", "ＳＡＵ", "ＳＧＰ", "ＺＡＦ", "ＥＳＰ", "ＳＷＥ", "ＣＨＥ", "ＴＷＮ",
    "ＴＨＡ", "ＴＵＲ", "ＡＲＥ", "ＧＢＲ", "ＵＳＡ", "ＵＲＹ", "ＶＮＭ", "？？？",
};
// clang-format on

// From the best class down come the master, five groups of nine steps, and the novice.
constexpr int kMasterClassId = 69;
constexpr int kTopGroup = 5;
constexpr int kStepsPerGroup = 9;
constexpr int kIdsPerGroup = 10;

constexpr int kClassGroupMessage = 91000;  ///< Plus the group; 0 is the novice's.
constexpr int kClassStepMessage = 91010;   ///< Plus the step.

int GetClassId(int level) {
    if (level == ClassInfo::kBest) {
        return kMasterClassId;
    }
    if (level < ClassInfo::kBest || level >= ClassInfo::kNovice) {
        return 0;
    }
    const int belowMaster = level - ClassInfo::kBest - 1;
    return (kTopGroup - belowMaster / kStepsPerGroup) * kIdsPerGroup + belowMaster % kStepsPerGroup;
}

}  // namespace

const char* GameInfo::GetRegionName(int regionId, int locale) {
    using Sys::VersionInfo;
    if (locale < VersionInfo::KIND_JP || locale > VersionInfo::KIND_CN) {
        locale = VersionInfo::GetInstance().GetLocale();
    }
    const int row = regionId > 0 && regionId <= kRegionIdCount ? regionId : 0;
    return locale == VersionInfo::KIND_JP ? kPrefectures[row] : kCountries[row];
}

ClassName GameInfo::GetClassName(int level) {
    const Sys::MessageDBManager& messages = Sys::MessageDBManager::GetInstance();
    const int id = GetClassId(level);
    std::string text = messages.GetMessageText(kClassGroupMessage + id / kIdsPerGroup);
    if (id != 0 && id != kMasterClassId) {
        text += messages.GetMessageText(kClassStepMessage + id % kIdsPerGroup);
    }
    return {id, text};
}

}  // namespace Mode
