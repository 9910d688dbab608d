/*
 * Labels three marker movies once and then moves them with the rival cars. A derived class's
 * Create starts the movies; its Update writes the labels when the race library answers, and later
 * runs SetDistances and then Place, which ends with Sort. Until Sort, an entry belongs to the
 * rival of its index; afterwards rival and distance are in order of distance, while state still
 * goes by rival number. For the battle markers a country flag may have to be read from file and
 * then registered as a texture, and IsLoading drives those steps.
 */
#include "APP/Layout/Hud/RaceLayoutMarker.h"

#include <cmath>
#include <cstdio>

#include "APP/Game/Link/LinkPaths.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"
#include "Vorna/vorna.h"
#include "common/Text.h"
#include "engine/Memory/Memory.h"

namespace {

constexpr float kScreenHalfWidth = 680.0f;
constexpr float kScreenHalfHeight = 384.0f;
// Both lifts are multiplied by the marker's scale: at scale 0.5 a marker in front is raised by 45
// and one behind by 100.
constexpr float kLiftInFront = 90.0f;
constexpr float kLiftBehind = 200.0f;
constexpr float kFarthest = -1300.0f;   ///< Metres: a rival farther in front keeps its marker as it was.
constexpr float kBehindShown = 150.0f;  ///< Metres: a rival farther behind has no marker.
constexpr int kOpaque = 255;
constexpr int kNameBytes = 16;       ///< A driver's name, as the link carries it.
constexpr int kChallengeMethod = 1;  ///< The target's select method of a regional challenge.
constexpr int kCompetitionMethod = 11;
constexpr int kCompetitionCrown = 11;
constexpr int kCountryCount = 47;  ///< Flags 1 to 46.
constexpr const char* kCountryFolder = "sim:data/MENU/RaceTex/Target/";
constexpr const char* kCountryImage = "country_name_race_00.tga";
/// The crown of the player's area 0 to 9.
constexpr int kAreaCrowns[] = {1, 2, 3, 4, 10, 9, 5, 6, 7, 8};

bool IsOverseas() {
    return Sys::VersionInfo::GetInstance().GetRegionCode() > Sys::VersionInfo::REGION_JP;
}

// The distance itself is dropped; what counts is whether the race library has one to give.
bool IsTargetRace() {
    rk::STargetDistance target;
    return rkGetTargetDistance(&target);
}

void SetInt(FlashCommonInOut& movie, const char* name, int value) {
    movie.SetVariable(name, ostrel::Value(static_cast<ostrel::si32>(value)));
}

}  // namespace

RaceLayoutMarkerBase::RaceLayoutMarkerBase() {
    for (int index = 0; index < kRivalCount; ++index) {
        m_entries[index].rival = index;
    }
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ RaceLayoutMarkerBase ]\n");
}

RaceLayoutMarkerBase::~RaceLayoutMarkerBase() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ RaceLayoutMarkerBase ]\n");
}

// Puts the entries back into rival order, undoing the last Sort. Place looks up the distance by
// rival number, so it relies on this order.
void RaceLayoutMarkerBase::SetDistances(float first, float second, float third) {
    const float distances[] = {first, second, third};
    for (int index = 0; index < kRivalCount; ++index) {
        m_entries[index].rival = index;
        m_entries[index].distance = distances[index];
    }
}

// Two passes are enough for three entries, as each carries the smallest remaining distance towards
// the front. Distances 300, 100, 200 end as 100, 200, 300 with rivals 1, 2, 0; equal distances
// keep their order. The indices are reset first, so a second call on sorted entries would lose
// which rival a distance belongs to.
void RaceLayoutMarkerBase::Sort() {
    for (int index = 0; index < kRivalCount; ++index) {
        m_entries[index].rival = index;
    }
    for (int pass = 0; pass < kRivalCount - 1; ++pass) {
        for (int index = kRivalCount - 1; index > 0; --index) {
            Entry& lower = m_entries[index - 1];
            Entry& upper = m_entries[index];
            if (upper.distance < lower.distance) {
                std::swap(lower.distance, upper.distance);
                std::swap(lower.rival, upper.rival);
            }
        }
    }
}

void RaceLayoutMarkerBase::SetDistanceText(int rival, FlashCommonInOut& movie, float value) {
    if (rival < 0 || rival >= kRivalCount || movie.GetContent() == nullptr) {
        return;
    }
    // The state is read by rival number, so Place has to set it before it calls this.
    SetInt(movie, "rv_dfds_num_pm", m_entries[rival].state == kBehind ? 0 : 1);
    movie.SetVariable("rv_dff_dstn_num", ostrel::Value(value));
}

void RaceLayoutMarkerBase::Place(std::array<FlashCommonInOut, kRivalCount>& movies) {
    float scale = 0.5f;
    float lift = kLiftInFront;
    for (int rival = 0; rival < kRivalCount; ++rival) {
        Entry& entry = m_entries[rival];
        // Hidden until proven otherwise: a rival skipped by one of the continues below is not
        // drawn, whatever its movie still holds.
        entry.state = kHidden;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        m_bPointKnown[rival] = Game::RaceManager::GetRivalMarkerPos(rival, &x, &y, &z);
        if (!m_bPointKnown[rival]) {
            continue;
        }
        const float metres = entry.distance * 0.001f;
        // Signed distance in metres: negative in front, where z is below 1, and positive behind.
        // In front 3 m are taken off, so a gap of 28000 gives 28 m and w = -25; the absolute value
        // keeps w from turning positive when the gap is under 3 m.
        const float w = z < 1.0f ? -std::fabs(metres - 3.0f) : std::fabs(metres);
        if (w < 0.0f) {
            if (w <= kFarthest) {
                continue;
            }
            // The three slopes meet at their limits: at -25 both neighbours give 0.25, at -35 both
            // give 0.2. Changing a factor without its offset would make the marker jump in size
            // there.
            if (w <= -35.0f) {
                scale = 0.001f * w + 0.5f - 0.265f;
            } else if (w <= -25.0f) {
                scale = 0.005f * w + 0.5f - 0.125f;
            } else {
                scale = 0.01f * w + 0.5f;
            }
            // The flattest slope falls below zero beyond 235 m, where a tiny marker of 0.01 is
            // kept instead.
            if (scale < 0.0f) {
                scale = 0.01f;
            }
            if (scale > 0.5f) {
                scale = 0.5f;
            }
        }
        // Behind the player the size does not depend on distance: it is 0.5 up to 150 m, and past
        // that the marker is hidden.
        if (z >= 1.0f && w > kBehindShown) {
            entry.state = kHidden;
            scale = 0.5f;
        } else if (z > 1.0f) {
            entry.state = kBehind;
            lift = kLiftBehind;
            scale = 0.5f;
        } else {
            entry.state = kInFront;
            lift = kLiftInFront;
            if (scale > 0.5f) {
                scale = 0.5f;
            }
        }
        FlashCommonInOut& movie = movies[rival];
        movie.SetAlpha(z < 1.0f && w <= -15.0f ? static_cast<int>((0.00425f * w + 1.0f) * 100.0f) : kOpaque);
        movie.SetScale(100.0f * scale, 100.0f * scale);
        // Moves the movie left and up by half its scaled size, so that its middle lies over the
        // point, and then up by the scaled lift. With scale 0.5, lift 90 and a point at 680, 400
        // the position is 340, 163.
        movie.SetPosition(x - kScreenHalfWidth * scale, y - (kScreenHalfHeight * scale + lift * scale));
        SetDistanceText(rival, movie, w);
    }
    // Has to come after the loop, which uses the index as the rival number.
    Sort();
}

// The sorted entries give the order, and the rival number found in them selects the movie, its
// state and its known point. Reading the state by sorted index instead would mix up two rivals,
// since Sort does not move states.
void RaceLayoutMarkerBase::DrawMarkers(std::array<FlashCommonInOut, kRivalCount>& movies) {
    for (int index = 0; index < kRivalCount; ++index) {
        const int rival = m_entries[index].rival;
        if (m_bPointKnown[rival] && m_entries[rival].state == kInFront) {
            movies[rival].Draw();
        }
    }
    // Running backwards draws the nearest rival behind last, over the farther ones.
    for (int index = kRivalCount - 1; index >= 0; --index) {
        const int rival = m_entries[index].rival;
        if (m_bPointKnown[rival] && m_entries[rival].state == kBehind) {
            movies[rival].Draw();
        }
    }
}

// ---- Battle markers -----------------------------------------------------------------------------------------------

RaceLayoutBattleMarker::RaceLayoutBattleMarker() : LoadRequestExecute("RaceLayoutBattleMarker") {
    // Create and the destructor both call FreeData on this handle, so it is initialised before
    // either can run.
    Sys::File::InitHandle(m_file);
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ RaceLayoutBattleMarker ]\n");
}

RaceLayoutBattleMarker::~RaceLayoutBattleMarker() {
    Sys::File::FreeData(m_file);
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ RaceLayoutBattleMarker ]\n");
}

void RaceLayoutBattleMarker::Create() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.SetNames("RACE/000_CMN_RACE_RIVALMARK_USER");
        movie.Create();
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(true);
    }
    // Stands unless a flag is needed, so that IsLoading does not wait for a file that was never
    // asked for.
    m_niCountryLoad = kCountryDone;
    const Mode::TargetInfo& target = Mode::GameInfo::GetInstance().GetTargetInfo();
    if (IsOverseas() && IsTargetRace() && target.mSelectMethod != kChallengeMethod) {
        // A region id of 47 or more becomes 0 and loads nothing; id 5 loads
        // MarkerCountry_05/MarkerCountry_05.qot below the folder.
        const int country = target.regionId < kCountryCount ? target.regionId : 0;
        if (country > 0) {
            char path[128];
            std::snprintf(path, sizeof path, "%s%s%02d/%s%02d.qot", kCountryFolder, "MarkerCountry_", country,
                          "MarkerCountry_", country);
            Sys::Printf(Sys::kLogInfo, "Adversary CountryTextureFile:%s\n", path);
            Sys::File::FreeData(m_file);
            Sys::File::Load(path, m_file, nullptr, 16);
            m_niCountryLoad = kCountryNone;
        }
    }
    m_bInfoWritten = 0;
}

// Runs through the load service, or directly from IsLoading on the caller's thread when there is
// no service.
int RaceLayoutBattleMarker::execute() {
    if (IsOverseas()) {
        if (Sys::File::IsLoading(m_file)) {
            return 0;
        }
        // A flag that could not be read is left out; the marker shows no country.
        if (m_file.data != nullptr) {
            Sys::Util::SysTextureLoadBank(m_file.GetBytes(), kCountryTexture, 1, kCountryTextureBank);
        }
        Sys::File::FreeData(m_file);
    }
    // Written after the texture work, so that the main thread, once it reads kCountryDone, finds
    // that work finished.
    m_niCountryLoad = kCountryDone;
    return 0;
}

// More than a query: it also starts the registration of the flag, so it has to be polled until it
// returns false. The file must have arrived first; then the state goes from kCountryNone through
// kCountryRequested to kCountryDone.
bool RaceLayoutBattleMarker::IsLoading() {
    if (m_movies[0].IsLoading() || Sys::File::IsLoading(m_file)) {
        return true;
    }
    LoadRequest* service = LoadRequest::GetInstance();
    if (service == nullptr) {
        if (m_niCountryLoad != kCountryDone) {
            execute();
        }
        return false;
    }
    if (service->IsIdle() && m_niCountryLoad == kCountryNone) {
        // Set before the request goes out. The other way round, a quick worker could finish first
        // and have its kCountryDone overwritten, and loading would never end.
        m_niCountryLoad = kCountryRequested;
        service->Request(this);
    }
    return m_niCountryLoad != kCountryDone;
}

void RaceLayoutBattleMarker::Remove() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.Remove();
        movie.Update();
    }
}

void RaceLayoutBattleMarker::UpdateFlash() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.Update();
    }
}

// True only when all three movies report it, whereas IsLoading asks just the first.
bool RaceLayoutBattleMarker::IsRemoving() const {
    return m_movies[0].IsRemoving() && m_movies[1].IsRemoving() && m_movies[2].IsRemoving();
}

// Redirects one image of the first movie to the texture id that execute registers. The movie's
// content and texture table must be there already; otherwise the call logs a warning and changes
// nothing.
void RaceLayoutBattleMarker::SetCountryImage() {
    FlashCommonInOut& movie = m_movies[0];
    if (movie.GetContent() == nullptr) {
        Sys::Printf(Sys::kLogWarning, "[RaceLayoutBattleMarker::%s] Not pXMDDoc!!!\n", "SetCountryImage");
        return;
    }
    if (movie.GetTextureTable().empty()) {
        Sys::Printf(Sys::kLogWarning, "[RaceLayoutBattleMarker::%s] Not pResource!!!\n", "SetCountryImage");
        return;
    }
    const int index = GetMovieImageIndex(movie.GetDocument(), kCountryImage);
    // Index 0 counts as not found too.
    if (index < 1) {
        Sys::Printf(Sys::kLogWarning, "[RaceLayoutBattleMarker::%s] Not ResorceID:%d !!!\n", "SetCountryImage", index);
        return;
    }
    movie.GetTextureTable()[index] = kCountryTexture;
}

void RaceLayoutBattleMarker::WriteTargetInformation(FlashCommonInOut& movie, int marker) {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const Mode::TargetInfo& target = info.GetTargetInfo();
    SetInt(movie, "set_racemode00", 1);
    const int seat = Mode::MenuStrUtil::GetSeatNumber();
    SetInt(movie, "rvmk_id", seat);
    // The first marker stands for the opponent and gets the name and the region or flag; the other
    // two get just the mode, seat and crown.
    if (marker == 0) {
        SetLayoutText(kRaceTextMarkerName + seat, "mk1_username", target.mOpponent_Name.View());
        if (!IsOverseas()) {
            SetInt(movie, "flg_country_name_tex00", 0);
            SetInt(movie, "jp_challenge_select00", 0);
            SetLayoutText(64, "administrative_divisions01", target.mOpponent_RegionName.View());
        } else if (target.mSelectMethod == kChallengeMethod) {
            SetInt(movie, "flg_country_name_tex00", 0);
            SetInt(movie, "jp_challenge_select00", 1);
        } else {
            // The same range as in Create, so an id for which no file was requested shows no flag.
            const bool flag = target.regionId >= 1 && target.regionId < kCountryCount;
            SetInt(movie, "flg_country_name_tex00", flag ? 1 : 0);
            if (flag) {
                SetCountryImage();
            }
            SetInt(movie, "jp_challenge_select00", 0);
        }
    }
    int crown = 0;
    // The competition crown goes to all three markers and takes precedence over the opponent's
    // own. Otherwise area 4 gives crown 10, and an area outside 0 to 9 gives 0.
    if (target.mSelectMethod == kCompetitionMethod) {
        crown = kCompetitionCrown;
    } else if (marker == 0 && target.mOpponent_Crown) {
        const int area = info.GetCurrentArea();
        crown = area >= 0 && area < static_cast<int>(std::size(kAreaCrowns)) ? kAreaCrowns[area] : 0;
    }
    SetInt(movie, "rvmk_crown", crown);
}

void RaceLayoutBattleMarker::WriteInformation() {
    const bool target = IsTargetRace();
    const int rivals = Mode::GameInfo::GetInstance().GetRaceSetting().battle.nRivalNum;
    auto manager = Mode::NetManager::GetInstance();
    const Mode::NetMgr& link = Mode::NetMgr::GetInstance();
    const int ownPcb = link.GetPcbId();
    // Lives outside the marker loop, so a cabinet taken by one marker is not offered to the next.
    // Without a manager both iterators are value-initialised and compare equal, so no cabinet is
    // found.
    auto next = manager != nullptr ? manager->GetJoinedSet().begin() : std::set<int>::const_iterator();
    const auto end = manager != nullptr ? manager->GetJoinedSet().end() : std::set<int>::const_iterator();
    for (int marker = 0; marker < kRivalCount; ++marker) {
        FlashCommonInOut& movie = m_movies[marker];
        // A movie without content is passed over and not tried again before the next Create,
        // because m_bInfoWritten is set at the end regardless.
        if (movie.GetContent() == nullptr) {
            continue;
        }
        if (target) {
            WriteTargetInformation(movie, marker);
        } else {
            SetInt(movie, "set_racemode00", 0);
            // In this case the marker number itself serves as the id, and the link is not
            // consulted for a name.
            if (BattleDebugInfo::Get().m_niActive != 0) {
                SetInt(movie, "rvmk_id", marker);
            } else if (marker < rivals) {
                // The set runs in ascending order. With own cabinet 1 and cabinets 0, 1 and 3
                // joined, marker 0 takes cabinet 0 and marker 1 takes cabinet 3.
                while (next != end && (*next == ownPcb || *next < 0 || *next > 3)) {
                    ++next;
                }
                if (next != end) {
                    const int cabinet = *next++;
                    SetInt(movie, "rvmk_id", cabinet);
                    std::string name;
                    // A cabinet beyond the message list gets an empty name. The text slot below
                    // goes by cabinet, not by marker.
                    if (cabinet < static_cast<int>(link.GetMessages().size())) {
                        name = Mode::NetMgr::Impl::GetStrData(link.GetMessages()[cabinet], Mode::LinkPath::kCarName);
                    }
                    SetLayoutText(kRaceTextMarkerName + cabinet, "mk1_username", common::CutUtf8(name, kNameBytes));
                }
            } else {
                continue;
            }
            SetInt(movie, "rvmk_crown", 0);
        }
        movie.Update();
    }
    m_bInfoWritten = 1;
}

void RaceLayoutBattleMarker::Update() {
    rk::SRaceStatus status;
    if (rkGetRaceStatus(&status)) {
        // The labels take one update of their own; placing begins with the next one.
        if (m_bInfoWritten == 0) {
            WriteInformation();
        } else {
            rk::SBattleInfo battle;
            rk::STargetDistance target;
            if (rkGetBattleInfo(&battle)) {
                SetDistances(battle.fGap[0], battle.fGap[1], battle.fGap[2]);
            } else if (rkGetTargetDistance(&target)) {
                // The two missing rivals count as a million metres away, past both limits in
                // Place, so their markers stay hidden.
                SetDistances(target.fGap, kNoDistance, kNoDistance);
            }
            Place(m_movies);
        }
    }
    UpdateFlash();
}

void RaceLayoutBattleMarker::Draw() {
    if (m_bInfoWritten != 0) {
        DrawMarkers(m_movies);
    }
}

// ---- Story markers ------------------------------------------------------------------------------------------------

RaceLayoutStoryMarker::RaceLayoutStoryMarker() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ RaceLayoutStoryMarker ]\n");
}

RaceLayoutStoryMarker::~RaceLayoutStoryMarker() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ RaceLayoutStoryMarker ]\n");
}

void RaceLayoutStoryMarker::Create() {
    m_info = RivalInfo();
    for (FlashCommonInOut& movie : m_movies) {
        movie.SetNames("RACE/000_CMN_RACE_RIVALMARK_STORY");
        movie.Create();
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(true);
    }
    m_bInfoWritten = 0;
    m_bInfoSet = 0;
    m_exclamation.Set(kExclamationIdle, 0.0f, 0.0f, nullptr);
}

void RaceLayoutStoryMarker::Remove() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.Remove();
        movie.Update();
    }
}

void RaceLayoutStoryMarker::UpdateFlash() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.Update();
    }
}

bool RaceLayoutStoryMarker::IsRemoving() const {
    return m_movies[0].IsRemoving() && m_movies[1].IsRemoving() && m_movies[2].IsRemoving();
}

bool RaceLayoutStoryMarker::IsLoading() {
    return m_movies[0].IsLoading();
}

void RaceLayoutStoryMarker::SetRivalInfo(const RivalInfo& info) {
    // Later calls are ignored until Create clears m_bInfoSet; in between, changes come through
    // ShowExclamation and HideRival.
    if (m_bInfoSet != 0) {
        return;
    }
    m_info = info;
    for (int rival = 0; rival < kRivalCount; ++rival) {
        m_movies[rival].SetDrawEnable(m_info.rivals[rival].present != 0);
    }
    m_bInfoSet = 1;
}

// Marks the rival as waiting (1); StepExclamation turns that into shown (2) and then finished (3).
// The three rivals share one phase, so a second call restarts it, and a mark already showing stays
// up until the new one ends. The character in the list is not taken over.
void RaceLayoutStoryMarker::ShowExclamation(int rival, const std::array<RivalInfo::Rival, kRivalCount>& list) {
    if (rival < 0 || rival >= kRivalCount) {
        return;
    }
    m_movies[rival].SetDrawEnable(true);
    m_info.rivals[rival].special = list[rival].special;
    m_info.rivals[rival].present = list[rival].present;
    m_exclamation.Set(kExclamationStart, 0.0f, 0.0f, "RaceLayoutStoryMarker EXCLAMATION");
    m_info.rivals[rival].exclamation = 1;
}

void RaceLayoutStoryMarker::HideRival(int rival) {
    if (rival < 0 || rival >= kRivalCount) {
        return;
    }
    m_movies[rival].SetDrawEnable(false);
    m_info.rivals[rival].present = 0;
    // The value 4 matches neither test in StepExclamation, so a mark still waiting is dropped.
    m_info.rivals[rival].exclamation = 4;
}

int RaceLayoutStoryMarker::MarkerId(int rival) const {
    constexpr int kSpecialMarker = 4;
    // A special rival gets marker 4 whatever its character.
    return m_info.rivals[rival].special != 0 ? kSpecialMarker : m_info.rivals[rival].character;
}

void RaceLayoutStoryMarker::StepExclamation() {
    m_exclamation.Update();
    if (m_exclamation.IsEnded(kExclamationStart)) {
        for (int rival = 0; rival < kRivalCount; ++rival) {
            if (m_info.rivals[rival].exclamation == 1 && m_movies[rival].GetContent() != nullptr) {
                SetInt(m_movies[rival], "rvmk_excl", 1);
                m_info.rivals[rival].exclamation = 2;
                // The id is written again because ShowExclamation may have changed the special
                // flag since the labels were written.
                SetInt(m_movies[rival], "rvmk_id", MarkerId(rival));
            }
        }
        m_exclamation.Set(kExclamationShown, 0.0f, 3.0f, "RaceLayoutStoryMarker EXCLAMATION");
    } else if (m_exclamation.IsEnded(kExclamationShown)) {
        for (int rival = 0; rival < kRivalCount; ++rival) {
            if (m_info.rivals[rival].exclamation == 2 && m_movies[rival].GetContent() != nullptr) {
                SetInt(m_movies[rival], "rvmk_excl", 0);
                m_info.rivals[rival].exclamation = 3;
            }
        }
        m_exclamation.Set(kExclamationIdle, 0.0f, 0.0f, nullptr);
    }
}

void RaceLayoutStoryMarker::Update() {
    rk::SRaceStatus status;
    rk::SStoryRivalGap gaps;
    if (rkGetRaceStatus(&status) && rkGetStoryRivalGap(&gaps)) {
        // Waits for SetRivalInfo, since until then the record holds just the defaults from Create.
        // Unlike the battle markers, these are placed in the same update that labels them.
        if (m_bInfoSet != 0 && m_bInfoWritten == 0) {
            for (int rival = 0; rival < kRivalCount; ++rival) {
                FlashCommonInOut& movie = m_movies[rival];
                if (movie.GetContent() != nullptr) {
                    SetInt(movie, "rvmk_id", MarkerId(rival));
                    SetInt(movie, "rvmk_excl", 0);
                    movie.Update();
                }
            }
            m_bInfoWritten = 1;
        }
        if (m_bInfoWritten != 0) {
            StepExclamation();
            SetDistances(gaps.fGap[0], gaps.fGap[1], gaps.fGap[2]);
            Place(m_movies);
        }
    }
    UpdateFlash();
}

// DrawMarkers does not look at the present flag; an absent rival is left to the draw switch that
// SetRivalInfo and HideRival turn off on its movie.
void RaceLayoutStoryMarker::Draw() {
    if (m_bInfoWritten != 0) {
        DrawMarkers(m_movies);
    }
}
