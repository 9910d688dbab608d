// Still pictures of players' cars for the terminal's lists. For each car that a page asks for, the car is created in
// the car display, drawn for a few frames into one of five renders of the menu scene and released again; the render
// keeps the picture. One car at a time. Made after the menu scene, and gone before it. Main thread only.
//
// Pages write the cars they want into the "NowTab" block of GetRequest, call Update every frame and ask for each
// picture with GetCarTexture. Without an instance every call logs an error and answers 0, null or -1.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "Vorna/Interface/rkCarRecords.h"
#include "engine/Math/Types.h"

namespace Game::CarListManager {

inline constexpr int kEntryCount = 32;
inline constexpr int kRenderedEntries = 5;  ///< Only these own a render.
inline constexpr int kFirstMenuCar = 11;    ///< The car display's slots that the list takes in turn.
inline constexpr int kLastMenuCar = 15;
inline constexpr int kNoMenuCar = 16;
inline constexpr std::uint32_t kFirstTexture = 0x51001000;  ///< Plus the entry.
inline constexpr int kPictureWidth = 624;
inline constexpr int kPictureHeight = 352;

/// A car that a page asks for; car id 0 is none.
struct MenuCarEntry {
    std::uint32_t carId = 0;  ///< The server's.
    CarDispManager::MenuCarCreateParam param;
};

enum RequestKind : int { kNowTab, kFirstTab, kPage };
inline constexpr std::array<int, 3> kRequestSizes = {5, 5, 25};

/// One picture in the making, or made.
class CarList {
public:
    enum Step : int { kAssigned = 0, kCreate = 1, kDone = 10 };

    virtual ~CarList() = default;

    void Set(std::uint32_t carId, const CarDispManager::MenuCarCreateParam& param, const qoMatrix& camera,
             const rk::SInfoCarDisp& pose, const rk::SInfoCarEffect& motion);
    /// One step a frame.
    void Update();

    int locked = 0;
    int step = kAssigned;
    int frames = 0;
    int menuCar = kNoMenuCar;
    int render = -1;  ///< The menu scene's; -1 for an entry that has none.
    std::uint32_t carId = 0;
    CarDispManager::MenuCarCreateParam param;
    qoMatrix camera = qoMatrix::Identity();
    rk::SInfoCarDisp pose;
    rk::SInfoCarEffect motion;

private:
    void Draw();
};

/// 1, or 0 when it cannot be made.
int Initialize();
void Finalize();
int IsLoading();
void DispInfo(int, int);
void PutLog();
/// The first entry of a block; null for a kind that is none.
MenuCarEntry* GetRequest(int kind);
void SetCamera(const qoMatrix& camera);
void SetPose(const rk::SInfoCarDisp& pose, const rk::SInfoCarEffect& motion);
/// Once a frame.
void Update();
/// The picture of a car once it is made; -1 before, and for car id 0.
int GetCarTexture(std::uint32_t carId);

/// Forgets every picture of the car, so that it is made again the next time a list shows it; answers how many.
int ForgetCar(std::uint32_t carId);

/// For tests: the entry that holds a car, or null.
const CarList* FindEntry(std::uint32_t carId);

}  // namespace Game::CarListManager
