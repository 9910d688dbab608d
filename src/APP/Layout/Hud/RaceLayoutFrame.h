// What every element of the race display shares: one layout movie, and the operations with which its owner creates,
// loads, steps, draws and removes it. Main thread only.
//
//     element.Create();  element.UpdateFlash();            // at the start of the race display
//     while (element.IsLoading()) element.UpdateFlash();   // once a frame, with the other elements
//     element.Update();  element.Draw();                    // each race frame, Draw in the owner's order
//     if (!element.IsRemoving()) { element.Remove(); element.UpdateFlash(); }
//
// An element writes the values it shows into named variables of its movie, and only once the movie has content: a
// step before that writes nothing and keeps the element hidden. The base only saves each element the same forwarding
// functions; elements are never used through it.
#pragma once

#include "APP/Layout/Base/ScreenMovies.h"

class RaceLayoutFrame {
public:
    void Remove() { m_Flash.Remove(); }
    /// Writes a pending in, out or reset request, takes the loading a step further and plays one frame.
    void UpdateFlash() { m_Flash.Update(); }
    bool IsRemoving() const { return m_Flash.IsRemoving(); }
    /// One loader step; true while a file still loads or the content is not yet created.
    bool IsLoading() { return m_Flash.IsLoading(); }
    bool IsSEEnable() const { return m_Flash.IsSEEnable(); }
    void SetSEEnable(bool enable) { m_Flash.SetSEEnable(enable); }

    /// Its movie, for tests and viewers.
    FlashCommonInOut& GetFlash() { return m_Flash; }

protected:
    RaceLayoutFrame() = default;
    ~RaceLayoutFrame() = default;

    /// Names the movie "RACE/..." or "COM/..." and starts loading it, with its update and draw switched on.
    void CreateMovie(const char* path);

    bool HasContent() const { return m_Flash.GetContent() != nullptr; }
    void SetInt(const char* name, int value);
    void SetFloat(const char* name, float value);
    int GetInt(const char* name) const { return m_Flash.GetInt(name); }

    FlashCommonInOut m_Flash;
};
