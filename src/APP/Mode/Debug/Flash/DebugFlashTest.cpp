/*
 * Lists the movie files of a folder, plays the chosen one and goes back to the list. Step moves
 * through four states, list, loading, playing and unloading, while draw refreshes the font cache
 * texture and then renders the document. A FlashInstance owns the file image its movie data lies
 * in; the FlashDocument holds the main instance and, by name, the movies that the main one loads.
 * Call init first, then wait until it returns true, and term at the end.
 */
#include "APP/Mode/Debug/Flash/DebugFlashTest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Capture.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "common/Xmd/Xmd.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"
#include "engine/File/File.h"
#include "engine/Math/Matrix.h"
#include "engine/Memory/Memory.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/Texture.h"
#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Platform.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

// Section numbers inside a movie container. They are part of the file layout, so the order must
// not change.
enum Entry : std::uint32_t { kMovieEntry, kImageEntry, kSoundEntry };

// Bits of the pad words. The meter and font cache keys are read while held, the other three at the
// moment they are pressed.
enum Key : std::uint32_t {
    kKeyDecide = 0x0002,
    kKeyMeterOff = 0x0010,
    kKeyDumpLoad = 0x0020,
    kKeyFontCache = 0x0040,
    kKeyCapture = 0x0400,
};

// A full turn has 65536 units: 8738 * 360 / 65536 is 48.0.
constexpr qoAngle kFieldOfView = 8738;  // 48 degrees.
constexpr int kShaderGroup = 0;
// Sizes both the cache texture and the sprite that shows it, so the view is one texel to one unit.
constexpr int kCacheSize = 1024;
constexpr float kCacheViewX = 640.0f;
constexpr float kCacheViewY = 16.0f;
constexpr float kCacheViewDepth = 100.0f;
constexpr std::uint32_t kCacheViewFlags = 0x600;
constexpr std::size_t kMaxNameLength = 256;

/// Counts the calls of the native "flash_callback" for the whole run.
int s_niCallCount = 0;

void FlashCallback(ostrel::VM& vm) {
    // Counted before the result is pushed, so the first call returns 1. The float holds every
    // count exactly up to 16777216.
    ++s_niCallCount;
    ostrel::Context::push_result(vm, ostrel::Value(static_cast<float>(s_niCallCount)));
}

// The empty last entry ends the table; set_global_object is given no length.
constexpr ostrel::NativeEntry kInterface[] = {{"flash_callback", FlashCallback}, {}};

/// The container of a movie file, or null for one that is no container.
const void* Container(const void* image, std::uint32_t size) {
    return image != nullptr && XmdIsValid(image, size) ? image : nullptr;
}

/// Registers a movie's pictures, and frees their file.
void RegisterTextures(Sys::File::Handle& file) {
    // A missing picture file is no error: the movie goes on without its pictures. Main and loaded
    // movies share one bank, so releasing that bank drops the pictures of all of them.
    if (file.result == Sys::File::Handle::kSucceeded && file.data != nullptr) {
        qoTextureLoadBank(file.GetBytes(), 0, 0, FlashDocument::kTextureBank);
    }
    Sys::File::FreeData(file);
}

}  // namespace

// ---- FlashInstance --------------------------------------------------------------------------------------------------

FlashInstance::~FlashInstance() {
    // The movie reads its data out of the image, so it must be gone before the image is freed.
    destroy();
    qoMemoryFree(m_pImage);
}

// Takes ownership of the image and frees the one held before; null just empties the instance. The
// new image must not be the one already held, which is freed first.
void FlashInstance::TakeImage(void* image) {
    destroy();
    qoMemoryFree(m_pImage);
    m_pImage = image;
}

const std::uint8_t* FlashInstance::getMovieData() const {
    // No image and an empty section both give null. Otherwise the pointer leads into the image and
    // is valid until the next TakeImage or the destructor.
    if (m_pImage == nullptr || XmdGetSize(m_pImage, kMovieEntry) == 0) {
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(XmdGetData(static_cast<const void*>(m_pImage), kMovieEntry));
}

std::span<std::uint32_t> FlashInstance::getImageTable() const {
    // The size is in bytes and the span counts 32-bit words: 40 bytes give 10 entries, and a rest
    // of fewer than 4 bytes is dropped. The span is writable, so changes go straight into the
    // image.
    const std::uint32_t size = m_pImage != nullptr ? XmdGetSize(m_pImage, kImageEntry) : 0;
    if (size == 0) {
        return {};
    }
    return {static_cast<std::uint32_t*>(XmdGetData(m_pImage, kImageEntry)), size / sizeof(std::uint32_t)};
}

std::span<const std::uint32_t> FlashInstance::getSoundTable() const {
    const std::uint32_t size = m_pImage != nullptr ? XmdGetSize(m_pImage, kSoundEntry) : 0;
    if (size == 0) {
        return {};
    }
    // The cast to const picks the read-only access; unlike the image table, this one is not to be
    // changed.
    return {static_cast<const std::uint32_t*>(XmdGetData(static_cast<const void*>(m_pImage), kSoundEntry)),
            size / sizeof(std::uint32_t)};
}

// ---- FlashDocument --------------------------------------------------------------------------------------------------

FlashDocument::~FlashDocument() {
    // The loaded movies are destroyed and freed before the main one, all while the base part of
    // the document still exists.
    for (auto& [name, movie] : m_subMovies) {
        movie->destroy();
    }
    m_subMovies.clear();
    m_main.destroy();
}

std::string FlashDocument::MovieName(std::string_view url) {
    // "menu/sub.swf" loses its extension, then its folder, and ends as "SUB". A name without a dot
    // is kept whole, since substr then takes everything.
    std::string name(url.substr(0, url.rfind('.')));
    if (const std::size_t separator = name.find_last_of("\\/"); separator != std::string::npos) {
        name.erase(0, separator + 1);
    }
    // The unsigned char matters: toupper is undefined for the negative values that a plain char
    // can give.
    std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::toupper(letter); });
    return name;
}

// Loads at once and answers through the event before it returns. The return value is true even
// after a failure, which is reported by on_error.
bool FlashDocument::load_movie(Sys::Flash::Instance* /*instance*/, const char* url,
                               ostrel::abstract::LoadEvent& event) {
    const std::string name = MovieName(url);
    const std::string path = std::string(kFolder) + name;
    Sys::File::Handle movieFile;
    Sys::File::Handle textureFile;
    Sys::File::InitHandle(movieFile);
    Sys::File::InitHandle(textureFile);
    Sys::File::LoadSync(path + ".ZQD", movieFile);
    Sys::File::LoadSync(path + ".qot", textureFile);
    // The pictures are registered before the movie that uses them is created.
    RegisterTextures(textureFile);
    void* image = Container(movieFile.data, movieFile.size) != nullptr ? movieFile.data : nullptr;
    // A bad file is freed here. A good one is not, because the FlashInstance below takes the image
    // over and frees it itself.
    if (image == nullptr) {
        Sys::Printf(Sys::kLogError, "DebugFlashTest: %s.ZQD is no movie\n", path.c_str());
        Sys::File::FreeData(movieFile);
    }
    auto movie = std::make_unique<FlashInstance>(image);
    // Must be the same text as the map key, since unload_movie finds the entry by the instance's
    // name.
    movie->SetName(name);
    const std::uint32_t size = image != nullptr ? XmdGetSize(image, kMovieEntry) : 0;
    const bool created = size != 0 && movie->create(getContext().get(), size, true);
    ostrel::Content* content = created ? movie->getContent().get() : nullptr;
    // A second load of a name keeps the movie that the map has; the new one goes.
    if (!m_subMovies.contains(name)) {
        m_subMovies.emplace(name, std::move(movie));
    }
    if (content != nullptr) {
        event.on_loaded(content, 100, 100);
    } else {
        event.on_error();
    }
    return true;
}

void FlashDocument::unload_movie(Sys::Flash::Instance* instance) {
    if (instance == nullptr || instance->getName() == nullptr) {
        return;
    }
    const auto found = m_subMovies.find(instance->getName());
    // The name alone is not enough: a second instance may carry the same one, and unloading it
    // must not remove the movie that the map holds.
    if (found != m_subMovies.end() && found->second.get() == instance) {
        found->second->destroy();
        m_subMovies.erase(found);
    }
}

void FlashDocument::UpdateTextCaches() {
    // Has to run while the font cache texture is the render target, as draw arranges.
    m_main.getContent().updateTextCache();
    for (auto& [name, movie] : m_subMovies) {
        movie->getContent().updateTextCache();
    }
}

// ---- DebugFlashTest -------------------------------------------------------------------------------------------------

int DebugFlashTest::GetCallCount() {
    return s_niCallCount;
}

DebugFlashTest::DebugFlashTest() {
    // Puts the handles into a defined state, so the destructor can free them even if no file was
    // ever chosen.
    Sys::File::InitHandle(m_movieFile);
    Sys::File::InitHandle(m_textureFile);
}

DebugFlashTest::~DebugFlashTest() {
    Sys::File::FreeData(m_movieFile);
    Sys::File::FreeData(m_textureFile);
}

void DebugFlashTest::init() {
    const Sys::Render* render = Sys::Render::GetInstance();
    // A 1920 x 1080 screen gives 1.7777778. The same value is used without a render object or with
    // height 0, which would otherwise divide by zero.
    const float aspect = render != nullptr && render->GetHeight() > 0
                             ? static_cast<float>(render->GetWidth()) / static_cast<float>(render->GetHeight())
                             : 1.7777778f;
    qoCameraSetPerspective(kFieldOfView, aspect, 0.1f, 150000.0f);
    m_niState = m_niStateCopy = kList;
    m_niCursor = m_niFirstRow = 0;
    m_niLeaving = 0;
    Sys::Shader::Load(kShaderGroup);
    // The scenes may provide the glyph cache's texture already; then it stays theirs.
    int width = 0;
    int height = 0;
    // A size of 0 or less means there is no such texture yet. Ownership is noted only when it is
    // created here, and term releases it only then.
    if (qoTextureGetSize(kFontCacheTexture, &width, &height) <= 0) {
        m_bOwnFontCache = qoRenderTextureCreate(kFontCacheTexture, kCacheSize, kCacheSize, qoTargetRgba8, 0);
    }
    m_pDocument = std::make_unique<FlashDocument>();
    m_pDocument->create();
    ostrel::VM& vm = m_pDocument->getContext().get()->vm();
    // Movies can reach the same function in two ways, as a global and as a member of
    // flash_interface; both raise one counter.
    ostrel::Context::register_native(vm, "flash_callback", FlashCallback, 0);
    ostrel::Context::set_global_object(vm, "flash_interface", kInterface);

    const std::string pattern = std::string(FlashDocument::kFolder) + "*.ZQD";
    QO::File::FindData found;
    const std::int32_t search = qoFileFindFirst(pattern.c_str(), &found);
    // The first pass handles the file that qoFileFindFirst already found, and each later one the
    // result of qoFileFindNext. If the search is 0 or negative the loop is skipped, and so is the
    // close.
    for (std::int32_t result = search; search > 0 && result >= 0; result = qoFileFindNext(search, &found)) {
        // The length is bounded in case the name fills its field without a terminator.
        std::string name(found.name, strnlen(found.name, kMaxNameLength));
        // "TITLE.ZQD" is kept as "TITLE", because StepList adds the movie and the picture
        // extension itself.
        name = name.substr(0, name.rfind('.'));
        Sys::Printf(Sys::kLogInfo, "find %s\n", name.c_str());
        m_names.push_back(name);
    }
    if (search > 0) {
        qoFileFindClose(search);
    }
    std::ranges::sort(m_names);
}

bool DebugFlashTest::wait() {
    // True means ready: the shaders that init started to load are in.
    return !Sys::Shader::IsLoading();
}

void DebugFlashTest::term() {
    qoTextureReleaseBank(FlashDocument::kTextureBank);
    Sys::Shader::ReleaseLoadBuffer();
    if (m_pDocument) {
        // The main movie goes while the document's context still exists, then the document itself.
        m_pDocument->GetMain().destroy();
        m_pDocument->destroy();
        m_pDocument.reset();
    }
    if (m_bOwnFontCache) {
        qoRenderTextureRelease(kFontCacheTexture);
        m_bOwnFontCache = false;
    }
}

ModeId DebugFlashTest::Step(const PadWords& words) {
    // The switch below uses the state from the start of the frame. The chord that stops a movie
    // therefore cannot also leave the mode in the same call.
    m_niStateCopy = m_niState;
    // Set to 1 by the chord and raised on each further call. Until it reaches kLeavingFrames no
    // movie is updated and draw shows nothing; then the debug menu is returned.
    if (m_niLeaving > 0) {
        ++m_niLeaving;
        return m_niLeaving >= kLeavingFrames ? kModeDebugMenu : kModeNone;
    }
    if (DeveloperInput::IsExitChord(words) && m_niStateCopy == kList) {
        m_niLeaving = 1;
        return kModeNone;
    }
    m_bLoadMeter = (words.held & kKeyMeterOff) == 0;
    m_bFontCacheView = (words.held & kKeyFontCache) != 0;
    if ((words.pressed & kKeyDumpLoad) != 0) {
        // Straight to standard output, beside the log.
        std::puts("begin dumpPerf()");
        std::printf("MAIN,%f\n", Sys::Performance::GetCpuLoad());
        std::printf("GPU,%f\n", Sys::Performance::GetGpuLoad());
        std::puts("end dumpPerf()");
        std::fflush(stdout);
    }
    if ((words.pressed & kKeyCapture) != 0) {
        Sys::Capture::RequestCapture();
    }
    switch (m_niStateCopy) {
    case kList:
        StepList(words);
        break;
    case kLoading:
        // Both files must be finished, because FinishLoading uses them together.
        if (!Sys::File::IsLoading(m_movieFile) && !Sys::File::IsLoading(m_textureFile)) {
            FinishLoading();
        }
        break;
    case kPlaying:
        if (DeveloperInput::IsExitChord(words) && m_pDocument) {
            // Only the movie goes now. Its image and pictures are released in the next call, after
            // this frame's update and draw are done with them.
            m_pDocument->GetMain().destroy();
            m_niState = kUnloading;
        }
        break;
    // The unloading state: frees the pictures and the image, then shows the list again.
    default:
        qoTextureReleaseBank(FlashDocument::kTextureBank);
        if (m_pDocument) {
            m_pDocument->GetMain().TakeImage(nullptr);
        }
        m_niState = kList;
        break;
    }
    if (m_pDocument) {
        // Calls the movie's own flash_function once per frame, before the context advances. With
        // no movie content only the context is updated.
        if (m_pDocument->GetMain().getContent().get() != nullptr) {
            m_pDocument->GetMain().getContent().get()->call_variable("flash_function");
        }
        m_pDocument->getContext().update();
    }
    return kModeNone;
}

void DebugFlashTest::StepList(const PadWords& words) {
    const int count = static_cast<int>(m_names.size());
    // With an empty list decide does nothing, so the cursor never indexes an empty vector.
    if ((words.pressed & kKeyDecide) != 0 && count > 0) {
        const std::string path = std::string(FlashDocument::kFolder) + m_names[m_niCursor];
        Sys::File::Load(path + ".ZQD", m_movieFile);
        Sys::File::Load(path + ".qot", m_textureFile);
        m_niState = kLoading;
        return;
    }
    if (count == 0) {
        return;
    }
    if ((words.pressed & Pad::kPadUp) != 0) {
        m_niCursor = m_niCursor == 0 ? count - 1 : m_niCursor - 1;
    } else if ((words.pressed & Pad::kPadDown) != 0) {
        m_niCursor = m_niCursor == count - 1 ? 0 : m_niCursor + 1;
    }
    // Scrolls just far enough to keep the cursor visible. In a window of 10 rows, cursor 12 moves
    // a first row of 0 to 3; a wrap from the last name to the first brings it back to 0.
    m_niFirstRow = std::clamp(m_niFirstRow, m_niCursor - (kWindowRows - 1), m_niCursor);
}

void DebugFlashTest::FinishLoading() {
    RegisterTextures(m_textureFile);
    void* image = m_movieFile.data;
    if (Container(image, m_movieFile.size) == nullptr) {
        // The movie plays without its file: nothing is shown, and the chord unloads it as usual.
        Sys::File::FreeData(m_movieFile);
        image = nullptr;
    }
    // The main instance owns the image from here on. The cleared handle keeps the destructor or a
    // later load from freeing it again.
    m_movieFile.data = nullptr;
    FlashInstance& main = m_pDocument->GetMain();
    main.TakeImage(image);
    const std::uint32_t size = image != nullptr ? XmdGetSize(image, kMovieEntry) : 0;
    // Without a movie section nothing is created, yet the state still becomes playing.
    if (size != 0) {
        main.create(m_pDocument->getContext().get(), size, false);
    }
    m_niState = kPlaying;
}

void DebugFlashTest::draw() {
    if (m_niLeaving > 0) {
        return;
    }
    const qoMatrixScope scope;
    qoMatrixIdentity();
    // The glyphs have to be in the cache before the screen pass below draws text with them. If the
    // texture is not ready, the error is logged and the movie is rendered all the same.
    if (qoRenderTextureBegin(kFontCacheTexture)) {
        qoDrawBegin();
        Sys::Flash::Update();
        if (m_pDocument) {
            m_pDocument->UpdateTextCaches();
        }
        qoDrawEnd();
        qoRenderTextureEnd();
    } else {
        Sys::Printf(Sys::kLogError, "FONTCHACH Texture is not ready.\n");
    }
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    if (m_pDocument) {
        m_pDocument->getContext().render();
    }
    if (m_bFontCacheView) {
        qoSprite sprite;
        sprite.position = {kCacheViewX, kCacheViewY, kCacheViewDepth};
        sprite.width = sprite.height = static_cast<float>(kCacheSize);
        // The negative scale turns the view of the cache upside down.
        sprite.scaleY = -1.0f;
        sprite.pivot = qoPivotBottomLeft;
        sprite.flags = kCacheViewFlags;
        sprite.texture = kFontCacheTexture;
        qoDrawSprite(&sprite);
    }
    qoDrawEnd();
}

}  // namespace Mode
