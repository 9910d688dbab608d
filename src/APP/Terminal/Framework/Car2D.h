// The players' cars as still pictures inside the terminal's movies. The view poses menu cars of the car display in the
// menu scene, renders them into a texture with a camera from a recorded flight (a motion), and puts the texture into
// the images of the layouts that asked for it, in place of a placeholder such as "cmn_car_dummy00.tga". A page turns
// a car by moving along the flight and asking for a new render:
//
//     view.mkMenuCars({{10, param}}, 0);                   // menu car 10, the first of the terminal's
//     view.regist(&layout, {{"cmn_car_dummy00.tga", 10}});
//     each frame: view.addFrame(1); view.setMotion(1);      // the controller's service renders and pastes
//     at the page's end: view.unregist(&layout)
//
// Menu car s is rendered by the menu scene's render s - 10 and posed from motion s - 10 + the current motion, so the
// view's render must be the scene's first (render 0). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/System/File/File.h"
#include "APP/Terminal/Framework/MessageNames.h"

namespace tlayout {

class CTLayoutBasic;
struct Q7pCarRecord;

inline constexpr int kMotionCount = 12;
inline constexpr int kFirstViewMenuCar = 10;
inline constexpr std::uint32_t kCarPictureTexture = 0x51000000 + 10;  ///< Bank 0x51, index 10.

/// A menu car to make: its slot and its parameters.
struct MenuCarEntry {
    std::uint16_t slot = kFirstViewMenuCar;
    CarDispManager::MenuCarCreateParam param;
};

/// An image of a layout that shows a menu car's picture.
struct TexNameId {
    std::string image;
    std::uint16_t slot = kFirstViewMenuCar;
};

class CCar2D {
public:
    CCar2D();
    ~CCar2D();
    CCar2D(const CCar2D&) = delete;
    CCar2D& operator=(const CCar2D&) = delete;

    void clearWork();
    /// Queues the twelve flights.
    void startLoad();
    bool isLoading() const;
    /// Builds the cameras and poses from the loaded flights, and gives the car list's renderer its view.
    void setData();
    /// The view's render of the menu scene; it must be the scene's first.
    void mkTexRender();
    void removeTexRender(int slot);
    int getTexRender() const { return m_niRender; }

    void mkMenuCar(std::uint16_t slot, const CarDispManager::MenuCarCreateParam& param, int heightFlag);
    void mkMenuCars(const std::vector<MenuCarEntry>& entries, int heightFlag);
    void removeMenuCar(std::uint16_t slot);
    void setHeightFlag(int flag) { m_niHeightFlag = flag; }
    void setCarModel(int model) { m_niCarModel = model; }

    void regist(CTLayoutBasic* layout, std::vector<TexNameId> pictures);
    void unregist(const CTLayoutBasic* layout);
    void eraseIdentifier(std::size_t position);
    bool isRegistEmpty() const { return m_vecIdentifiers.empty(); }
    bool isRegistered(const CTLayoutBasic* layout) const;

    /// Chooses the flight and asks for a render.
    void setMotion(int motion);
    void setDrawSlots(int motion, const std::vector<std::uint16_t>& slots);
    void setFrame(std::int16_t frame) { m_sFrame = frame; }
    /// Moves along the flight, round from its last frame to its first and back.
    void addFrame(std::int16_t step);
    std::int16_t getFrame() const { return m_sFrame; }
    /// The current flight's frame count less one.
    int getFrameSize() const;
    bool isDrawn() const { return m_bDrawn != 0; }

    /// Renders when asked to, and pastes the pictures once the render has been drawn.
    void draw();
    /// The controller's service of a frame.
    void service();
    void release();

    /// A flight that could not be loaded shows no picture.
    bool hasMotion(int motion) const;

private:
    struct Registration {
        CTLayoutBasic* layout;
        std::vector<TexNameId> pictures;
    };

    void poseSlot(int slot);

    int m_niHeightFlag = 0;
    int m_niCarModel = 0;
    std::array<EventSceneCarData, kMotionCount> m_carData;
    std::array<SceneMovieData, kMotionCount> m_movieData;
    std::array<SceneMovieCameraSet, kMotionCount> m_cameras;
    std::array<Sys::File::Handle, kMotionCount> m_handles;
    std::array<bool, kMotionCount> m_loaded{};
    std::int16_t m_sFrame = 0;
    std::vector<Registration> m_vecIdentifiers;
    int m_bDrawn = 1;
    int m_niMotion = 1;
    std::vector<std::uint16_t> m_drawSlots;
    bool m_bPasting = false;  ///< A render was made; its pictures wait to be pasted.
    int m_niRender = -1;
};

/// Whether the car display has finished loading.
bool isCarDispReady();

/// The car of a previous title's card (`image`, decoded into `record`) as this title's car. With `withTeam`, a player
/// of a team (his login answer names one) sees it in his team's colours; models 6 and 7 have no place for the sticker,
/// but keep the team's id, name and font.
void makeMCardCar(k529::protobuf::Car& car, std::span<const std::uint8_t> image, Q7pCarRecord& record,
                  const k529::protobuf::LoadUserResponse& user, bool withTeam);
/// Makes that car menu car `slot` of the view, to be shown as a picture. True.
bool mkMenuCarAtMCard(std::span<const std::uint8_t> image, CCar2D& view, std::uint16_t slot, Q7pCarRecord& record,
                      const k529::protobuf::LoadUserResponse& user, bool withTeam);

}  // namespace tlayout
