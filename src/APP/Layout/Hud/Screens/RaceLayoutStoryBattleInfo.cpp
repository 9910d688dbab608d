/*
 * Runs the rival plates of a story race, whose rivals can drop out and come back while it is under
 * way. Create loads the episode's faces and hides the plates, SetRivalInfo then fixes the rivals
 * once, and Update does the work of each frame. The first Update that gets race data fills and
 * shows the plates; later ones write the distances until there is a result. m_Rivals holds what is
 * known of each rival, and m_DisplayRival says which rival a plate shows, with -1 for none.
 * RemoveRival and ReturnRival change the presence flag, derive that order again and refill the
 * plates.
 */
#include "APP/Layout/Hud/Screens/RaceLayoutStoryBattleInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace {

using Mode::GameInfo;

constexpr int kEpisodeCount = 60;
constexpr int kNoName = -1;
constexpr size_t kMaxNameBytes = 51;
constexpr int kHonorCheckEpisode = 40;  ///< From this episode on a race without a loss keeps the story's title hopes.
constexpr int kSignAhead = 0;
constexpr int kSignBehind = 1;
constexpr int kSignSpecial = 2;
constexpr int kLogoSize = 0;
constexpr int kLogoRange = 2;

/// By episode, for its rivals 0 to 2: an index of kRivalNames, or kNoName.
constexpr int kRivalNameIndex[kEpisodeCount][3] = {
    {0, 1, -1},   {2, 1, -1},   {3, -1, -1},  {4, 1, -1},   {5, 6, 7},    {8, 9, 1},    {10, 8, 1},   {11, 7, 12},
    {13, 7, 2},   {13, 7, 2},   {14, 8, -1},  {15, 16, -1}, {17, 7, 16},  {14, -1, -1}, {14, 1, 18},  {19, 1, -1},
    {20, 8, 7},   {21, -1, -1}, {21, 12, 7},  {18, 12, 21}, {22, 23, -1}, {24, -1, -1}, {25, -1, -1}, {26, 1, -1},
    {25, 8, 26},  {7, 27, -1},  {28, 29, -1}, {30, 31, 32}, {22, 12, -1}, {25, 7, 1},   {33, 1, -1},  {34, 8, -1},
    {33, 35, -1}, {36, 37, 38}, {39, -1, -1}, {7, 33, -1},  {40, 8, 7},   {41, -1, -1}, {7, 1, -1},   {1, 8, 33},
    {18, -1, -1}, {42, 43, -1}, {18, 42, -1}, {44, -1, -1}, {7, -1, -1},  {42, 45, 31}, {46, 1, -1},  {42, -1, -1},
    {46, 35, -1}, {46, 1, 7},   {47, 48, -1}, {49, 50, -1}, {51, 52, -1}, {53, 12, -1}, {54, -1, -1}, {54, -1, -1},
    {1, 55, -1},  {53, 7, -1},  {56, -1, -1}, {53, 1, 7},
};

// kRivalNameIndex refers to these entries by position, and its highest index, 56, is the last one
// here. A new name belongs at the end, since inserting one would shift the names of other
// episodes. Some message ids occur twice, so an id does not lead back to one index.
constexpr int kRivalNames[] = {
    80071, 23003, 23007, 80072, 23005, 23008, 23018, 23019, 23004, 80073, 80074, 23006, 80075, 80076, 80077,
    80078, 23008, 80079, 80080, 80081, 80082, 80083, 23009, 80084, 80085, 80086, 80087, 80088, 429,   23023,
    80089, 23016, 80090, 23010, 23016, 80091, 80092, 80093, 80094, 80095, 80096, 80097, 23012, 23013, 80098,
    23017, 80099, 23021, 23022, 80100, 23024, 80101, 80102, 23014, 80103, 23015, 80104,
};

constexpr const char* kFaceImages[] = {"race_rvst_torvi_000.tga", "race_rvst_pendrake_000.tga",
                                       "race_rvst_harbit_000.tga"};

/// A movie variable's name with its number, kept in place: the gaps are written every frame.
struct NumberedName {
    std::array<char, 40> text{};
    const char* c_str() const { return text.data(); }
};

NumberedName NumberedInPlace(const char* format, int number) {
    // The fixed buffer avoids an allocation, and a name longer than 39 characters would be cut.
    NumberedName name;
    std::snprintf(name.text.data(), name.text.size(), format, number);
    return name;
}

std::string Numbered(const char* format, int number) {
    return NumberedInPlace(format, number).c_str();
}

void ResetStatus(rk::SRaceStatus& status) {
    status = {};
    status.fRestDist.fill(1e9f);
    status.fRetireCountDown = 5.0f;
}

}  // namespace

int RaceLayoutStoryBattleInfo::GetRivalNameMessage(int episode, int rival) {
    // Episodes count from 0. Episode 4, rival 2 finds index 7 in the table and returns message
    // 23019. A result of 0 stands for no name, both for an empty table entry and for arguments out
    // of range.
    if (episode < 0 || episode >= kEpisodeCount || rival < 0 || rival >= kMaxRivals) {
        return 0;
    }
    const int index = kRivalNameIndex[episode][rival];
    return index == kNoName ? 0 : kRivalNames[index];
}

void RaceLayoutStoryBattleInfo::Create() {
    m_Flash.SetNames("RACE/B021_05_1_STORY_RACE_01");
    CreateMovies(true);
    // Folders count from 1, so episode 4 loads Episode_005/Episode_005.qot. The clamp keeps the
    // number at three digits, with which the path takes 56 bytes including its end and fits the
    // buffer.
    const int number = std::clamp(GameInfo::GetInstance().GetEpisodeID() + 1, 0, 999);
    char path[60];
    std::snprintf(path, sizeof(path), "%s%s%03d/%s%03d.qot", "sim:data/MENU/RaceTex/Story/", "Episode_", number,
                  "Episode_", number);
    m_Faces.Load(path, kFirstFaceTexture, kStoryFaceTextureBank);
    m_bShow = false;
    // This lets SetRivalInfo take the rivals of the next race.
    m_bInfoSet = false;
    ResetStatus(m_RaceStatus);
}

void RaceLayoutStoryBattleInfo::Draw() {
    if (m_bShow) {
        LayoutScreen::Draw();
    }
}

int RaceLayoutStoryBattleInfo::GetRivalNo(int rival) const {
    // An index out of range also gives 0, the number of the first rival; IsRivalPresent tells the
    // two apart.
    return rival >= 0 && rival < kMaxRivals ? m_Rivals[rival].number : 0;
}

bool RaceLayoutStoryBattleInfo::IsRivalSpecial(int rival) const {
    return rival >= 0 && rival < kMaxRivals && m_Rivals[rival].special;
}

bool RaceLayoutStoryBattleInfo::IsRivalPresent(int rival) const {
    return rival >= 0 && rival < kMaxRivals && m_Rivals[rival].present;
}

void RaceLayoutStoryBattleInfo::SetRivalInfo(bool present0, bool present1, bool present2) {
    // Only the first call after Create counts. Later changes of presence go through RemoveRival
    // and ReturnRival.
    if (m_bInfoSet) {
        return;
    }
    m_bInfoSet = true;
    const int episode = GameInfo::GetInstance().GetEpisodeID();
    const auto& entry = GameInfo::GetStoryEpisodeEntry(episode);
    // The loop below numbers the rivals from 0 up to this count, which relies on the used entries
    // standing at the front of the episode's list.
    m_nRivalNum = static_cast<int>(std::ranges::count_if(entry.rivalKind, [](int kind) { return kind >= 0; }));
    m_Rivals = {};
    for (int i = 0; i < m_nRivalNum; ++i) {
        m_Rivals[i].number = i;
        const int message = GetRivalNameMessage(episode, i);
        m_Rivals[i].name = message != 0
                               ? std::string(common::CutUtf8(
                                     Sys::MessageDBManager::GetInstance().GetMessageText(message), kMaxNameBytes))
                               : std::string();
    }
    m_Rivals[0].present = present0;
    m_Rivals[1].present = present1;
    m_Rivals[2].present = present2;
    SetDispOrder();
    // This has to follow m_bInfoSet, without which UpdateRaceData refuses to run.
    UpdateRaceData();
}

void RaceLayoutStoryBattleInfo::SetDispOrder() {
    for (int d = 0; d < kMaxRivals; ++d) {
        // A rival keeps its own plate and the others do not close up: with rival 1 gone the order
        // is {0, -1, 2}.
        m_DisplayRival[d] = m_Rivals[d].present ? d : -1;
    }
}

void RaceLayoutStoryBattleInfo::Update(bool infoGiven) {
    // Until the rivals are known not even the movies advance.
    if (!infoGiven) {
        return;
    }
    ResetStatus(m_RaceStatus);
    if (m_Flash.GetContent() != nullptr && RaceReadout::GetInstance().GetRaceStatus(m_RaceStatus) && UpdateRaceData()) {
        if (m_bInfoSet) {
            // This comes before the gaps, so the first distances go to plates that are already set
            // up.
            SetRivalStatus();
        }
        rk::SPlayResult result;
        if (!RaceReadout::GetInstance().GetPlayResult(result)) {
            WriteGaps();
        }
    }
    UpdateMovies();
}

bool RaceLayoutStoryBattleInfo::UpdateRaceData() {
    RaceReadout& race = RaceReadout::GetInstance();
    rk::SSeqState state;
    race.GetState(state);
    rk::SStoryRivalGap gaps;
    // Outside the count-down and the race itself the last gaps and flags stay as they are, and the
    // caller writes nothing.
    if (!m_bInfoSet || (state.eState != rk::ERaceState::CountDown && state.eState != rk::ERaceState::Run) ||
        !race.GetStoryRivalGap(gaps)) {
        return false;
    }
    for (int i = 0; i < kMaxRivals; ++i) {
        m_Rivals[i].gap = gaps.fGap[i] * 0.001f;
        m_Rivals[i].special = gaps.bEnd[i];
    }
    GameInfo& info = GameInfo::GetInstance();
    // The story data is copied, changed and stored as a whole, so that its other fields survive.
    Mode::StoryPlayInfo story = info.GetUserData().story;
    for (int i = 0; i < kMaxRivals; ++i) {
        story.AdversaryEnable[i] = gaps.bShown[i];
    }
    info.SetStoryPlayInfo(story);
    return true;
}

void RaceLayoutStoryBattleInfo::SetStatus(int position, int status) {
    SetInt(m_Flash, Numbered("race_rvst%d_status", position + 1).c_str(), status);
}

void RaceLayoutStoryBattleInfo::SetRivalStatus() {
    // The plates are shown once per Create. The flag is set at the end, so a movie that is not
    // loaded yet is tried again in the next frame.
    if (m_bShow || m_Flash.GetContent() == nullptr) {
        return;
    }
    for (int d = 0; d < kMaxRivals; ++d) {
        SetStatus(d, m_DisplayRival[d] >= 0 ? kRacing : kNoRival);
    }
    SetRivalPlates();
    // In this one frame the movies step twice, here and at the end of Update.
    UpdateMovies();
    const GameInfo& info = GameInfo::GetInstance();
    // As this sits behind the m_bShow test, it happens once per race, when the plates first
    // appear. The id counts from 0, so the check begins with the forty-first episode.
    if (info.GetEpisodeID() >= kHonorCheckEpisode && !info.GetUserData().story.Lose) {
        Mode::HonorProc::ClearStoryFlag();
    }
    m_bShow = true;
}

void RaceLayoutStoryBattleInfo::SetRivalPlates() {
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    const CarDispManager* cars = CarDispManager::GetInstance();
    const int episode = GameInfo::GetInstance().GetEpisodeID();
    for (int d = 0; d < kMaxRivals; ++d) {
        if (m_DisplayRival[d] < 0) {
            continue;
        }
        const Rival& rival = m_Rivals[m_DisplayRival[d]];
        const int n = rival.number;
        SetInt(m_Flash, Numbered("rv_base%d", d + 1).c_str(), n);
        SetInt(m_Flash, Numbered("rv%d_car_id", d + 1).c_str(), d);
        // The logo is looked up by the rival's number plus 1, but it goes into the image of the
        // plate. Without a car manager the answer is taken as -1 and the image stays.
        if (const int logo = cars != nullptr ? cars->GetRaceCarLogoTex(n + 1, kLogoSize, kLogoRange) : -1; logo >= 0) {
            m_Flash.SetImage(Numbered("cmn_car_logo_s_dummy%d.tga", d), static_cast<std::uint32_t>(logo));
        }
        SetInt(m_Flash, Numbered("rv%d_chara_id", d + 1).c_str(), d);
        // A missing face is only logged; the plate keeps its image and still gets its name.
        if (d < m_Faces.GetRegisteredCount()) {
            m_Flash.SetImage(kFaceImages[d], kFirstFaceTexture + static_cast<std::uint32_t>(n));
        } else {
            Sys::Printf(Sys::kLogErrorD, "******** RaceLayoutStoryBattleInfo SetCharaFace Error  ***********\n");
            Sys::Printf(Sys::kLogErrorD,
                        "None StoryFaceTexture !!! EpisodeID:%d RivalNo:%d DispPos:%d LoadFaceTextureNum:%d\n", episode,
                        n, d, m_Faces.GetRegisteredCount());
            Sys::Printf(Sys::kLogErrorD, "******** RaceLayoutStoryBattleInfo SetCharaFace Error End ***********\n");
        }
        SetLayoutText(kRaceTextRivalCharacter + d, Numbered("_sc_rv%d_chara", d + 1), rival.name);
        // WriteGaps passes over a special rival, so this sign is not overwritten by ahead or
        // behind.
        if (rival.special) {
            SetInt(m_Flash, Numbered("rv%d_dfds_num_pm", d + 1).c_str(), kSignSpecial);
        }
    }
    m_Flash.CleanFontCache();
}

void RaceLayoutStoryBattleInfo::WriteGaps() {
    for (int d = 0; d < kMaxRivals; ++d) {
        if (m_DisplayRival[d] < 0 || m_Rivals[m_DisplayRival[d]].special) {
            continue;
        }
        const float gap = m_Rivals[m_DisplayRival[d]].gap;
        SetFloat(m_Flash, NumberedInPlace("rv%d_dff_dstn_num", d + 1).c_str(), std::fabs(gap));
        SetInt(m_Flash, NumberedInPlace("rv%d_dfds_num_pm", d + 1).c_str(), gap < 0.0f ? kSignBehind : kSignAhead);
    }
}

void RaceLayoutStoryBattleInfo::RemoveRival(int rival) {
    if (m_Flash.GetContent() != nullptr && rival >= 0 && rival < kMaxRivals) {
        // The plate is looked up while the order still names the rival; after SetDispOrder it
        // could no longer be found. A rival that is not on display changes nothing.
        for (int d = 0; d < kMaxRivals; ++d) {
            if (m_DisplayRival[d] == rival) {
                m_Rivals[rival].present = false;
                SetStatus(d, kDroppedOut);
                m_DisplayRival[d] = -1;
                break;
            }
        }
    }
    SetDispOrder();
    // Refilling skips the empty plate and writes no status, so the dropped-out mark stays on it.
    SetRivalPlates();
}

void RaceLayoutStoryBattleInfo::ReturnRival(int rival) {
    if (rival < 0 || rival >= kMaxRivals) {
        return;
    }
    m_Rivals[rival].present = true;
    // The order must be derived before the plates are filled, because SetRivalPlates skips a
    // position that still holds -1.
    SetDispOrder();
    SetRivalPlates();
    if (m_Flash.GetContent() != nullptr) {
        // The rival's index serves as the plate position, which holds as long as SetDispOrder
        // gives each rival the plate of its own number.
        SetStatus(rival, kReturned);
    }
}
