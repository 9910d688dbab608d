// The menus' cars as pictures: each car is drawn by the menu scene into a texture render of its own, posed and framed
// by a camera flight. The menu script's interpreter keeps one for its commands; other code builds short-lived ones
// for the car-data helpers. Call Load once a frame while the cars are shown. Main thread only.
//
//     CreateRenderTexture(motion, width, height, slot, -1, 1); SetCar(slot, &param); each frame Load; ... Reset.
#pragma once

#include <array>
#include <string>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/System/File/File.h"
#include "engine/Math/Types.h"

struct CarColorRequest;

namespace k529::protobuf {
class Car;
}

namespace Mode {

class MenuCarUtilEx;

class MenuCarUtil {
public:
    static constexpr int kSlotCount = 16;
    static constexpr int kMotionCount = 2;
    static constexpr int kWorkCount = 4;
    static constexpr int kNoRender = -1;
    static constexpr std::uint32_t kFirstTexture = 0x51000000;  ///< Plus the slot.
    static constexpr int kFirstCustomColorCode = 100;  ///< A colour code from here on is custom colour code - 99.
    static constexpr float kDefaultFov = 48.0f;

    enum State : int { kIdle = -1, kLoadingMotion = 0, kRunning = 1, kAllDrawn = 2 };

    using CreateParam = CarDispManager::MenuCarCreateParam;

    MenuCarUtil();
    virtual ~MenuCarUtil();
    MenuCarUtil(const MenuCarUtil&) = delete;
    MenuCarUtil& operator=(const MenuCarUtil&) = delete;

    /// Idle again: the renders go, the motions are released and every slot is as new.
    void Reset();
    /// The slot's render id, or -1 when the menu scene has no render free or the slot is none.
    int SetRenderTexture(int width, int height, int slot);
    /// The same; when idle it also starts loading the flight below "sim:/data/" for every slot.
    int CreateRenderTexture(const std::string& motion, int width, int height, int slot, int fixedFrame, int loop);
    void SetVsStar(int value) { m_niVsStar = value; }
    /// When a script ends: idle and halted until the next Reset. The renders are forgotten, not removed.
    void Stop();
    bool IsMotionLoading() const;
    void SetRepCutAll(int loop, int fixedFrame);
    /// 0, with nothing changed, for a slot that is none or a motion not loaded yet.
    int SetIDRepCut(int slot, int loop, int fixedFrame, int motion);
    /// Once a frame.
    void Load();
    /// Has the next Load create the car; ignored, and false, while the slot's last car is still to be created.
    bool SetCar(int slot, const CreateParam* param);
    void SetDefaultDraw(int slot, bool plain);
    /// Null for a slot that is none.
    const CreateParam* GetCreateParam(int slot) const;
    /// Work 0 only: the aura of the slot's car, behind which the screen shows its colour.
    void SetupAura(int work, const k529::protobuf::Car* car);
    qoColor GetAura(int work) const;

    int GetState() const { return m_niState; }
    int GetRenderId(int slot) const;
    /// The slot's current frame of its flight.
    int GetFrame(int slot) const { return IsSlot(slot) ? m_frames[slot] : 0; }
    int GetMotionsLoaded() const { return m_niMotionsLoaded; }

    // Car data. They touch nothing of the object but the text they answer.

    /// Makes the car the player's: race slot 0, the user data's car fields, the horse power and the title.
    static void SetUserCar(const k529::protobuf::Car& car);
    /// The player's car in a colour code.
    void MakeColorParam(int colorCode, CreateParam& param);
    std::string GetColorName(int manufacturer, int visualModel, int colorCode);
    /// One line of a colour chip selector; a flag other than -1 adds a tenth value.
    std::string GetColorChipText(int chip, int manufacturer, int visualModel, int colorIndex, int flag);
    /// Custom colour number customIndex + 1.
    std::string GetCustomColorChipText(int chip, int manufacturer, int visualModel, int customIndex, int flag);

    // The makers' car groups, which no menu asks for.
    static int GetGroupCarCount(int group);
    static int GetGroupCarId(int group, int index);  ///< -1 outside the table.
    static int GetGroupLinkedCarId(int group, int index);

private:
    friend class MenuCarUtilEx;

    static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    void ReleaseMotions();
    void ResetSlotMotion();
    void StartLoad(int motion);
    /// From the file handle's image into motion `m_niMotionsLoaded`; false on a failed load.
    bool TakeLoadedMotion();
    void UpdateSlot(int slot);
    std::string ChipText(int chip, const CarColorRequest& request, int flag);

    std::array<int, kSlotCount> m_renderIds{};
    std::array<bool, kSlotCount> m_createPending{};
    std::array<int, kSlotCount> m_carIds{};
    std::array<int, kSlotCount> m_colorCodes{};
    std::array<bool, kSlotCount> m_defaultDraw{};
    std::array<CreateParam, kSlotCount> m_params;
    std::array<EventSceneCarData, kWorkCount> m_cars;
    std::array<SceneMovieData, kMotionCount> m_motions;
    std::array<SceneMovieCameraSet, kMotionCount> m_cameras;
    Sys::File::Handle m_file;
    std::array<int, kSlotCount> m_frames{};
    std::array<int, kSlotCount> m_divisors{};
    std::array<int, kSlotCount> m_loops{};
    std::array<int, kSlotCount> m_fixedFrames{};
    std::array<int, kSlotCount> m_motionSelect{};
    bool m_bHalted = false;
    int m_niState = kIdle;
    std::string m_text;
    int m_niMotionCount = 0;
    int m_niMotionsLoaded = 0;
    std::array<std::string, kMotionCount> m_paths;
    std::array<qoColor, kWorkCount> m_auras{};
    int m_niVsStar = 0;
    bool m_bLoadFailureLogged = false;
};

/// A camera's field of view for a flight's frame, in degrees: 48 when neither it nor the flight has a focal length.
float GetFlightFov(const SceneMovieCameraSet& cameras, int record);

}  // namespace Mode
