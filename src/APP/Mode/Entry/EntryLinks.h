// What the entry menus need of the devices and of the parts that are built on top of them or beside them: the card
// reader and vendor, the menu cars behind the screens, the car information screen and the car stands of the purchase.
// The start-up code fills in what the build has; whatever is left as it is behaves as a build without that part, and
// says so in the log once. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "APP/Device/Wire/IcCardResponse.h"
#include "APP/Layout/Script/ScriptLinks.h"

namespace k529::protobuf {
class Car;
}

class FlashCommonInOut;
class LayoutScript;

namespace Mode {

class MenuNetUtil;

/// The IC card readers and the card vendor, as the entry menus use them. The default one is the cabinet's own.
class EntryDevices {
public:
    enum VendorControl : int { kReset, kEject, kCarry, kEjectRF, kGetStatus, kControlCount };

    virtual ~EntryDevices() = default;

    virtual bool IsReaderBusy(int channel);
    /// False when the reader did not take the request (switched off, or in error).
    virtual bool WaitTouch(int channel, int seconds, int flags);
    virtual int GetReaderResult(int channel);
    virtual const Sys::Device::IcCardResponse* GetCard(int channel);
    virtual bool CancelReader(int channel);
    virtual bool SetReaderLed(int channel, int pattern);

    virtual bool IsVendorBusy();
    virtual bool IsVendorError();
    virtual int GetVendorErrorValue();
    virtual std::string GetVendorErrorText();
    virtual unsigned GetVendorStatusBits();
    /// False when the vendor refused the control.
    virtual bool StartVendorControl(int control);
};

/// The menu cars of the menu script's car utility: sixteen slots, of which work 0 is the car behind a screen.
class EntryMenuCars {
public:
    struct Aura {
        float display = 0.0f;
        float red = 0.0f;
        float green = 0.0f;
        float blue = 0.0f;
    };

    virtual ~EntryMenuCars() = default;

    /// Ignored for a slot that has been asked for already.
    virtual void RequestMenuCar(int /*slot*/, const k529::protobuf::Car& /*car*/) {}
    /// The car that a slot shows, or null.
    virtual const k529::protobuf::Car* GetMenuCar(int /*slot*/) const { return nullptr; }
    /// 0 until the car display has taken it.
    virtual int SetIDRepCut(int /*slot*/, int /*repetition*/, int /*cut*/, int /*selection*/) { return 1; }
    virtual void SetAllCarState(int /*state*/, int /*value*/) {}
    /// Work -1, or no car, sets no work up.
    virtual void SetupAura(int /*work*/, const k529::protobuf::Car* /*car*/) {}
    virtual Aura GetAura(int /*work*/) const { return {}; }
};

/// A car turning on a stand, drawn into a texture render: the display of the colour and transmission screens and each
/// slot of the car carousel.
class EntryCarStand {
public:
    virtual ~EntryCarStand() = default;

    virtual void Reset() {}
    /// The flight below "sim:/data/"; mode 1 also takes its camera.
    virtual void SetMotion(const std::string& /*file*/, int /*mode*/) {}
    virtual void SetMotionFrame(int /*frame*/) {}  ///< -1 plays the flight through.
    virtual void SetCar(int /*work*/, int /*menuCar*/, const k529::protobuf::Car& /*car*/) {}
    virtual void SetRenderIndex(int /*index*/) {}
    virtual bool IsLoading() { return false; }
    /// Once a frame while shown; `everyFrame` renders every frame and takes the camera again.
    virtual void Update(bool /*everyFrame*/) {}
    virtual void RemoveCars() {}
    /// The picture, or -1 while there is none.
    virtual int GetTexture() const { return -1; }
    /// For the carousel: the field of view and pose of the flight's frame for menu car `menuCar` in render 0.
    virtual void PoseAt(int /*frame*/, int /*menuCar*/) {}
};

/// The car information screen and its eight pages, which the hub starts and pages through.
class EntryCarInfoScreen {
public:
    virtual ~EntryCarInfoScreen() = default;

    virtual void Initialize(LayoutScript* script, MenuNetUtil* net, FlashCommonInOut* layout) = 0;
    virtual void Create() = 0;
    virtual bool IsNowPage(int page) const = 0;
    /// False for a page outside 1 to 8.
    virtual bool RequestPage(int page) = 0;
    virtual void Update() = 0;
    virtual void Terminate() = 0;
};

struct EntryLinks {
    static EntryLinks& Get();

    std::function<std::unique_ptr<EntryDevices>()> createDevices = [] { return std::make_unique<EntryDevices>(); };
    /// Empty: the build shows no menu cars.
    std::function<std::unique_ptr<EntryMenuCars>(LayoutScript& script)> createMenuCars;
    /// Empty: the purchase screens show no car.
    std::function<std::unique_ptr<EntryCarStand>()> createCarStand;
    /// The car information screen, which the start-up code installs.
    std::function<std::unique_ptr<EntryCarInfoScreen>()> createCarInfo;
    /// The wheel's click for a cursor move; by default the one that the menu scripts give.
    std::function<void()> clickHandle = [] { ScriptLinks::Get().clickHandle(); };
};

}  // namespace Mode
