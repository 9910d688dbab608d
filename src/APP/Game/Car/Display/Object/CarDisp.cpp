// A car's set-up and its paint.
#include "APP/Game/Car/Display/Object/CarDisp.h"

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Color/VinylColor.h"
#include "APP/Game/Car/Display/Object/CarScene.h"
#include "APP/Game/Car/Display/Paint/CarRenderTexRequest.h"
#include "APP/System/Font/FontTable.h"

namespace {

// The chrome material differs from the plain vertex-lit one in its highlight's power and its mirror's bias only.
constexpr float kChromeCosinePower = 53.5f;
constexpr float kChromeEnvBias = -2.0f;

// Indexed by the neon kind less one; kinds beyond the last colour start again from the first.
constexpr qoVector3 kNeonColors[kNeonColorCount] = {
    {0.2f, 1.0f, 0.2f}, {0.0f, 0.5f, 1.0f}, {0.7f, 0.0f, 0.8f},
    {1.0f, 0.2f, 0.3f}, {1.0f, 0.7f, 0.0f}, {0.5f, 0.2f, 0.7f},
};

struct CarIdRange {
    // Both ends count, so {0, 0} is a single car.
    constexpr bool Has(int carId) const { return carId >= first && carId <= last; }

    int first;
    int last;
};

/// The cars whose own vinyl is metallic.
constexpr CarIdRange kMetallicLiveries[] = {{0, 0},   {3, 5},   {8, 10},  {12, 13}, {15, 16},
                                            {26, 27}, {40, 50}, {64, 65}, {72, 77}};

/// These have designs of their own for several vinyl types.
constexpr CarIdRange kCarsWithOwnDesigns = {69, 71};

}  // namespace

// Runs again whenever the state is reset, so changes made through getMaterials last only until the
// next set-up.
CarDisp::Materials::Materials() {
    vtxPhongRef.scalars[kPaintCosinePower] = kChromeCosinePower;
    vtxPhongRef.envColor.y = kChromeEnvBias;
}

void CarDisp::reset() {
    m_state = {};
    // The shadows lie outside the state, so clearing that does not touch them.
    for (CarShadow& shadow : m_shadows) {
        shadow.init();
    }
}

void CarDisp::release() {
    m_state = {};
    for (CarShadow& shadow : m_shadows) {
        // Each shadow lets go of its resource before it is freed.
        shadow.set(nullptr, false);
        shadow.free();
    }
}

bool CarDisp::setup(const CarLook& look, const CarDispData& data, const CarPartsSelection* parts, bool isVisible) {
    // Also raises needsPaint, which is true in a fresh state, so a newly set up car is painted
    // even if its colours match the previous ones.
    reset();
    m_state.look = look;
    // Set after the reset, which would put the switch back to standard.
    m_state.switches.kind = look.highTune;
    m_state.isVisible = isVisible;
    m_state.sourceBase = data.textureBase;
    m_state.partsPos = data.partsPos;
    m_state.textures = data.textures;
    m_state.hasOwnBonnet = data.textures.bonnet != -1 || hasPlainVinyl(look.carType);
    // Needs the look stored above, because the colour files are chosen by its car id.
    setColor(look.defColor, look.cusColor);
    setPartModels(&data.models, parts);

    const bool isNight = CarScene::IsNight();
    m_state.variant = CarScene::GetTimeOfDayVariant();
    // At night both shadows take the resource, one for each point light, and neither is marked as
    // the sun's. By day the second gets none.
    m_shadows[0].set(data.shadow, !isNight);
    m_shadows[1].set(isNight ? data.shadow : nullptr, false);
    return hasSpecialVinyl();
}

// The answer can depend on both vinyl and car. Car 70 has designs of its own, so vinyl 11 is not
// metallic on it but 19 is; on car 4 it is the other way round. With its car-specific vinyl, car 4
// falls in the range 3 to 5 and counts as metallic, while car 6 falls in none.
bool CarDisp::hasSpecialVinyl() const {
    const int carId = getCarId();
    switch (m_state.look.vinyl) {
    case 5:
    case 6:
    case 27:
        return true;
    case kCarSpecificVinyl:
        return std::ranges::any_of(kMetallicLiveries, [carId](const CarIdRange& range) { return range.Has(carId); });
    case 11:
    case 14:
    case 15:
    case 21:
    case 23:
    case 31:
        return !kCarsWithOwnDesigns.Has(carId);
    case 19:
        return kCarsWithOwnDesigns.Has(carId);
    default:
        return false;
    }
}

bool CarDisp::setNumberPlate(const CarVinylTexIndices& textures, const NumberPlateSelection& plate) {
    NumberPlateSelection& own = m_state.look.np;
    // Compared before the old selection is overwritten. One without a car id always asks for
    // paint, as it is about to be replaced by the car's own id.
    m_state.needsPaint |= plate.carID == CAR_ID_NON || plate != own;
    own = plate;
    if (plate.carID == CAR_ID_NON) {
        // The stored selection thus carries a real id, and the number texture already held is
        // kept; place and frame are still taken from the new textures.
        own.carID = getCarId();
    } else {
        m_state.textures.number = textures.number;
    }
    m_state.textures.place = textures.place;
    m_state.textures.frame = textures.frame;
    return true;
}

void CarDisp::setNeon(int neon) {
    // Zero is stored without asking for paint.
    m_state.needsPaint |= neon != 0 && neon != m_state.look.neon;
    m_state.look.neon = neon;
}

void CarDisp::setPlateFrame(int frame) {
    m_state.needsPaint |= frame != m_state.look.np.flame;
    m_state.look.np.flame = frame;
}

bool CarDisp::setTeamSticker(const TeamSticker& sticker) {
    TeamSticker& own = m_state.look.team;
    // A sticker that is switched off becomes an empty one, so a different name or font on it does
    // not cause a repaint.
    const TeamSticker next = sticker.teamSticker ? sticker : TeamSticker{};
    m_state.needsPaint |=
        next.teamSticker != own.teamSticker || next.teamName != own.teamName || next.teamFont != own.teamFont;
    own = next;
    // May be true for an unchanged sticker, if an earlier change is still waiting to be painted.
    return m_state.needsPaint;
}

bool CarDisp::setVinyl(const CarVinylTexIndices& textures, int vinyl, int color) {
    // Refused before anything changes, so the car keeps its present vinyl.
    if (vinyl < 0 || vinyl >= kVinylTypeCount) {
        return false;
    }
    CarLook& look = m_state.look;
    m_state.needsPaint |= vinyl != look.vinyl || color != look.vinylColor;
    look.vinyl = vinyl;
    look.vinylColor = color;
    // Puts the plain textures into the vinyl's places first. A plain vinyl stops there, and any
    // other overwrites them below.
    setDefaultVinylTex(textures);
    if (vinyl != kPlainVinyl) {
        m_state.textures.bodyVinyl = textures.bodyVinyl;
        m_state.textures.bonnetVinyl = textures.bonnetVinyl;
        updateVinylColor();
    }
    return true;
}

// The vinyl's places point to the plain textures too, so no index to a released source stays
// behind. It does not ask for paint itself.
void CarDisp::setDefaultVinylTex(const CarVinylTexIndices& textures) {
    CarVinylTexIndices& own = m_state.textures;
    own.bodyPlain = textures.bodyPlain;
    own.bodyVinyl = textures.bodyPlain;
    own.bonnetPlain = textures.bonnetPlain;
    own.bonnetVinyl = textures.bonnetPlain;
}

bool CarDisp::setBodyBlock(const CarShaderParam* block, int defColor, int cusColor) {
    if (block == nullptr) {
        return false;
    }
    CarLook& look = m_state.look;
    // Only the colour numbers are compared. Whoever changes the block alone must call
    // setNeedsPaint, as the viewer does.
    m_state.needsPaint |= defColor != look.defColor || cusColor != look.cusColor;
    look.defColor = defColor;
    look.cusColor = cusColor;
    m_state.materials.body = *block;
    return true;
}

void CarDisp::setColor(int defColor, int cusColor) {
    const CarColorRequest request = {.carId = getCarId(), .defColor = defColor, .cusColor = cusColor};
    CarShaderParam block;
    Game::CarColorManager::GetCarBodyColor(&block, &request);
    setBodyBlock(&block, defColor, cusColor);
    m_state.paintMode = Game::CarColorManager::GetShaderInt(&request, Game::CarColorManager::kFeelType);
    // Has to come last: setBodyBlock replaces the whole material, including the vinyl colour
    // written into it before.
    updateVinylColor();
}

void CarDisp::updateVinylColor() {
    const VinylLayer layer = getVinylLayer();
    getVinylColor(&m_state.materials.body, getCarId(), &layer);
}

VinylLayer CarDisp::getVinylLayer() const {
    const CarLook& look = m_state.look;
    return {getPart(kGroupAero), getPart(kGroupBonnet), look.vinyl, look.vinylColor, look.defColor, look.cusColor};
}

bool CarDisp::renderBodyTex(int displayNumber) {
    // A hidden car keeps its needsPaint, so the painting is put off rather than lost.
    if (!m_state.isVisible || !m_state.needsPaint) {
        return false;
    }
    const CarVinylTexIndices& textures = m_state.textures;
    const bool hasVinyl = m_state.look.vinyl != kPlainVinyl;
    m_state.textureBase = CAR_COLOR_TEXID(displayNumber);

    CarPaintPass body;
    body.colorTarget = CAR_COLOR_TEXID(displayNumber, BODY_COLOR);
    body.specularTarget = CAR_COLOR_TEXID(displayNumber, BODY_SPECULAR);
    // The source picture follows the aero kit, so it is looked up from the parts worn at the time
    // of painting.
    body.source = m_state.sourceBase + CarIndex::PaintSource(false, getAeroVariant());
    body.vinylSource = hasVinyl ? textures.bodyVinyl : textures.bodyPlain;
    m_blend.setBodyPass(body, m_state.materials.body);

    if (m_state.hasOwnBonnet) {
        // An empty bonnet group gives -1, which would make the difference negative; it is raised
        // to variant 0. The part two after the first bonnet gives 2.
        const int variant = std::max(getPart(kGroupBonnet) - CAR_PARTS_ID_BONNET, 0);
        CarPaintPass bonnet;
        bonnet.colorTarget = CAR_COLOR_TEXID(displayNumber, BONNET_COLOR);
        bonnet.specularTarget = CAR_COLOR_TEXID(displayNumber, BONNET_SPECULAR);
        bonnet.source = m_state.sourceBase + CarIndex::PaintSource(true, variant);
        bonnet.vinylSource = hasVinyl ? textures.bonnetVinyl : textures.bonnetPlain;
        m_blend.setBonnetPass(bonnet, m_state.materials.body);
    }
    if (isPlayerCar(getCarId())) {
        renderNumberPlateTex(displayNumber);
    }
    renderNeonTex(displayNumber);

    m_state.isPainted = true;
    // Cleared only after the passes are set, so further calls do nothing until a setter asks for
    // paint again.
    m_state.needsPaint = false;
    return true;
}

bool CarDisp::renderNumberPlateTex(int displayNumber) {
    CarPlatePass pass;
    pass.colorTarget = CAR_COLOR_TEXID(displayNumber, NUBER_PLATE_COLOR);
    pass.specularTarget = CAR_COLOR_TEXID(displayNumber, NUBER_PLATE_SPECULAR);
    pass.number = m_state.textures.number;
    pass.place = m_state.textures.place;
    pass.frame = m_state.textures.frame;
    pass.stickerTarget = CAR_COLOR_TEXID(displayNumber, TEAM_STICKER_COLOR);

    const TeamSticker team = m_state.look.team.teamSticker ? m_state.look.team : TeamSticker{};
    // The style is added to the first team font's number, so a value out of range falls back to 0
    // instead of reaching some other font.
    const int style = team.teamFont >= 0 && team.teamFont < kTeamFontCount ? team.teamFont : 0;
    return m_blend.setPlatePass(pass, team.teamName, Sys::Font::k30x30Team + style);
}

void CarDisp::renderNeonTex(int displayNumber) {
    const std::uint32_t target = CAR_COLOR_TEXID(displayNumber, NEON);
    const int neon = m_state.look.neon;
    // Without a valid kind the pass still runs, using the plain body texture in white, and the
    // colour table is not read with a bad index.
    if (neon < 1 || neon > kNeonKindCount) {
        m_blend.setNeonPass(target, m_state.textures.bodyPlain, {1, 1, 1});
        return;
    }
    const int source = neon > kNeonColorCount ? CarIndex::kSpotNeon : CarIndex::kStraightNeon;
    // The kinds go through the colours once with the straight texture and then again with the spot
    // one. With six colours, kind 8 is a spot neon and (8 - 1) % 6 = 1 gives it the second colour.
    m_blend.setNeonPass(target, source, kNeonColors[(neon - 1) % kNeonColorCount]);
}

void CarDisp::drawBlendDebug(int kind, float x, float y, int scene) const {
    m_blend.DrawBlendRTCallbackEntry(kind, x, y, scene);
}
