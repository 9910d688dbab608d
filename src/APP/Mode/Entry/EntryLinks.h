// What the entry menus need of the devices and of the parts that are built on top of them or beside them: the card
// reader and vendor, the menu cars behind the screens, the car information screen and the car stands of the purchase.
// Each link makes the cabinet's own part, except the car information screen, which is built on the entry menus and
// which the start-up code installs. Tests put stand-ins in their place. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "APP/Device/Wire/IcCardResponse.h"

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
    virtual void RequestMenuCar(int slot, const k529::protobuf::Car& car) = 0;
    /// The car that a slot shows, or null.
    virtual const k529::protobuf::Car* GetMenuCar(int slot) const = 0;
    /// 0 until the car display has taken it.
    virtual int SetIDRepCut(int slot, int repetition, int cut, int selection) = 0;
    virtual void SetAllCarState(int state, int value) = 0;
    /// Work -1, or no car, sets no work up.
    virtual void SetupAura(int work, const k529::protobuf::Car* car) = 0;
    virtual Aura GetAura(int work) const = 0;
};

/// A car turning on a stand, drawn into a texture render: the display of the colour and transmission screens and each
/// slot of the car carousel.
class EntryCarStand {
public:
    virtual ~EntryCarStand() = default;

    virtual void Reset() = 0;
    /// The flight below "sim:/data/"; mode 1 also takes its camera.
    virtual void SetMotion(const std::string& file, int mode) = 0;
    virtual void SetMotionFrame(int frame) = 0;  ///< -1 plays the flight through.
    virtual void SetCar(int work, int menuCar, const k529::protobuf::Car& car) = 0;
    virtual void SetRenderIndex(int index) = 0;
    virtual bool IsLoading() = 0;
    /// Once a frame while shown; `everyFrame` renders every frame and takes the camera again.
    virtual void Update(bool everyFrame) = 0;
    virtual void RemoveCars() = 0;
    /// The picture, or -1 while there is none.
    virtual int GetTexture() const = 0;
    /// For the carousel: the field of view and pose of the flight's frame for menu car `menuCar` in render 0.
    virtual void PoseAt(int frame, int menuCar) = 0;
    /// For the carousel, while none of its cars moves: its render keeps the picture that it has.
    virtual void HoldPicture(bool held) = 0;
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

/// The cabinet's menu cars behind the screens of `script`: the car works of the script's car loader, which is the
/// menus' own.
std::unique_ptr<EntryMenuCars> MakeMenuCarWorks(LayoutScript& script);
/// The cabinet's car stand: a car work of its own, drawn by the menu scene.
std::unique_ptr<EntryCarStand> MakeCarWorkStand();

struct EntryLinks {
    static EntryLinks& Get();

    std::function<std::unique_ptr<EntryDevices>()> createDevices = [] { return std::make_unique<EntryDevices>(); };
    std::function<std::unique_ptr<EntryMenuCars>(LayoutScript& script)> createMenuCars = MakeMenuCarWorks;
    std::function<std::unique_ptr<EntryCarStand>()> createCarStand = MakeCarWorkStand;
    /// The car information screen, which the start-up code installs.
    std::function<std::unique_ptr<EntryCarInfoScreen>()> createCarInfo;
};

}  // namespace Mode
