// One GL texture, as the engine's own drawing code sees it. The game uses Texture.h.
//
// Every operation calls GL on the calling thread. Those that change the texture end by waiting for the GPU, because
// another context will draw with it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/Core/Result.h"
#include "engine/Resource/Resource.h"
#include "engine/Texture/TextureFormat.h"
#include "engine/Texture/TextureUpload.h"
#include "platform/Gl/Gl.h"

namespace QO::Texture {

/// The format of an object that has no texture yet.
inline constexpr std::uint32_t kNoFormat = 0xFFFFFFFF;

/// A texture as it was asked for.
struct Description {
    std::uint32_t format = kNoFormat;  ///< A GL internal format or a qoFormatCode.
    int width = 0;
    int height = 0;
    int levelCount = 1;
    bool isCube = false;

    bool operator==(const Description&) const = default;
};

struct Sampling {
    GLenum magFilter = GL_LINEAR;
    GLenum minFilter = GL_LINEAR;
    int maxAnisotropy = 0;  ///< 0 leaves the texture's setting.
    float lodBias = 0.0f;   ///< For mip chains only.
};

/// What a kind of texture cannot do answers kNotSupported and changes nothing.
class Object : public Resource::Object {
public:
    Object(std::uint32_t index, const Description& description, int references = 0)
        : Resource::Object(index, references), m_description(description) {}

    /// Either output may be null.
    void GetSize(int* width, int* height) const;
    std::uint32_t GetFormat() const { return m_description.format; }
    const Description& GetDescription() const { return m_description; }
    GLuint GetName() const { return m_uiName; }
    GLenum GetTarget() const { return m_description.isCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }

    /// False while a loading thread is still creating the GL texture; no other thread may bind it until then.
    bool IsComplete() const { return m_bComplete; }

    /// Before `CreateStorage`, for a render target's buffer: the storage may come from a released target. See
    /// TargetStorage.h.
    void ShareTargetStorage() { m_bSharesTargetStorage = true; }

    /// Its storage came from a released target and still holds that one's pixels until it is cleared.
    bool HasRecycledStorage() const { return m_bRecycledStorage; }

    /// By the target that is releasing its last reference: the storage goes to the next target, and is not deleted.
    void GiveStorageAway();

    /// For the uploads and updates that follow.
    void SetPacing(const Pacing& pacing) { m_pacing = pacing; }

    /// Create the GL texture: from a picture, from rows without fill, or empty for a render target. The pixels stay
    /// the caller's.
    virtual qoResult UploadPicture(const Picture&) { return kNotSupported; }
    virtual qoResult UploadMemory(const void*) { return kNotSupported; }
    virtual qoResult CreateStorage() { return kNotSupported; }

    /// Replace the pixels. A picture must fit the description.
    virtual qoResult UpdatePicture(const Picture&) { return kNotSupported; }
    virtual qoResult UpdateMemory(const void*) { return kNotSupported; }

    virtual qoResult FreeGpu() { return kNotSupported; }

    /// Bind on a texture unit (which becomes the active one where it did not hold the texture: UnitBindings::Bind);
    /// the second also sets how the texture is read.
    virtual qoResult Bind(int) { return kNotSupported; }
    virtual qoResult BindToUnit(int, const Sampling&) { return kNotSupported; }
    /// On a thread that holds the driver lock: where a copy (FineCopy.h) serves a read so, binds the copy, made first
    /// if the picture has none or changed since, and answers true; otherwise binds nothing and answers false, and the
    /// caller binds the texture itself. The copy is read nearest and clamped to its edge whatever is asked.
    virtual bool BindFineCopy(int, const Sampling&, GLenum /*wrapS*/, GLenum /*wrapT*/) { return false; }

    /// For the texture just bound.
    void SetWrap(GLenum s, GLenum t, GLenum r) const;
    /// For the texture just bound: GL_TEXTURE_COMPARE_FUNC.
    void SetCompareFunction(GLenum function) const;

    /// The address that the pixels last came from, which the caller may have freed since.
    virtual qoResult GetPixels(const void**) const { return kNotSupported; }

protected:
    /// How the texture is read, as the drawing threads set it.
    enum class Parameter { MagFilter, MinFilter, Anisotropy, LodBias, WrapS, WrapT, WrapR, CompareFunction, Count };

    /// For the texture just bound, on a thread that holds the driver lock: sends the value unless the texture already
    /// has it. A float goes as its bits. Every call that reaches GL costs the driver, and a texture is mostly drawn
    /// as it was the last time.
    void SetParameter(Parameter parameter, GLint value) const;
    void SetParameter(Parameter parameter, float value) const;
    /// Where the GL texture is new or was given its defaults again.
    void ForgetParameters() const { m_uiKnownParameters = 0; }

    Description m_description;
    Pacing m_pacing;
    GLuint m_uiName = 0;
    std::atomic<bool> m_bComplete = false;
    bool m_bSharesTargetStorage = false;
    bool m_bRecycledStorage = false;
    bool m_bStorageGivenAway = false;  ///< The name is another target's now: it is not deleted.

private:
    void Unregister() override;
    void Recycle() override;

    mutable std::array<GLint, static_cast<std::size_t>(Parameter::Count)> m_parameters{};
    mutable std::uint32_t m_uiKnownParameters = 0;  ///< One bit for each `Parameter` that `m_parameters` holds.
};

/// What a fixed index names while nothing is loaded under it.
class FixedSlot final : public Object {
public:
    FixedSlot() : Object(Resource::kNoIndex, {}) {}
};

/// What the three kinds with a GL texture share.
class ObjectBase : public Object {
public:
    using Object::Object;

    qoResult UploadPicture(const Picture& picture) override { return DoUpload(picture.pixels); }
    qoResult UpdatePicture(const Picture& picture) override { return DoUpdate(picture.pixels); }
    qoResult CreateStorage() final;
    qoResult FreeGpu() override;
    qoResult Bind(int unit) override;
    qoResult BindToUnit(int unit, const Sampling& sampling) override;

protected:
    qoResult DoUpload(const Pixels& pixels);
    qoResult DoUpdate(const Pixels& pixels);
    /// Makes `unit` the active one and binds `name` there as the texture's target, with what drawing without a program
    /// needs.
    void BindName(int unit, GLuint name) const;

    const void* m_pPixels = nullptr;
    /// Made from uploaded pixels. A target's storage is not, even once pixels are uploaded into it, as it may be drawn
    /// into again.
    std::atomic<bool> m_bHasPicture = false;
    /// Counts the starts and ends of the uploads of its pixels, from whichever thread makes them.
    std::atomic<std::uint32_t> m_uiPictureChanges = 0;

private:
    void GenerateName();
    virtual void AllocateStorage(GLenum format) = 0;
};

class Texture2D final : public ObjectBase {
public:
    using ObjectBase::ObjectBase;

    qoResult UploadMemory(const void* rows) override;
    qoResult UpdateMemory(const void* rows) override;
    qoResult GetPixels(const void** pixels) const override;
    qoResult FreeGpu() override;
    bool BindFineCopy(int unit, const Sampling& sampling, GLenum wrapS, GLenum wrapT) override;

private:
    void AllocateStorage(GLenum format) override;
    std::optional<Pixels> AsPixels(const void* rows) const;
    /// From the picture as the texture holds it, read back on `unit`.
    void MakeFineCopy(int unit);
    void DeleteFineCopy();

    GLuint m_uiCopyName = 0;  ///< 0 while there is no copy, or the picture has none.
    /// The count of picture changes that the copy (or the finding that there is none) was made at, or none yet.
    std::uint32_t m_uiCopyMadeAt = kNoCopyMade;
    static constexpr std::uint32_t kNoCopyMade = 0xFFFFFFFF;
};

class MipTexture2D final : public ObjectBase {
public:
    using ObjectBase::ObjectBase;

    qoResult BindToUnit(int unit, const Sampling& sampling) override;

private:
    void AllocateStorage(GLenum format) override;
};

/// One level only.
class CubeTexture final : public ObjectBase {
public:
    using ObjectBase::ObjectBase;

private:
    void AllocateStorage(GLenum format) override;
};

}  // namespace QO::Texture
