// Blinks and fades the cabinet's lamps. A lamp without a pattern is left alone, so that a test may switch it through
// LampIO.
#pragma once

class LedManager {
public:
    /// Of the RGB lamp; the dimmable lamp follows its brightness.
    enum class Mode {
        Off = 0,
        Brighten = 2,  ///< From where it stands; 300 frames from dark to full.
        Dim = 3,       ///< The reverse.
        Steady = 4,
        Blink = 5,
    };

    static void Initialize();
    static void Finalize();

    /// Until then Update does nothing.
    static void Start();
    static void Update();

    /// Switches every lamp off and ends every pattern.
    static void AllOff();

    /// Both answer the previous setting.
    static bool SetViewLampBlink(bool on);
    static bool SetVsLampBlink(bool on);

    /// Restarts the mode's frame count.
    static void SetMode(Mode mode);
    static void SetModeBrighten() { SetMode(Mode::Brighten); }
    static Mode GetMode();

    /// Red and yellow, a second each, in place of the mode.
    static void SetErrorLamp(bool on);

private:
    class impl;
};
