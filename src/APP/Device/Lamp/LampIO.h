// The cabinet's four lamps, switched directly. The game goes through LedManager, which creates this.
#pragma once

namespace Sys::Device {

class LampIO {
public:
    static void Initialize();
    static void Finalize();

    /// Hands the lamps to the I/O board; JvioControl::Update calls it.
    static void Update();

    static void ViewLampOn();
    static void ViewLampOff();
    static bool IsViewLampLit();

    static void VsLampOn();
    static void VsLampOff();

    /// The dimmable lamp. Levels run from 0 to kMaxLampLevel, and are kept while a lamp is off.
    static void LampOn();
    static void LampOff();
    static void SetLevel(int level);

    /// The RGB lamp.
    static void ColorOn();
    static void ColorOff();
    static void SetColor(int red, int green, int blue);
};

}  // namespace Sys::Device
