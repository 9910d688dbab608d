/*
 * Fills the rival plates in two stages and then keeps their distances up to date. SetPlates writes
 * the texts before the race; during the count-down OnStep calls SetRivalStatus, which sets seats,
 * cars and logos and lets Draw show the plates. After that each step writes the gaps, until the
 * race has a result. The rivals come from one of three sources: the target, the test adversaries
 * or the linked cabinets. The shared flag BattleDebugInfo::m_niActive selects the test data in
 * both stages, so SetPlates has to run before the steps.
 */
#include "APP/Layout/Hud/Screens/RaceLayoutBattleInfo.h"

#include <cmath>
#include <string>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Link/LinkPaths.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace {

using Mode::GameInfo;

constexpr int kCabinetCount = 4;
constexpr int kCompetition = 11;
constexpr int kSignAhead = 0;
constexpr int kSignBehind = 1;
constexpr int kSignHidden = 3;  ///< The competition shows no distance.
constexpr int kLogoSize = 0;
constexpr int kLogoRange = 2;

std::string Numbered(const char* format, int number) {
    char name[40];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

// The distances start at a huge value, so that a status nobody has filled in does not look like a
// car at the goal.
void ResetStatus(rk::SRaceStatus& status) {
    status = {};
    status.fRestDist.fill(1e9f);
    status.fRetireCountDown = 5.0f;
}

void SetName(int rival, std::string_view name) {
    SetLayoutText(kRaceTextRivalName + rival, Numbered("_sc_%d_name", rival + 1), name);
}

void SetTitle(int rival, std::uint32_t code) {
    // Each rival owns three consecutive text ids: rival 2 uses the first title id plus 6, 7 and 8.
    const int first = kRaceTextRivalTitle + 3 * rival;
    SetLayoutTextList(first, first + 1, first + 2, code, "_sc__shogo00", "_sc_shogo00_00", "_sc_shogo00_01");
}

void SetCarSpec(int rival, const std::string& text) {
    SetLayoutText(kRaceTextRivalCarStatus + rival, Numbered("_sc_%d_carspec", rival + 1), text);
}

void SetTestOpponentTexts(int rival, const BattleDebugInfo::Adversary& test) {
    SetName(rival, test.name);
    SetLayoutText(kRaceTextRivalTitle + 3 * rival, Numbered("_sc_%d_syogo", rival + 1), test.title);
    Mode::MenuStrUtil text;
    SetCarSpec(rival, text.GetHorsePowerString(test.car, test.tunePower, test.tuneHandling));
}

}  // namespace

void RaceLayoutBattleInfo::Create() {
    m_Flash.SetNames("RACE/B021_05_3_GHOST_RACE_01");
    CreateMovies(true);
    // The plates stay hidden until SetRivalStatus has filled them.
    m_bShow = false;
    ResetStatus(m_RaceStatus);
}

void RaceLayoutBattleInfo::Draw() {
    if (m_bShow) {
        LayoutScreen::Draw();
    }
}

std::array<int, RaceLayoutBattleInfo::kMaxRivals> RaceLayoutBattleInfo::GetLinkedRivals(int& count) {
    std::array<int, kMaxRivals> rivals{-1, -1, -1};
    count = 0;
    const int own = Mode::NetMgr::GetInstance().GetPcbId();
    const std::shared_ptr<Mode::NetManager> link = Mode::NetManager::GetInstance();
    // The result is packed from the front and the rest stays -1. With own id 1 and cabinets 1 and
    // 3 joined it is {3, -1, -1} and count is 1, so callers must stop at count before they use an
    // entry as an index.
    for (const int pcb : link->GetJoinedSet()) {
        // A cabinet number that no cabinet can have is skipped.
        if (pcb == own || pcb < 0 || pcb >= kCabinetCount || count == kMaxRivals) {
            continue;
        }
        rivals[count++] = pcb;
    }
    return rivals;
}

void RaceLayoutBattleInfo::SetPlates() {
    const Mode::PlayMode kind = GameInfo::GetInstance().GetPlayMode();
    if (kind != Mode::PlayMode::Versus && kind != Mode::PlayMode::Target) {
        return;
    }
    int rivals = 1;
    if (kind == Mode::PlayMode::Versus) {
        rivals = GameInfo::GetInstance().GetRaceSetting().battle.nRivalNum;
        // A versus race without rivals switches the test data on for the whole program, not just
        // for this call; SetRivalStatus and OnStep read the same flag later.
        if (rivals == 0) {
            BattleDebugInfo::Get().m_niActive = 1;  // its adversaries stand in for the rivals
            rivals = kMaxRivals;
        }
    }
    SetRivalPlates(rivals);
    m_Flash.CleanFontCache();
}

void RaceLayoutBattleInfo::SetRivalPlates(int rivals) {
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    const GameInfo& info = GameInfo::GetInstance();
    const bool target = info.GetPlayMode() == Mode::PlayMode::Target;
    const BattleDebugInfo& test = BattleDebugInfo::Get();
    int linkedCount = 0;
    const auto linked = GetLinkedRivals(linkedCount);
    const std::shared_ptr<Mode::NetManager> link = Mode::NetManager::GetInstance();
    const auto& messages = link->GetMessages();
    Mode::MenuStrUtil text;
    // Status 1 marks a plate as empty and 0 as taken. All plates are emptied first, so none keeps
    // a rival from an earlier call.
    for (int n = 1; n <= kMaxRivals; ++n) {
        SetInt(m_Flash, Numbered("race_rvst%d_status", n).c_str(), 1);
    }
    for (int n = 0; n < std::min(rivals, kMaxRivals); ++n) {
        SetInt(m_Flash, Numbered("race_rvst%d_status", n + 1).c_str(), 0);
        if (target) {
            const Mode::TargetInfo& opponent = info.GetTargetInfo();
            SetName(n, opponent.mOpponent_Name.View());
            SetTitle(n, opponent.mOpponent_HonorValue);
            SetCarSpec(n, std::string(opponent.mOpponent_CarSpec.View()));
        } else if (test.m_niActive != 0) {
            if (const BattleDebugInfo::Adversary* adversary = test.FindAdversary(n)) {
                SetTestOpponentTexts(n, *adversary);
            }
        } else {
            // The cabinet id is the index into the messages. The count is tested first, because an
            // entry beyond it is -1; the size test keeps an id without a message from reading past
            // the end.
            if (n >= linkedCount || static_cast<size_t>(linked[n]) >= messages.size()) {
                break;
            }
            using Mode::NetMgr;
            const k529::protobuf::Message& message = messages[linked[n]];
            SetName(n, NetMgr::Impl::GetStrData(message, Mode::LinkPath::kCarName));
            SetTitle(n, static_cast<std::uint32_t>(NetMgr::Impl::GetIntData(message, Mode::LinkPath::kCarTitle)));
            SetCarSpec(n,
                       text.GetHorsePowerString(NetMgr::Impl::GetIntData(message, Mode::LinkPath::kCarVisualModel),
                                                NetMgr::Impl::GetIntData(message, Mode::LinkPath::kCarTunePower),
                                                NetMgr::Impl::GetIntData(message, Mode::LinkPath::kCarTuneHandling)));
        }
    }
}

void RaceLayoutBattleInfo::OnStep() {
    // Without the reset, a failed query would leave the values of the previous frame in place.
    ResetStatus(m_RaceStatus);
    if (m_Flash.GetContent() == nullptr || !RaceReadout::GetInstance().GetRaceStatus(m_RaceStatus) ||
        !UpdateRaceData()) {
        return;
    }
    // The plates are set up during the count-down only. This is reached on each of its frames, but
    // SetRivalStatus returns at once after its first success. A rival number of 0 is the test data
    // case, which fills all three plates.
    if (m_RaceStatus.fCountDown > 0.0f) {
        SetRivalStatus(m_nRivalNum != 0 ? m_nRivalNum : kMaxRivals);
    }
    rk::SPlayResult result;
    // Once there is a result the gaps are no longer written, so the plates keep the last distances
    // of the race.
    if (!RaceReadout::GetInstance().GetPlayResult(result)) {
        BattleDebugInfo& test = BattleDebugInfo::Get();
        if (test.m_niActive != 0) {
            test.Update();
            WriteGaps(kMaxRivals, true);
        } else {
            WriteGaps(m_nRivalNum, false);
        }
    }
}

bool RaceLayoutBattleInfo::UpdateRaceData() {
    RaceReadout& race = RaceReadout::GetInstance();
    rk::SBattleInfo battle;
    rk::STargetDistance target;
    // The battle query comes first, and the target query is asked only if it gives no answer. The
    // kind stored here decides which branch SetRivalStatus takes. The library's millimetres become
    // metres: 12500 is kept as 12.5.
    if (race.GetBattleInfo(battle)) {
        m_nKind = kBattle;
        m_nInfo = battle.nRank;
        m_nRivalNum = GameInfo::GetInstance().GetRaceSetting().battle.nRivalNum;
        for (int i = 0; i < kMaxRivals; ++i) {
            m_fGap[i] = battle.fGap[i] * 0.001f;
        }
        return true;
    }
    if (race.GetTargetDistance(target)) {
        m_nRivalNum = 1;
        m_fGap = {target.fGap * 0.001f, 0.0f, 0.0f};
        m_nInfo = target.bLost ? 1 : 0;
        m_nKind = kTarget;
        return true;
    }
    return false;
}

void RaceLayoutBattleInfo::SetRivalStatus(int rivals) {
    // m_bShow doubles as the mark that the plates are done; only Create clears it.
    if (m_bShow || m_Flash.GetContent() == nullptr) {
        return;
    }
    const BattleDebugInfo& test = BattleDebugInfo::Get();
    int linkedCount = 0;
    const auto linked = GetLinkedRivals(linkedCount);
    for (int n = 1; n <= kMaxRivals; ++n) {
        SetInt(m_Flash, Numbered("race_rvst%d_status", n).c_str(), 1);
    }
    for (int n = 0; n < std::min(rivals, kMaxRivals); ++n) {
        SetInt(m_Flash, Numbered("race_rvst%d_status", n + 1).c_str(), 0);
        const std::string base = Numbered("rv_base%d", n + 1);
        const std::string car = Numbered("rv%d_car_id", n + 1);
        if (m_nKind == kTarget) {
            // The single opponent of a target race has no cabinet of its own, so the plate takes
            // its base from GetSeatNumber.
            SetInt(m_Flash, base.c_str(), Mode::MenuStrUtil::GetSeatNumber());
            SetInt(m_Flash, car.c_str(), n);
            SetCarLogo(n);
        } else if (test.m_niActive != 0) {
            if (const BattleDebugInfo::Adversary* adversary = test.FindAdversary(n)) {
                SetInt(m_Flash, base.c_str(), n);
                SetInt(m_Flash, car.c_str(), n);
                SetTestOpponentTexts(n, *adversary);
            }
        } else {
            if (n >= linkedCount) {
                break;
            }
            // The base follows the cabinet id and the car id follows the plate. With own id 1 and
            // rivals 0, 2 and 3, the second plate gets base 2 and car id 1.
            SetInt(m_Flash, base.c_str(), linked[n]);
            SetInt(m_Flash, car.c_str(), n);
            SetCarLogo(n);
        }
    }
    m_bShow = true;
}

void RaceLayoutBattleInfo::WriteGaps(int rivals, bool testData) {
    // Both tests are needed: the select method belongs to the target info and says nothing about a
    // versus race.
    const bool competition = GameInfo::GetInstance().GetTargetInfo().mSelectMethod == kCompetition &&
                             GameInfo::GetInstance().GetPlayMode() == Mode::PlayMode::Target;
    for (int n = 0; n < std::min(rivals, kMaxRivals); ++n) {
        float gap = m_fGap[n];
        if (testData) {
            const BattleDebugInfo::Adversary* adversary = BattleDebugInfo::Get().FindAdversary(n);
            // A plate without an adversary keeps what it last showed.
            if (adversary == nullptr) {
                continue;
            }
            gap = adversary->gap;
        }
        const std::string sign = Numbered("rv%d_dfds_num_pm", n + 1);
        if (competition) {
            SetInt(m_Flash, sign.c_str(), kSignHidden);
            continue;
        }
        // The distance goes out without its sign, which has a variable of its own: -12.5 becomes
        // 12.5 and kSignBehind.
        SetFloat(m_Flash, Numbered("rv%d_dff_dstn_num", n + 1).c_str(), std::fabs(gap));
        SetInt(m_Flash, sign.c_str(), gap < 0.0f ? kSignBehind : kSignAhead);
    }
}

void RaceLayoutBattleInfo::SetCarLogo(int rival) {
    const CarDispManager* cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return;
    }
    // Cars are counted with the player at 0, so rival 0 is car 1, while the image names in the
    // movie count rivals from 0. A negative answer means no logo, and the movie keeps its own
    // image.
    if (const int logo = cars->GetRaceCarLogoTex(rival + 1, kLogoSize, kLogoRange); logo >= 0) {
        m_Flash.SetImage(Numbered("cmn_car_logo_s_dummy%d.tga", rival), static_cast<std::uint32_t>(logo));
    }
}
