#include "APP/Layout/Hud/RaceManagerLink.h"

#include "APP/System/Log/Log.h"

namespace Game {
namespace {

/// Answers like a race view without a race manager, and says so once.
class AbsentRaceManager final : public RaceManagerLink {
public:
    int GetSceneType() const override {
        Note();
        return m_niSceneType;
    }
    void SetSceneType(int type) override {
        Note();
        m_niSceneType = type;
    }
    bool GetPause() const override {
        Note();
        return false;
    }
    void SetPause(bool /*pause*/) override { Note(); }
    void RaceSoundStart(bool /*force*/) override { Note(); }
    int GetJunctionType() const override {
        Note();
        return kNoJunctionType;
    }
    bool GetRivalMarkerPos(int /*rival*/, float& /*x*/, float& /*y*/, float& /*z*/) const override {
        Note();
        return false;
    }
    void SetSceneColor(float /*r*/, float /*g*/, float /*b*/, float /*a*/) override { Note(); }
    void SetDrawFlags(unsigned /*flags*/) override { Note(); }

    void Reset() {
        m_bNoted = false;
        m_niSceneType = kRaceSceneView;
    }

private:
    void Note() const {
        if (!m_bNoted) {
            m_bNoted = true;
            Sys::Printf(Sys::kLogError, "Game::RaceManager : It has not been generated yet\n");
        }
    }

    mutable bool m_bNoted = false;
    int m_niSceneType = kRaceSceneView;  ///< Kept, so that the displays see their own changes.
};

AbsentRaceManager g_absent;
RaceManagerLink* g_pLink = nullptr;

}  // namespace

void RaceManagerLink::Install(RaceManagerLink* link) {
    g_pLink = link;
    g_absent.Reset();
}

RaceManagerLink& RaceManagerLink::Get() {
    return g_pLink != nullptr ? *g_pLink : g_absent;
}

bool RaceManagerLink::IsInstalled() {
    return g_pLink != nullptr;
}

}  // namespace Game
