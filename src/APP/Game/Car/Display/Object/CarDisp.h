// One shown car: what it wears, where it stands, and the light that follows it along the course. Main thread only.
//
// Each frame its owner calls update, updateLight and updateShadow, then renderBodyTex, then the draws. Those queue
// copies of all that they need, so the car may change or go afterwards.
#pragma once

#include "APP/Game/Car/Color/BodyColor.h"
#include "APP/Game/Car/Display/Paint/CarBlendRender.h"
#include "APP/Game/Car/Display/Setup/CarLook.h"
#include "APP/Game/Car/Lighting/CarPointLight.h"
#include "APP/Game/Car/Lighting/CarShadow.h"
#include "APP/Game/Car/Loading/CarModelManager.h"
#include "Vorna/Interface/rkCarRecords.h"

class CarDrawList;

/// A light that shines on one car, as the head lights behind it do.
struct CarLightRecord {
    qoVector3 position;
    qoVector4 color;
};

/// What has been loaded for a car.
struct CarDispData {
    CarModelIndices models = makeUnsetIndices<kCarPartsCount>();
    int textureBase = 0;  ///< Of its paint's sources.
    CarVinylTexIndices textures;
    CarPartsPos partsPos;
    const Sys::MotionResource* shadow = nullptr;
};

/// Whether another part in the group needs the car painted again.
bool isChangeCarParts_RenderUpdate(int group);

class CarDisp {
public:
    /// The second bit of a kind lights the car as for a display, whatever is around it. A lowered car has the first.
    enum Kind : int { kStandard, kLowered, kStandardLit, kLoweredLit };
    enum PartMode : int { kAllParts, kFarParts, kFewestParts };
    enum DrawMode : int {
        kDrawAll,
        kDrawCarOnly,
        kDrawWithoutCastShadow,
        kDrawGround,
        kDrawFlatGround,
        kDrawCastShadow
    };
    enum GroundParts : int { kShadowAndNeon, kNeonOnly, kShadowOnly };

    /// The owner's to set. Set-up resets them.
    struct Switches {
        int kind = kStandard;
        int partMode = kAllParts;
        int drawMode = kDrawAll;
        bool drawLamps = true;     ///< Head and tail lamps; the stop lamps are drawn regardless.
        bool isOnRoad = true;      ///< The race library's wheel contacts and ride height hold.
        bool eventShader = false;  ///< Event scenes draw it with their own programs.
        bool isUnfaded = false;    ///< The neon stays bright off the ground.
    };

    struct Materials {
        Materials();

        CarShaderParam body;
        CarShaderParam phong = Sys::Shader::kDefaultPhongBlock;
        CarShaderParam vtxPhong = Sys::Shader::kDefaultVtxPhongBlock;
        CarShaderParam vtxPhongRef = Sys::Shader::kDefaultVtxPhongBlock;
    };

    CarDisp() { reset(); }

    /// Both empty the display; the second also frees its shadows.
    void reset();
    void release();

    /// Without `parts`, each group shows the first part that has a model. Answers whether the vinyl is a metallic one.
    bool setup(const CarLook& look, const CarDispData& data, const CarPartsSelection* parts, bool isVisible);

    const CarLook& getLook() const { return m_state.look; }
    int getCarId() const { return m_state.look.carType; }
    bool isVisible() const { return m_state.isVisible; }
    const rk::SInfoCarDisp& getPose() const { return m_state.pose; }
    Switches& getSwitches() { return m_state.switches; }
    Materials& getMaterials() { return m_state.materials; }

    // ---- Parts. A part that is chosen takes those along that go with it ---------------------------------------------

    /// A part without a model empties its group. `tireSize` counts for the first tyre. Answers the group's model.
    int changeModelID(const CarModelIndices* models, int part, int tireSize = 0);
    void setPartModels(const CarModelIndices* models, const CarPartsSelection* parts);
    /// Wheel -1 takes the wheels off. Answers how many of the wheel's models there are.
    int setWheel(const CarModelIndices* models, int wheel, int color);

    /// All of the record but its sticker and its paint.
    bool setDressUp(const CarModelIndices* models, const DressUpRecord* record);
    bool GetDressUp(DressUpRecord* record) const;

    /// -1 for an empty group.
    int getPart(CarPartsGroup group) const { return m_state.parts[group]; }
    int getAeroVariant() const;
    /// The vinyl mesh that goes with the aero kit and the bonnet.
    int findVinylPart(const CarModelIndices& models) const;
    bool hasCustomWheel() const { return isDressUpWheel(m_state.look.wheelType); }
    bool hasTwinMuffler() const { return getPart(kGroupMuffler) >= CAR_PARTS_ID_MUFFLER_TWO_N; }

    // ---- Paint. A change shows after the next renderBodyTex ---------------------------------------------------------

    /// A selection without a car id keeps the car's own number.
    bool setNumberPlate(const CarVinylTexIndices& textures, const NumberPlateSelection& plate);
    void setNeon(int neon);
    void setPlateFrame(int frame);
    /// Answers whether the car needs painting.
    bool setTeamSticker(const TeamSticker& sticker);
    bool setVinyl(const CarVinylTexIndices& textures, int vinyl, int color);
    /// For when the vinyl's sources have been released.
    void setDefaultVinylTex(const CarVinylTexIndices& textures);
    bool setBodyBlock(const CarShaderParam* block, int defColor, int cusColor);
    /// Takes the paint from the car's colour files.
    void setColor(int defColor, int cusColor);
    VinylLayer getVinylLayer() const;

    void setNeedsPaint(bool isNeeded) { m_state.needsPaint = isNeeded; }
    bool needsPaint() const { return m_state.needsPaint; }
    bool isPainted() const { return m_state.isPainted; }

    /// Queues the passes into the render textures of that display number, if the car is visible and needs them.
    bool renderBodyTex(int displayNumber);
    void drawBlendDebug(int kind, float x, float y, int scene) const;

    // ---- The frame --------------------------------------------------------------------------------------------------

    void update(const rk::SInfoCarDisp& pose, const rk::SInfoCarEffect& effect, bool isVisible, bool areLightsOn);
    /// Takes the given light, and street lamps until there are two.
    void updateLight(const rk::SInfoCarDisp& pose, const CarLightRecord* light);
    void updateShadow();
    void setAmbient(const qoVector4& color) { m_state.light.ambient = color; }

    /// `envMap` is what the car mirrors; 0 for the scene's reflection picture.
    void draw(int scene, std::uint32_t envMap);
    /// `isSeparate` is for a call outside draw, which only the map that draws its neon late makes.
    void drawShadowNeon(int scene, std::uint32_t envMap, bool isSeparate, GroundParts parts) const;
    void drawMorphShadow(int scene) const;
    /// At once, into the target that the caller has begun, with the camera's light and the lamps off.
    bool drawDirect(std::uint32_t envMap, bool isMenu);

private:
    using WheelMatrices = std::array<qoMatrix, rk::kWheelNum>;

    /// All that reset resets, but for the shadows.
    struct State {
        CarLook look;
        Switches switches;
        bool isVisible = false;
        CarPartsSelection parts = makeUnsetIndices<kCarPartsGroupCount>();
        std::array<int, kCarPartsGroupCount> models = makeUnsetIndices<kCarPartsGroupCount>();
        CarPartsPos partsPos;

        Materials materials;
        int paintMode = 0;  ///< The paint's kind of finish.
        int sourceBase = 0;
        CarVinylTexIndices textures;
        bool hasOwnBonnet = false;  ///< The bonnet is painted apart from the body.
        bool needsPaint = true;
        bool isPainted = false;
        std::uint32_t textureBase = 0;  ///< Of the render textures last painted.
        std::uint32_t variant = 0;      ///< Of the programs: day or night.

        rk::SInfoCarDisp pose;
        std::array<qoVector3, rk::kWheelNum> contacts = {};
        bool areLightsOn = false;  ///< Also raises retractable lamps.
        int brakeGlow = 0;         ///< Frames that the discs take to cool.
        float neonIntensity = 0.0f;
        float shadowStrength = 0.0f;
        qoMatrix shadowFrame;
        Sys::Shader::LightBlock light = {{0, 1, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
        CarPointLight pointLights;
    };

    bool hasModel(int group) const { return m_state.models[group] != -1; }
    void take(const CarModelIndices& models, int part);
    void empty(int firstGroup, int lastGroup);
    void applyLinks(const CarModelIndices& models, int group);
    void linkAero(const CarModelIndices& models, int variant);
    void linkWing(const CarModelIndices& models);
    void dressWing(const CarModelIndices& models, const DressUpRecord& record);
    void dressNeon(const CarModelIndices& models, const DressUpRecord& record);
    void dressFrame(const CarModelIndices& models, const DressUpRecord& record);

    bool hasSpecialVinyl() const;
    void updateVinylColor();
    bool renderNumberPlateTex(int displayNumber);
    void renderNeonTex(int displayNumber);

    bool isLit() const { return m_state.switches.kind == kStandardLit || m_state.switches.kind == kLoweredLit; }
    bool usesContacts() const;
    float getTireRadius() const;
    int getTireSize() const { return m_state.look.tireSize == 1 ? 1 : 0; }
    float getTireWidth(int wheel) const;
    void followSunlight(unsigned surfaceFlags);
    void followZones(const qoVector3& position, int section, unsigned surfaceFlags);
    void placeShadow();
    void updateBrakeGlow();

    Sys::Shader::CarParam makeMaterial(std::uint32_t envMap, float glow, float neon) const;
    float getNeonIntensity() const { return m_state.switches.isUnfaded ? 1.0f : m_state.neonIntensity; }
    std::uint32_t getVariant() const;
    qoMatrix getLoweredBody(int kind) const;
    qoMatrix getRaceBody() const;
    qoMatrix getGroundUnderWheels() const;
    WheelMatrices getWheels() const;
    void widenTrack(WheelMatrices& wheels) const;
    void drawBody(CarDrawList& list, const qoMatrix& body, int partMode, bool withNeonReflection) const;
    void drawLamps(CarDrawList& list, const qoMatrix& body) const;
    void drawNeon(CarDrawList& list, const qoMatrix& ground) const;
    void drawBrake(CarDrawList& list, int wheel, const qoMatrix& matrix) const;
    void drawWheel(CarDrawList& list, int wheel, const qoMatrix& matrix) const;
    void drawTires(CarDrawList& list, const WheelMatrices& wheels) const;

    State m_state;
    std::array<CarShadow, CarPointLight::kLightCount> m_shadows;  ///< By day the first only, cast by the sun.
    CarBlendRender m_blend;
};
