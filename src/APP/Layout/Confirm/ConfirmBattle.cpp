/*
 * Holds the versus record's two counts and two style values and turns them into the page's tables.
 * SetBattleInfo only stores them; Enter limits the counts, then writes captions and values, so the
 * getters return limited counts only once the page has been entered.
 */
#include "APP/Layout/Confirm/ConfirmBattle.h"

#include <algorithm>

#include "APP/System/Version/VersionInfo.h"

namespace {

struct Caption {
    const char* label;
    int message;
};

// Row i fills captions[i], so the order matters: data_res04 stands fourth, ahead of data_res03.
constexpr Caption kCaptions[] = {
    {"data_title00", 19006}, {"data_name00", 21006}, {"data_res02", 80353},
    {"data_res04", 80350},   {"data_res03", 80354},
};

/// Full-width digits in the domestic locale, plain ones elsewhere.
std::string CountText(std::int32_t count) {
    if (Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP) {
        return Confirm::NumberText(count);
    }
    return std::to_string(count);
}

}  // namespace

void ConfirmBattle::SetBattleInfo(std::int32_t playCount, std::int32_t starCount, std::int32_t style1,
                                  std::int32_t style2) {
    m_niPlayCount = playCount;
    m_niStarCount = starCount;
    m_niStyle1 = style1;
    m_niStyle2 = style2;
}

void ConfirmBattle::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    for (size_t i = 0; i < std::size(kCaptions); ++i) {
        m_item.captions[i] = {kCaptions[i].label, Confirm::Message(kCaptions[i].message)};
    }
    // Written back to the members before the texts are made, so getters and tables agree: 10000000
    // becomes 9999999. Negative counts pass unchanged.
    m_niPlayCount = std::min(m_niPlayCount, kMostCount);
    m_niStarCount = std::min(m_niStarCount, kMostCount);
    m_disp.playCount = {"data_res00", CountText(m_niPlayCount)};
    m_disp.starCount = {"data_res01", CountText(m_niStarCount)};
    m_disp.style1 = {"style_select00", m_niStyle1};
    m_disp.style2 = {"style_select01", m_niStyle2};
}
