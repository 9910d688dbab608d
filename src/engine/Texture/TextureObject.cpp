#include "engine/Texture/TextureObject.h"

#include <bit>
#include <vector>

#include "engine/Display/DrawContext.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/GLContext.h"
#include "engine/Texture/FineCopy.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/TargetStorage.h"
#include "engine/Texture/TexturePool.h"
#include "engine/Texture/UnitBindings.h"

namespace QO::Texture {
namespace {

/// Beyond these, a driver may refuse the enables and the environment that only drawing without a program uses.
constexpr int kFixedFunctionUnits = 4;

/// By Object::Parameter.
constexpr GLenum kParameterNames[] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER,  GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                      GL_TEXTURE_LOD_BIAS,   GL_TEXTURE_WRAP_S,      GL_TEXTURE_WRAP_T,
                                      GL_TEXTURE_WRAP_R,     GL_TEXTURE_COMPARE_FUNC};

std::optional<TargetStorage::Shape> TargetShapeOf(const Description& description) {
    if (description.isCube || description.levelCount != 1) {
        return std::nullopt;
    }
    return TargetStorage::Shape{qoGLFormatFromCode(description.format), description.width, description.height};
}

}  // namespace

void Object::GetSize(int* width, int* height) const {
    if (width != nullptr) {
        *width = m_description.width;
    }
    if (height != nullptr) {
        *height = m_description.height;
    }
}

void Object::SetWrap(GLenum s, GLenum t, GLenum r) const {
    SetParameter(Parameter::WrapS, static_cast<GLint>(s));
    SetParameter(Parameter::WrapT, static_cast<GLint>(t));
    SetParameter(Parameter::WrapR, static_cast<GLint>(r));
}

void Object::SetCompareFunction(GLenum function) const {
    SetParameter(Parameter::CompareFunction, static_cast<GLint>(function));
}

void Object::SetParameter(Parameter parameter, GLint value) const {
    const auto at = static_cast<std::size_t>(parameter);
    const std::uint32_t bit = 1u << at;
    if ((m_uiKnownParameters & bit) != 0 && m_parameters[at] == value) {
        return;
    }
    UnitBindings::ActivateBound();
    const GLenum target = GetTarget();
    if (parameter == Parameter::LodBias) {
        glTexParameterf(target, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(value));
    } else {
        glTexParameteri(target, kParameterNames[at], value);
    }
    m_parameters[at] = value;
    m_uiKnownParameters |= bit;
}

void Object::SetParameter(Parameter parameter, float value) const {
    SetParameter(parameter, std::bit_cast<GLint>(value));
}

void Object::Unregister() {
    RemoveFromMap(GetGlobalIndex());
}

// Frames recorded before still draw with the name; the next target that takes it clears it after them.
void Object::GiveStorageAway() {
    const std::optional<TargetStorage::Shape> shape = TargetShapeOf(m_description);
    if (m_bSharesTargetStorage && shape && m_uiName != 0 && m_bComplete && HasOneReference()) {
        m_bStorageGivenAway = TargetStorage::Give(*shape, m_uiName);
    }
}

void Object::Recycle() {
    FreeGpu();
    qoTextureObjectRecycle(this);
}

void ObjectBase::GenerateName() {
    glGenTextures(1, &m_uiName);
    ForgetParameters();
    UnitBindings::Forget();
    System::DrawContext::Get().statistics.NoteTextureName(m_uiName);
}

qoResult ObjectBase::DoUpload(const Pixels& pixels) {
    m_bHasPicture = true;
    GenerateName();
    BindForUpload(GetTarget(), m_uiName);
    AllocateLevels(GetTarget(), Transfer(GetFormat()), m_description.width, m_description.height,
                   m_description.levelCount);
    return DoUpdate(pixels);
}

// Loaders upload as well as the draw thread. Writing the pixels maps the texture and the unpack buffer, and each map
// walks every context's queued work; making and deleting names and storage does not. The driver lock is given back
// across the waits and pauses between the pieces.
qoResult ObjectBase::DoUpdate(const Pixels& pixels) {
    const System::DriverLock::Hold hold;
    ++m_uiPictureChanges;  // A copy made while the pixels are on their way is made again after them.
    BindForUpload(GetTarget(), m_uiName);
    Pixels levels = pixels;
    levels.levelCount = m_description.levelCount;  // A fixed index keeps only the first level of a chain.
    UploadLevels(GetTarget(), Transfer(GetFormat()), m_description.width, m_description.height, levels, m_pacing);
    glBindTexture(GetTarget(), 0);  // Or this context would keep the pixels alive after another deletes the texture.
    m_pPixels = pixels.bytes.data();
    qoGLWait();
    UnitBindings::Forget();
    ++m_uiPictureChanges;
    m_bComplete = true;
    return kOk;
}

qoResult ObjectBase::CreateStorage() {
    const std::optional<TargetStorage::Shape> shape = TargetShapeOf(m_description);
    m_uiName = m_bSharesTargetStorage && shape ? TargetStorage::Take(*shape) : 0;
    m_bRecycledStorage = m_uiName != 0;
    ForgetParameters();  // A recycled texture has been given its defaults again.
    m_bHasPicture = false;
    if (!m_bRecycledStorage) {
        GenerateName();
        AllocateStorage(qoGLFormatFromCode(GetFormat()));
    }
    m_bComplete = true;
    return kOk;
}

qoResult ObjectBase::FreeGpu() {
    m_bComplete = false;
    if (!m_bStorageGivenAway) {
        glDeleteTextures(1, &m_uiName);
        UnitBindings::Forget();
    }
    m_uiName = 0;
    ForgetParameters();
    m_pPixels = nullptr;
    qoGLWait();
    return kOk;
}

// A unit that still holds the texture is left as it is: its enables and its environment, which a bind of a texture of
// the other target on that unit may since have changed, matter only to drawing without a program.
qoResult ObjectBase::Bind(int unit) {
    BindName(unit, m_uiName);
    return kOk;
}

void ObjectBase::BindName(int unit, GLuint name) const {
    if (!UnitBindings::Bind(unit, GetTarget(), name)) {
        return;
    }
    if (unit < kFixedFunctionUnits) {
        System::StateCache::SetCubeMapEnabled(m_description.isCube);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }

    GLint isResident = GL_TRUE;
    glGetTexParameteriv(GetTarget(), GL_TEXTURE_RESIDENT, &isResident);
    if (isResident != GL_TRUE) {
        System::DrawContext::Get().statistics.CountNonResidentBind();
    }
}

qoResult ObjectBase::BindToUnit(int unit, const Sampling& sampling) {
    Bind(unit);
    if (sampling.maxAnisotropy != 0) {
        SetParameter(Parameter::Anisotropy, sampling.maxAnisotropy);
    }
    SetParameter(Parameter::MagFilter, static_cast<GLint>(sampling.magFilter));
    SetParameter(Parameter::MinFilter, static_cast<GLint>(sampling.minFilter));
    return kOk;
}

std::optional<Pixels> Texture2D::AsPixels(const void* rows) const {
    const std::size_t size = Transfer(GetFormat()).LevelSize(m_description.width, m_description.height);
    if (size == 0) {
        return std::nullopt;
    }
    return Pixels{.bytes = {static_cast<const std::uint8_t*>(rows), size}};
}

qoResult Texture2D::UploadMemory(const void* rows) {
    const std::optional<Pixels> pixels = AsPixels(rows);
    return pixels ? DoUpload(*pixels) : kNotSupported;
}

qoResult Texture2D::UpdateMemory(const void* rows) {
    const std::optional<Pixels> pixels = AsPixels(rows);
    return pixels ? DoUpdate(*pixels) : kNotSupported;
}

void Texture2D::AllocateStorage(GLenum format) {
    qoTextureStorageCreate2D(m_uiName, GL_TEXTURE_2D, format, m_description.width, m_description.height);
}

qoResult Texture2D::GetPixels(const void** pixels) const {
    *pixels = m_pPixels;
    return m_pPixels != nullptr ? kOk : kFailure;
}

qoResult Texture2D::FreeGpu() {
    DeleteFineCopy();
    m_uiCopyMadeAt = kNoCopyMade;
    return ObjectBase::FreeGpu();
}

bool Texture2D::BindFineCopy(int unit, const Sampling& sampling, GLenum wrapS, GLenum wrapT) {
    if (!m_bHasPicture || m_uiName == 0 || !FineCopy::Serves(m_description, sampling, wrapS, wrapT)) {
        return false;
    }
    const std::uint32_t changes = m_uiPictureChanges;
    if (changes % 2 != 0) {
        return false;  // Its pixels are on their way.
    }
    if (m_uiCopyMadeAt != changes) {
        MakeFineCopy(unit);
        m_uiCopyMadeAt = changes;
    }
    if (m_uiCopyName == 0) {
        return false;
    }
    BindName(unit, m_uiCopyName);
    return true;
}

void Texture2D::MakeFineCopy(int unit) {
    DeleteFineCopy();
    const int width = m_description.width;
    const int height = m_description.height;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * 4);
    BindName(unit, m_uiName);
    UnitBindings::ActivateBound();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    const FineCopy::Copy copy = FineCopy::Make(picture, width, height);
    if (copy.rgba.empty()) {
        return;
    }
    glGenTextures(1, &m_uiCopyName);
    System::DrawContext::Get().statistics.NoteTextureName(m_uiCopyName);
    BindName(unit, m_uiCopyName);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width * copy.scale, height * copy.scale, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 copy.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFlush();  // So that the other contexts that share it see it whole.
}

void Texture2D::DeleteFineCopy() {
    if (m_uiCopyName != 0) {
        glDeleteTextures(1, &m_uiCopyName);
        UnitBindings::Forget();
        m_uiCopyName = 0;
    }
}

void MipTexture2D::AllocateStorage(GLenum format) {
    qoTextureStorageCreateMip2D(m_uiName, GL_TEXTURE_2D, format, m_description.width, m_description.height,
                                m_description.levelCount);
}

qoResult MipTexture2D::BindToUnit(int unit, const Sampling& sampling) {
    ObjectBase::BindToUnit(unit, sampling);
    SetParameter(Parameter::LodBias, sampling.lodBias);
    return kOk;
}

void CubeTexture::AllocateStorage(GLenum format) {
    qoTextureStorageCreateCube(m_uiName, format, m_description.width, m_description.height);
}

}  // namespace QO::Texture
