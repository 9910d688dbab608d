/*
 * Uploads the parameters of the car programs. A constant table gives one row for each pair of set
 * and role; the constructor builds and registers an object from each row, and Bind looks up just
 * the uniforms that the row calls for. A send keeps the record in m_held, uploads it to the day
 * set and marks the other three sets as owed, and SendHeld supplies an owed set when a draw is
 * about to choose it. SendToShader therefore has to come before SendHeld, IsClearOfFog and
 * SendShadow, which read what it stored. The blend passes are separate record shaders, described
 * by lists of fields.
 */
#include "APP/Shader/Families/ShaderCar.h"

#include <cmath>

#include "engine/Math/Vector.h"
#include "engine/Texture/Texture.h"

namespace Sys {

using namespace Shader;

// One object's fixed description. Objects keep a reference to their row, so the rows need static
// storage.
struct ShaderCar::Class {
    Category set;
    CarKind role;
    const char* name;
    // Need not cover all that the role sends: Body sends seven vectors and captures the fresnel
    // colour, the offset and the environment colour.
    unsigned captured = 0;  ///< Of its vectors.
    const char* capturePath = "";
};

namespace {

/// A bit for each of kVectorNames.
enum Vector : unsigned {
    kFresnel = 1 << 0,
    kSpecular = 1 << 1,
    kVinylSpecular = 1 << 2,
    kKey = 1 << 3,
    kPower = 1 << 4,
    kOffset = 1 << 5,
    kEnvColor = 1 << 6,

    kEnv = kOffset | kEnvColor,  ///< The menu set has neither.
};

// The order is shared: bit n of Vector, entry n here, element n that Pack returns and slot n of
// m_vectors stand for the same vector. A new entry has to be added in all of these places; a
// kVectorCount that differs stops the build in Bind.
constexpr const char* kVectorNames[] = {"uPSFresnelCol", "uPSSpecCol", "uPSVinylSpecCol", "uPSKeyValue",
                                        "uPSPower",      "uPSOffset",  "uPSEnvColor"};

using Vectors = std::array<qoVector4, std::size(kVectorNames)>;

/// What follows the class's name in its error line, which names the class as "ShaderCar::Body" does.
constexpr const char* kFailureTail = "::SendToShader()\tget texture size faild...[ 0x%x ]";

// Each pair of set and role occurs once, since MakeIndex turns it into the object's base index.
// kCarShadow has no row because m_carShadow serves it.
constexpr ShaderCar::Class kClasses[] = {
    {kCategoryPlain, kCarBody, "Body", kFresnel | kEnv, "car/body"},
    {kCategoryPlain, kCarPhong, "Phong", kFresnel | kKey | kEnv, "car/phong"},
    {kCategoryPlain, kCarVtxLamb, "VtxLamb"},
    {kCategoryPlain, kCarVtxPhong, "VtxPhong", kPower | kEnv, "car/vtxPhong"},
    {kCategoryPlain, kCarVtxPhongRef, "VtxPhongRef", kPower | kEnv, "car/vtxPhongRef"},
    {kCategoryPlain, kCarConstantAlpha, "CarConstantAlpha"},
    {kCategoryPlain, kCarNeon, "CarNeon"},
    {kCategoryPlain, kCarPostShadow, "CarPostShadow"},

    {kCarNight, kCarBody, "BodyNight", kFresnel | kEnv, "car/body_Night"},
    {kCarNight, kCarPhong, "PhongNight", kFresnel | kKey | kEnv, "car/phong_Night"},
    {kCarNight, kCarVtxLamb, "VtxLambNight"},
    {kCarNight, kCarVtxPhong, "VtxPhongNight", kPower | kEnv, "car/vtxPhong_Night"},
    {kCarNight, kCarVtxPhongRef, "VtxPhongRefNight", kPower | kEnv, "car/vtxPhongRef_Night"},
    {kCarNight, kCarConstantAlpha, "CarConstantAlphaNight"},
    {kCarNight, kCarNeon, "CarNeonNight"},
    {kCarNight, kCarPostShadow, "CarPostShadowNight"},

    {kCarEvent, kCarBody, "BodyEvent", kFresnel | kEnv, "car/body_Event"},
    {kCarEvent, kCarPhong, "PhongEvent", kFresnel | kKey | kEnv, "car/phong_Event"},
    {kCarEvent, kCarVtxLamb, "VtxLambEvent"},
    {kCarEvent, kCarVtxPhong, "VtxPhongEvent", kPower | kEnv, "car/vtxPhong_Event"},
    {kCarEvent, kCarVtxPhongRef, "VtxPhongRefEvent", kPower | kEnv, "car/vtxPhongRef_Event"},
    {kCarEvent, kCarConstantAlpha, "CarConstantAlphaEvent"},
    {kCarEvent, kCarNeon, "CarNeonEvent"},
    {kCarEvent, kCarPostShadow, "CarPostShadowEvent"},

    {kCarMenu, kCarBody, "CubeBody", kFresnel, "car/CubeBody"},
    {kCarMenu, kCarPhong, "CubePhong", kFresnel | kKey | kPower, "car/cubePhong"},
    {kCarMenu, kCarVtxLamb, "VtxLambMenu"},
    {kCarMenu, kCarVtxPhong, "CubeVtxPhong", kPower, "car/CubeVtxPhong"},
    {kCarMenu, kCarVtxPhongRef, "CubeVtxPhongRef", kPower, "car/CubeVtxPhongRef"},
    {kCarMenu, kCarConstantAlpha, "CarConstantAlphaMenu"},
    {kCarMenu, kCarNeon, "CarNeonMenu"},
    {kCarMenu, kCarPostShadow, "CarPostShadowMenu"},
};

/// The bit of a set that a send may leave for later; none for the day set.
unsigned HeldBit(Category set) {
    switch (set) {
    case kCarNight:
        return 1;
    case kCarEvent:
        return 2;
    case kCarMenu:
        return 4;
    // The 0 means "send at once" in SendToShader and "nothing owed" in SendHeld, where masking
    // with it gives 0.
    default:
        return 0;
    }
}

// Has to hold each bit that HeldBit can return. A set left out would not get its values, because
// SendHeld would find its bit clear and return.
constexpr unsigned kAllHeld = 1 | 2 | 4;

// The vectors of a role before its set is considered; Bind takes kEnv away for the menu set.
// IsGlossy reads kPower from here, so adding or dropping that bit also changes whether the
// environment map and the eye are bound.
unsigned VectorsOf(CarKind role) {
    switch (role) {
    case kCarBody:
        return kFresnel | kSpecular | kVinylSpecular | kKey | kPower | kEnv;
    case kCarPhong:
        return kFresnel | kKey | kPower | kEnv;
    case kCarVtxPhong:
    case kCarVtxPhongRef:
        return kPower | kEnv;
    case kCarConstantAlpha:
    case kCarNeon:
        return kKey;
    default:
        return 0;
    }
}

// A role without vectors can still be lit: VtxLamb and PostShadow get 0 from VectorsOf, yet bind
// the lights.
bool IsLit(CarKind role) {
    return role != kCarConstantAlpha && role != kCarNeon;
}

bool IsGlossy(CarKind role) {
    return (VectorsOf(role) & kPower) != 0;
}

/// In the order of kVectorNames.
Vectors Pack(CarKind role, const CarParam& param) {
    // The offset comes from the record itself and so is the same for all roles that use this,
    // while the colours come from the role's own block. Slots that the role does not bind are
    // filled too, which keeps the positions fixed.
    const auto pack = [&param](const CarBlock& block, const qoVector4& key, const qoVector4& power) {
        return Vectors{block.fresnelColor, block.specularColor, block.vinylSpecularColor, key, power,
                       param.offset,       block.envColor};
    };
    switch (role) {
    case kCarBody: {
        // The scalars are reordered for the programs: if s[i] were i, the key would be (0, 5, 6,
        // 1) and the power (3, 4, 2, 0).
        const auto& s = param.body.scalars;
        return pack(param.body, {0, s[5], s[6], s[1]}, {s[3], s[4], s[2], s[0]});
    }
    case kCarPhong: {
        // As for the body, except that s[1] is not read and the key ends in 0.
        const auto& s = param.phong.scalars;
        return pack(param.phong, {0, s[5], s[6], 0}, {s[3], s[4], s[2], s[0]});
    }
    case kCarVtxPhong: {
        // Three scalars go out here: if s[i] were i, the power would be (3, 0, 2, 0).
        const auto& s = param.vtxPhong.scalars;
        return pack(param.vtxPhong, {}, {s[3], 0, s[2], s[0]});
    }
    case kCarVtxPhongRef:
        return pack(param.vtxPhongRef, {}, {param.reflectionPower});
    case kCarConstantAlpha:
        // The empty block and power do no harm, as the key is the one vector that Bind looks up
        // for this role.
        return pack({}, {param.constantAlpha}, {});
    case kCarNeon:
        return pack({}, {param.neon}, {});
    default:
        return {};
    }
}

// Both paint passes sample the same four textures, and CarColorBlend alone asks for the four
// colours. Each entry ties a uniform's name to the member of the record that fills it.
RecordShader<CarPaintParam>::Fields PaintFields(bool withColors) {
    using P = CarPaintParam;
    RecordShader<P>::Fields fields = {
        {"uPSdecalMap", Sampled{&P::decal, kSampleClamp}},
        {"uPScolorMask", Sampled{&P::colorMask, kSampleClamp}},
        {"uPSvinyl", Sampled{&P::vinyl, kSampleClamp}},
        {"uPSvinylMask", Sampled{&P::vinylMask, kSampleClamp}},
    };
    if (withColors) {
        fields.push_back({"uPSVinalColor1", &P::vinylColor1});
        fields.push_back({"uPSVinalColor2", &P::vinylColor2});
        fields.push_back({"uPSBodyColor1", &P::bodyColor1});
        fields.push_back({"uPSBodyColor2", &P::bodyColor2});
    }
    return fields;
}

// The reverse of PaintFields: here the specular pass is the one with extra entries, the two masks.
RecordShader<CarNumberParam>::Fields NumberFields(bool withMasks) {
    using P = CarNumberParam;
    RecordShader<P>::Fields fields = {
        {"uPSnumber", Sampled{&P::number, kSampleClamp}},
        {"uPSplace", Sampled{&P::place, kSampleClamp}},
        {"uPSframe", Sampled{&P::frame, kSampleClamp}},
    };
    if (withMasks) {
        fields.push_back({"uPSplaceMask", Sampled{&P::placeMask, kSampleClamp}});
        fields.push_back({"uPSframeMask", Sampled{&P::frameMask, kSampleClamp}});
    }
    return fields;
}

}  // namespace

ShaderCar::ShaderCar()
    : CarColorBlend(*this, kCarColorBlend,
                    "ShaderCar::CarColorBlend::SendToShader()\tget texture size faild...[ 0x%x ]", PaintFields(true)),
      CarSpecularBlend(*this, kCarSpecularBlend,
                       "ShaderCar::CarSpecularBlend::SendToShader()\tget texture size faild...[ 0x%x ]",
                       PaintFields(false)),
      CarNumberColorBlend(*this, kCarNumberColorBlend,
                          "ShaderCar::CarNumberColorBlend::SendToShader()\tget texture size faild...[ 0x%x ]",
                          NumberFields(false)),
      CarNumberSpecularBlend(*this, kCarNumberSpecularBlend,
                             "ShaderCar::CarNumberSpecularBlend::SendToShader()\tget texture size faild...[ 0x%x ]",
                             NumberFields(true)),
      CarNeonColorBlend(*this, kCarNeonColorBlend,
                        "ShaderCar::CarNeonColorBlend::SendToShader()\tget texture size faild...[ 0x%x ]",
                        {{"uPSdecalMap", Sampled{&CarNeonParam::decal, kSampleClamp}}}) {
    // A deque leaves its elements in place as it grows at the end, so a reference handed to Add
    // stays valid while later rows are appended. A vector could move them.
    for (const Class& row : kClasses) {
        Add(m_objects.emplace_back(row));
    }
    Add(m_carShadow);
}

void ShaderCar::SendToShader(const CarParam& param, std::uint32_t groupOffset) {
    m_held = param;
    // Done once on the kept copy, so the day set now and the held sets later get the same
    // directions, and the caller's record stays as it was.
    for (CarLight& light : m_held.carLights) {
        light.direction = NormalizeLightDirection(light.direction);
    }
    s_lastFog = param.fog;
    qoShaderSetIndexBase(groupOffset);
    // A value set holds for the draws queued after it, so a set that no draw chooses until the next send need not
    // have it; SendHeld gives it the values before the first draw that does.
    // What their sends would log is logged now all the same.
    const bool isEnvLoaded = qoTextureGetSize(m_held.envTexture, nullptr, nullptr) != 0;
    for (Object& object : m_objects) {
        if (HeldBit(object.GetSet()) == 0) {
            object.SendToShader(m_held);
        } else if (!isEnvLoaded) {
            // SendHeld passes false for `tell`, so the report made here is not repeated when the
            // set gets its values.
            object.TellMissingTexture(m_held.envTexture);
        }
    }
    // A set still owed the previous record simply gets the newer one, since m_held has been
    // overwritten.
    m_uiHeldSets = kAllHeld;
}

void ShaderCar::SendHeld(std::uint32_t variant) {
    // The bits above kCategoryShift count sets from the day set. A count of 0 gives
    // kCategoryPlain, for which the function returns early.
    const auto set = static_cast<Category>(kCategoryPlain + (variant >> kCategoryShift));
    const unsigned bit = HeldBit(set);
    if ((m_uiHeldSets & bit) == 0) {
        return;
    }
    // After a send the mask is 7; supplying the night set leaves 6, so more draws with that
    // variant upload nothing until the next send.
    m_uiHeldSets &= ~bit;
    for (Object& object : m_objects) {
        if (object.GetSet() == set) {
            object.SendToShader(m_held, false);
        }
    }
}

bool ShaderCar::IsClearOfFog(const qoVector3& centre, float radius) const {
    // A point's view depth, along the camera's axis, is at most its distance from the eye; the margin covers the
    // rounding of the depth that the vertices work out. The fog's share is 0 up to its first parameter, and the
    // interpolation of zeros is 0 at every pixel.
    constexpr float kMargin = 1.01f;
    const qoVector3 toCentre = centre - m_held.eye.Xyz();
    // With the centre 30 from the eye and a radius of 10 this is 40 * 1.01 = 40.4. A fog that
    // begins at 50 passes; one that begins at 40.2 does not, although the sphere ends at 40.
    const float farthest = (std::sqrt(qoVectorLengthSq(&toCentre)) + radius) * kMargin;
    return farthest <= m_held.fog.param.x;
}

// Takes no car record: the fog comes from s_lastFog, which is static, so a send through another
// ShaderCar changes it too.
void ShaderCar::SendShadow(float density, std::uint32_t groupOffset) {
    qoShaderSetIndexBase(groupOffset);
    m_carShadow.SendToShader(density, s_lastFog);
}

// The error line is composed once and stored, so that a send can pass its characters without
// building a string. For the first row it begins with "ShaderCar::Body::SendToShader()".
ShaderCar::Object::Object(const Class& row)
    : ShaderBase(MakeIndex(row.set, row.role)),
      m_row(row),
      m_failureText(std::string("ShaderCar::") + row.name + kFailureTail) {}

Category ShaderCar::Object::GetSet() const {
    return m_row.set;
}

void ShaderCar::Object::Bind(std::uint32_t program) {
    static_assert(kVectorCount == std::size(kVectorNames));
    const bool isMenu = m_row.set == kCarMenu;
    // The menu set loses the offset and the environment colour, so its body binds five vectors and
    // not seven.
    const unsigned vectors = VectorsOf(m_row.role) & ~(isMenu ? kEnv : 0u);
    for (int vector = 0; vector < kVectorCount; ++vector) {
        if ((vectors >> vector & 1) != 0) {
            m_vectors[vector].Bind(program, kVectorNames[vector]);
        }
    }
    m_fog.Bind(program);
    // The constant alpha and neon roles need no more than their key and the fog.
    if (!IsLit(m_row.role)) {
        return;
    }
    m_carLights.Bind(program);
    m_light.Bind(program);
    if (IsGlossy(m_row.role)) {
        m_envMap.Bind(program, isMenu ? "uPSCubeMap" : "uPSEnvMap");
        m_eye.Bind(program);
    }
    // In the day set each lit role gets the shadow, in the menu set the glossy ones alone, and in
    // the night and event sets none.
    if (m_row.set == kCategoryPlain || (isMenu && IsGlossy(m_row.role))) {
        m_shadow.Bind(program);
    }
}

// An object whose Bind looked up no environment map, such as VtxLamb, has nothing to miss and
// stays silent. The test means something only after Bind.
void ShaderCar::Object::TellMissingTexture(std::uint32_t texture) const {
    if (m_envMap.IsBound()) {
        CheckTexture(texture, m_failureText.c_str());
    }
}

void ShaderCar::Object::SendToShader(const CarParam& param, bool tell) {
    const Vectors values = Pack(m_row.role, param);
    // TakeCaptureRequest is called on each send, also for rows that capture nothing. A request on
    // Phong saves four vectors, the first as car/phong/uPSFresnelCol.
    const unsigned captured = TakeCaptureRequest() ? m_row.captured : 0;
    for (int vector = 0; vector < kVectorCount; ++vector) {
        m_vectors[vector].Set(values[vector]);
        if ((captured >> vector & 1) != 0) {
            SaveFloat4(std::string(m_row.capturePath) + '/' + kVectorNames[vector], values[vector]);
        }
    }
    m_envMap.SetTexture(param.envTexture, kSampleRepeat, tell ? m_failureText.c_str() : nullptr);
    m_carLights.SendToShader(param.carLights);
    m_fog.SendToShader(param.fog);
    m_light.SendToShader(param.light);
    m_eye.SendToShader(param.eye);
}

void ShaderCar::CarShadow::Bind(std::uint32_t program) {
    m_density.Bind(program, "uVSShadowDensity");
    m_fog.Bind(program);
}

void ShaderCar::CarShadow::SendToShader(float density, const FogBlock& fog) const {
    m_density.Set(density);
    m_fog.SendToShader(fog);
}

}  // namespace Sys
