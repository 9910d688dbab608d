// What the race displays and consoles ask of the race manager: its scene type, pause, race sounds, the junction ahead
// and the rivals' marker points. The race manager installs itself; until then every question is logged once and
// answered as by a race view that is not paused and has no junction and no markers. Main thread only.
#pragma once

namespace Game {

/// What the race picture is doing.
enum RaceSceneType : int {
    kRaceSceneView = 0,          ///< The race view: the library steps, and the HUD shows.
    kRaceSceneEvent = 1,         ///< An event scene's camera.
    kRaceSceneEventOnly = 2,     ///< An event scene's camera, with no event scene to step.
    kRaceSceneIntroduction = 3,  ///< The start scene with the opponents' introduction.
    kRaceSceneWait = 4,          ///< Waits to be moved on to the introduction or the race view.
};

/// The shape of the junction ahead, for the signpost.
inline constexpr int kNoJunctionType = 3;

class RaceManagerLink {
public:
    virtual ~RaceManagerLink() = default;

    /// Null withdraws it. The link must outlive its installation.
    static void Install(RaceManagerLink* link);
    /// The installed link, or one that answers the defaults.
    static RaceManagerLink& Get();
    static bool IsInstalled();

    virtual int GetSceneType() const = 0;
    virtual void SetSceneType(int type) = 0;
    virtual bool GetPause() const = 0;
    virtual void SetPause(bool pause) = 0;
    /// The engine sounds of the race; `force` starts them again though they run.
    virtual void RaceSoundStart(bool force) = 0;
    /// 0 to 2, or kNoJunctionType.
    virtual int GetJunctionType() const = 0;
    /// Rival 0 to 2: screen x, y in pixels and the projected depth of the point above its car.
    virtual bool GetRivalMarkerPos(int rival, float& x, float& y, float& z) const = 0;
    /// The clear colour of the race view while the course is not drawn, and what of the race is drawn.
    virtual void SetSceneColor(float r, float g, float b, float a) = 0;
    virtual void SetDrawFlags(unsigned flags) = 0;
};

}  // namespace Game
