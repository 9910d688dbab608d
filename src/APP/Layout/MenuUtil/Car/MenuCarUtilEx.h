// Up to four cars drawn together into one texture render, each posed by its own car track of one camera flight, each
// with an aura if it has one. Screens embed one or more; each is self-contained. Main thread only.
//
//     SetMotion(name, mode); SetCar(work, slot, &param) for each car; SetRenderIndex(index);
//     each frame Update, until !IsLoading; then GetTextureRenderID; optionally SetupAura and GetAura;
//     at the end SetupAura(-1, nullptr, 0), wait until the cars are no longer drawn, RemoveCars.
#pragma once

#include <array>
#include <span>
#include <string>

#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"

class LayoutFlash;

namespace Mode {

class MenuCarUtilEx {
public:
    static constexpr int kWorkCount = 4;
    static constexpr std::uint32_t kFirstTexture = 0x51000024;  ///< Plus the render index.
    static constexpr int kFollowMode = 1;  ///< The camera follows the flight and the cars keep moving.

    enum MotionState : int { kNoMotion, kMotionLoading, kMotionLoaded };

    MenuCarUtilEx();
    virtual ~MenuCarUtilEx();
    MenuCarUtilEx(const MenuCarUtilEx&) = delete;
    MenuCarUtilEx& operator=(const MenuCarUtilEx&) = delete;

    void Reset();
    /// A flight below "sim:/data/"; in a mode other than 1 the picture is made once and then left alone.
    void SetMotion(const std::string& name, int mode);
    /// A flight already in memory, which the caller keeps.
    void SetMotionData(std::span<const std::uint8_t> image, int mode);
    void SetMotionFrame(int frame) { m_niFixedFrame = frame; }
    void SetRenderSize(float width, float height);
    void SetRenderIndex(int index) { m_niRenderIndex = index; }
    void SetHeightCorrection(int flag) { m_niHeightCorrection = flag; }
    void SetVsStar(int flag) { m_storage.SetVsStar(flag); }
    /// Gives the render's texture to a picture of the movie once it is ready.
    void SetLayoutTarget(LayoutFlash* layout, const std::string& textureName);
    /// The car of work 0 to 3 in menu car `slot`; for any work the picture is made again.
    void SetCar(int work, int slot, const CarDispManager::MenuCarCreateParam* param);
    /// Changes the wing, the roll bar and the handling flag of a work's car in place.
    void ChangeCar(int work, const CarDispManager::MenuCarCreateParam* param);
    /// Removes the render, and the cars whose creation is still to be made; every work forgets its slot.
    void RemoveCars();
    /// Work -1 and no car switch the aura off.
    void SetupAura(int work, const k529::protobuf::Car* car, std::uint32_t drawFlags);
    qoColor GetAura(int work) const;
    /// The menu scene's render index, or -1.
    int GetTextureRenderID() const { return m_storage.m_renderIds[0]; }
    /// Has the next Update place the camera from the flight again.
    void ClearCameraSet() { m_bCameraSet = false; }
    bool IsLoading() const;
    /// Once a frame.
    void Update();
    /// Poses menu car `menuCar`, in the car slot of the same number, at a frame of this work's flight in this work's
    /// render, with that frame's field of view: a ring of cars that each have a work of their own, drawn by the first.
    void PoseAt(int frame, int menuCar);
    /// Has the render keep its picture, or draw again: see Game::MenuManager::HoldRender.
    void HoldPicture(bool held);

    int GetMotionState() const { return m_niMotionState; }
    bool IsReady() const { return m_bReady; }
    int GetFrame() const { return m_niFrame; }

    /// The lowering of the tall cars 59 and 60 for the versus star screen, which is shorter.
    static void LowerTallCar(qoMatrix& body, int carId, bool vsStar);

private:
    static bool IsWork(int work) { return work >= 0 && work < kWorkCount; }
    bool AreCarsReady() const;
    /// False while the step must wait for a later frame.
    bool Prepare();
    void Pose();

    LayoutFlash* m_pLayoutTarget = nullptr;
    int m_niRenderIndex = -1;
    int m_niFixedFrame = -1;
    std::array<bool, kWorkCount> m_pending{};
    std::array<int, kWorkCount> m_slots{};
    std::array<CarDispManager::MenuCarCreateParam, kWorkCount> m_params;
    std::array<qoColor, kWorkCount> m_auras{};
    std::string m_targetName = "NULL";
    std::string m_motionName = "NULL";
    bool m_bReady = false;
    bool m_bMotionRequested = false;
    bool m_bMotionGiven = false;
    bool m_bCameraSet = false;
    int m_niMode = 0;
    int m_niFrame = 0;
    int m_niMotionState = kNoMotion;
    float m_fRenderWidth = 2720.0f;
    float m_fRenderHeight = 1530.0f;
    int m_niHeightCorrection = 0;
    bool m_bLoadFailureLogged = false;
    MenuCarUtil m_storage;  ///< Holds the flight, the car tracks, the load and, as slot 0's, the render.
};

}  // namespace Mode
