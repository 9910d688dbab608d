// The race's information panel: race time and time left, speed, the course map's picture, the player's name, title,
// class, car power and nameplate, the view mark, a rival icon, and the prompt with which the player lets a linked
// cabinet's challenge in during the race. Main thread only.
#pragma once

#include "APP/Layout/Hud/RaceLayoutFrame.h"
#include "APP/System/File/LoadRequest.h"

class RaceLayoutRaceBasic : public LoadRequestExecute, public RaceLayoutFrame {
public:
    RaceLayoutRaceBasic() : LoadRequestExecute("RaceLayoutRaceBasic") {}
    ~RaceLayoutRaceBasic() override = default;

    void Create();
    void Remove();
    bool IsLoading();
    void Update();
    /// Only once the texts have been written.
    void Draw();
    void DrawText() { m_Flash.DrawUpdateText(); }

    /// Puts the player's own nameplate in the place of the standard one.
    void SetCustomNamePlate();

    /// Nothing to load on the worker.
    int execute() override { return 0; }

    /// The course map's picture for a stage position 1 to 14, else 0.
    static int GetCoursePicture(int position);

    /// The view mark: "get_view" and "pict_point" for the link's mode state, the player's view (0 outside, 1
    /// cockpit), the stop flag and the car's size class.
    struct ViewMark {
        int view;
        int point;
    };
    static ViewMark GetViewMark(int modeState, int view, bool stop, int sizeClass);

    /// The owner sets it right after Create for the time attack: the view mark then shows as for the cockpit.
    int m_bStop = 0;

    bool AreTextsWritten() const { return m_bTextsWritten != 0; }

private:
    void WriteRunning(int state, const struct RaceBasicReadings& readings);
    void WriteTexts(bool story);
    void StepChallengePrompt(int state, bool battle);

    int m_bTextsWritten = 0;
    int m_niRivalIcon = 0;
    int m_niNamePlateState = 0;
    int m_bCustomNamePlate = 0;
};
