// The car's instruments: the speed and revolution meter, with boost and shift lamp, and the gear with its gearbox.
//
// The meter's movie is chosen by the player's car and meter setting, by day or by night. The game does not push its
// needles: it lends the movie a root object "ostrel" whose functions the movie's scripts call every frame, and which
// read the race library's meter there and then. One meter exists at a time. Main thread only.
#pragma once

#include <string>

#include "APP/Layout/Hud/RaceLayoutFrame.h"

class RaceLayoutMeter : public RaceLayoutFrame {
public:
    virtual ~RaceLayoutMeter() = default;

    /// The meter stays invisible until the race starts.
    void Create();
    /// Lends the movie its functions once it is made, then steps it.
    void UpdateFlash();
    /// Shows the meter from the first frame of the count-down or the run.
    void Update();
    /// Skips one frame after the player's view has changed, while the movie changes its layout.
    void Draw();

    /// "RACE/" with the meter's number, "D" or "N", and its name; sets the shift lamp's limit too.
    static std::string MakeMoviePath(int meterChoice, int carModel, bool night);
    /// 1, or 7 for the meters whose lamp has seven steps.
    static int GetLampLimit();

private:
    void RegisterFunctions();

    int m_bShow = 0;
    /// The movie that holds the functions; a new one is lent them anew. Kept once lent: the object that holds them
    /// costs memory each time that it is made.
    const ostrel::Content* m_pLentTo = nullptr;
};

class RaceLayoutGearShift : public RaceLayoutFrame {
public:
    virtual ~RaceLayoutGearShift() = default;

    void Create();
    void Update();
    /// Limits the gear to the gearbox's top gear; neutral and reverse pass as they are.
    void SetGear(int gear);
    void Draw();

private:
    int m_bShow = 0;
};
