/*
 * Hands out the event link that the race displays talk to: the installed one, or a do-nothing
 * object when there is none. Get therefore has a link to return in either case, and callers need
 * no null check. The do-nothing object reports loading as finished and scenes as ended, so a
 * display that waits for either moves on.
 */
#include "APP/Layout/Hud/RaceEventLink.h"

#include "APP/System/Log/Log.h"

namespace Game {
namespace {

/// Events with nothing to play, which says so once.
class AbsentEvents final : public RaceEventLink {
public:
    void Initialize() override { Note(); }
    void Finalize() override {}
    void RegisterEvent(int /*slot*/, int /*event*/) override { Note(); }
    void RequestLoad() override { Note(); }
    bool IsLoading() override { return false; }
    void LoadStep() override {}
    void StartEvent(int /*slot*/) override { Note(); }
    bool IsSceneEnd() override { return true; }
    void Update() override {}
    void Draw() override {}
    void SetCarDataValue(int /*value*/) override {}
    void SetCarDataRun(bool /*running*/) override {}
    bool HasPendingCarData() override { return false; }
    void StepPendingCarData() override {}
    void SetDistanceMarker(int /*marker*/) override {}
    void SetNearGoal() override {}
    bool IsDisplayed() override { return false; }

    void Reset() { m_bNoted = false; }

private:
    void Note() {
        if (!m_bNoted) {
            m_bNoted = true;
            Sys::Printf(Sys::kLogError, "EventSceneManager : It has not been generated yet; the race plays no event\n");
        }
    }

    bool m_bNoted = false;
};

AbsentEvents g_absent;
RaceEventLink* g_pLink = nullptr;

}  // namespace

void RaceEventLink::Install(RaceEventLink* link) {
    g_pLink = link;
    // Withdrawing a link also passes here, so the message about missing events can be logged once
    // more afterwards.
    g_absent.Reset();
}

RaceEventLink& RaceEventLink::Get() {
    return g_pLink != nullptr ? *g_pLink : g_absent;
}

bool RaceEventLink::IsInstalled() {
    return g_pLink != nullptr;
}

}  // namespace Game
