/*
 * Brings a layout from file names to a playing movie in small steps: the files are read, a worker
 * registers the textures and opens the movie into a document, and the main thread hands that
 * document to the LayoutFlash. StepLoading drives this from Update and IsLoading, guided by the
 * request flags and m_eWork. While work is queued or cancelled, m_files and m_pDocument are in the
 * worker's hands, so Create, ReleaseNow and the destructor call CancelWork first.
 */
#include "APP/Layout/Base/LayoutData.h"

#include <utility>

#include "APP/Layout/Player/Renderer.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Memory/Memory.h"
#include "engine/Texture/Texture.h"

namespace {

constexpr const char* kDirectory = "sim:/data/Flash/";

}  // namespace

void LayoutDataObject::Create(const std::string& movieName, const std::string& textureName, int bank) {
    if (m_isCreate) {
        Sys::Printf(Sys::kLogInfo, "m_isCreate == true \n");
        Sys::File::FreeData(m_movie.handle);
        Sys::File::FreeData(m_texture.handle);
    }
    m_isCreate = true;
    m_bFailureLogged = false;
    m_niBank = bank;
    m_movie.path = kDirectory + movieName + ".ZQD";
    m_texture.path = kDirectory + textureName + ".qot";
    Sys::File::Load(m_movie.path, m_movie.handle);
    Sys::File::Load(m_texture.path, m_texture.handle);
}

// The exchange makes a second call do nothing, so the destructor may follow an explicit Release. A
// load still under way is logged as an error, since freeing it here makes the caller wait.
void LayoutDataObject::Release() {
    if (!std::exchange(m_isCreate, false)) {
        return;
    }
    if (Sys::File::IsLoading(m_movie.handle)) {
        Sys::Printf(Sys::kLogError, "LayoutDataObject::Release() ZQD is Loading %s\n", m_movie.path.c_str());
    }
    if (Sys::File::IsLoading(m_texture.handle)) {
        Sys::Printf(Sys::kLogError, "LayoutDataObject::Release() QOT is Loading %s\n", m_texture.path.c_str());
    }
    Sys::File::FreeData(m_movie.handle);
    Sys::File::FreeData(m_texture.handle);
}

bool LayoutDataObject::IsLoading() const {
    return m_isCreate && (Sys::File::IsLoading(m_movie.handle) || Sys::File::IsLoading(m_texture.handle));
}

bool LayoutDataObject::HasFailed() const {
    return m_movie.handle.result != Sys::File::Handle::kSucceeded ||
           m_texture.handle.result != Sys::File::Handle::kSucceeded;
}

// Looks at both files even after a failure, so two missing files give two log lines; that is why
// the flag is set after the loop.
bool LayoutDataObject::CheckFiles() {
    bool whole = true;
    for (const Load* load : {&m_movie, &m_texture}) {
        if (load->handle.result != Sys::File::Handle::kSucceeded) {
            whole = false;
            if (!m_bFailureLogged) {
                Sys::Printf(Sys::kLogError, "LayoutData::Update() : cannot load %s\n", load->path.c_str());
            }
        }
    }
    m_bFailureLogged = !whole;
    return whole;
}

// True means that the bank call was made, not that it succeeded: after a failure the movie goes on
// without its pictures. The data is freed either way, and the null pointer keeps a repeated call
// from loading the bank twice.
bool LayoutDataObject::SetupTexture(std::uint32_t flags) {
    if (!IsLoaded()) {
        return false;
    }
    if (m_texture.handle.data == nullptr) {
        return true;
    }
    const int result = Sys::Util::SysTextureLoadBank(m_texture.handle.GetBytes(), 0, flags, m_niBank);
    if (result == kLoadFailed) {
        Sys::Printf(Sys::kLogError, "Sys::Util::SysTextureLoadBank QOD_TEXTURE_ERR_MEMORY\n");
    } else if (result < 0) {
        Sys::Printf(Sys::kLogError, "Sys::Util::SysTextureLoadBank QOD_TEXTURE_ERR_FORMAT\n");
    }
    if (result < 0) {
        Sys::Printf(Sys::kLogError, "LayoutData : the pictures of %s are missing\n", m_texture.path.c_str());
    }
    qoMemoryFree(std::exchange(m_texture.handle.data, nullptr));
    return true;
}

// The bytes must be taken before the exchange nulls the handle's pointer. The shared_ptr then owns
// the memory, so the package outlives this object's Release.
MoviePackage LayoutDataObject::TakePackage() {
    const std::span<std::uint8_t> bytes = m_movie.handle.GetBytes();
    return {bytes, std::shared_ptr<void>(std::exchange(m_movie.handle.data, nullptr), qoMemoryFree)};
}

LayoutData::~LayoutData() {
    CancelWork();
}

// The names are copied before the loader's own movie is replaced, as the views may point into that
// movie. A movie that is passed in again keeps its old content until the new document is adopted.
void LayoutData::Create(std::string_view movieName, std::string_view textureName, LayoutFlash* movie) {
    CancelWork();
    m_movieName = movieName;
    m_textureName = textureName;
    if (movie == nullptr) {
        m_pOwnFlash = std::make_unique<LayoutFlash>();
        m_pOwnFlash->SetNames(m_movieName, m_textureName);
        movie = m_pOwnFlash.get();
    } else if (movie != m_pOwnFlash.get()) {
        m_pOwnFlash.reset();
    }
    m_Flash = movie;
    m_Flash->SetUpdateEnable(false);
    m_Flash->SetDrawEnable(false);
    m_bSetupDone = false;
    m_bCreateRequest = true;
    m_bReleaseRequest = false;
}

void LayoutData::CreateFromFlash(LayoutFlash* movie) {
    if (movie != nullptr) {
        Create(movie->GetMovieName(), movie->GetTextureName(), movie);
    }
}

void LayoutData::Release() {
    m_bCreateRequest = false;
    m_bReleaseRequest = true;
}

void LayoutData::ReleaseNow() {
    CancelWork();
    // Skips the movie if no load has been started since the last release.
    if (m_Flash != nullptr && (m_files.IsLoading() || m_files.IsLoaded())) {
        m_Flash->DestroyContent();
    }
    m_files.Release();
    m_bCreateRequest = false;
    m_bReleaseRequest = false;
    m_bSetupDone = false;
}

void LayoutData::Update() {
    StepLoading();
    // Not the virtual call: a screen movie's own Update is the one that has called this.
    if (m_Flash != nullptr && !m_files.IsLoading()) {
        m_Flash->LayoutFlash::Update();
    }
}

bool LayoutData::IsLoading() {
    StepLoading();
    return m_files.IsLoading() || (m_files.IsLoaded() && !m_bSetupDone);
}

// Takes one step per call. A release goes before a creation, and waits for the reads to end so
// that ReleaseNow does not stall the frame. With the service, a load needs at least three calls:
// one starts the files, a later one queues the worker, and another finds Done and adopts the
// document.
void LayoutData::StepLoading() {
    if (m_bSetupDone && !m_bReleaseRequest) {
        return;
    }
    const Work work = GetWork();
    if (work == Work::Queued) {
        return;
    }
    if (m_bReleaseRequest) {
        if (!m_files.IsLoading()) {
            ReleaseNow();
        }
        return;
    }
    if (std::exchange(m_bCreateRequest, false)) {
        m_files.Create(m_movieName, m_textureName, m_niBank);
    } else if (work == Work::Done) {
        FinishSetup();
    } else if (m_files.IsLoaded() && m_files.CheckFiles()) {
        StartSetup();
    }
}

void LayoutData::StartSetup() {
    // A busy service changes nothing here, so the next step tries again. Without a service the
    // whole setup runs on the calling thread.
    LoadRequest* const service = LoadRequest::GetInstance();
    if (service != nullptr && !service->IsIdle()) {
        return;
    }
    m_pDocument = std::make_unique<LayoutFlashDocumentAlpha>();
    if (service == nullptr) {
        m_files.SetupTexture();
        m_pDocument->Open(m_files.TakePackage(), m_movieName);
        FinishSetup();
        return;
    }
    // Must come before the request: the worker may run at once, and a Queued written after its
    // Done would leave StepLoading waiting for ever.
    SetWork(Work::Queued);
    if (!service->Request(this)) {
        SetWork(Work::None);
    }
}

// Runs on the worker. Work cancelled before it starts skips the setup, but Done is still set,
// because CancelWork sleeps until it sees it. A cancel in mid-setup waits for the setup to end.
int LayoutData::execute() {
    if (GetWork() == Work::Queued) {
        m_files.SetupTexture(QO::Texture::kPaced);
        Sys::Printf(Sys::kLogInfo, "LayoutData::execute(): Sys::Util::SysTextureLoadBank end\n");
        m_pDocument->Open(m_files.TakePackage(), m_movieName);
    }
    SetWork(Work::Done);
    return 0;
}

void LayoutData::FinishSetup() {
    SetWork(Work::None);
    m_bSetupDone = true;
    m_Flash->AdoptDocument(std::move(m_pDocument));
    // Reached through m_Flash, because m_pDocument is empty after the move.
    Sys::Flash::PrimeMovie(m_Flash->GetDocument().GetInstance());
}

LayoutData::Work LayoutData::GetWork() {
    const std::lock_guard lock(m_mutex);
    return m_eWork;
}

/// Notifies under the lock, because the waiter may go on to destroy the loader.
void LayoutData::SetWork(Work work) {
    const std::lock_guard lock(m_mutex);
    m_eWork = work;
    m_workChanged.notify_one();
}

/// The service cannot take a request back, so this waits until the worker has been here.
void LayoutData::CancelWork() {
    std::unique_lock lock(m_mutex);
    if (m_eWork == Work::Queued) {
        m_eWork = Work::Cancelled;
        m_workChanged.wait(lock, [this] { return m_eWork == Work::Done; });
    }
    // Work that was done but not yet adopted ends here too, and its document is dropped.
    m_eWork = Work::None;
    m_pDocument.reset();
}

bool LayoutData::IsAtLastFrame() const {
    return m_Flash != nullptr && m_Flash->GetCurrentFrame() == m_Flash->GetTotalFrames();
}

// A movie that has run out, say at frame 40 of 40, is hidden unless SetKeepDrawing asked for it to
// stay.
bool LayoutData::IsVisible() const {
    return m_Flash != nullptr && m_Flash->IsDrawEnable() && (m_bKeepDrawing || !IsAtLastFrame());
}

void LayoutData::Draw() {
    if (IsVisible()) {
        m_Flash->LayoutFlash::Draw();
    }
}

void LayoutData::DrawUpdateText() {
    if (IsVisible()) {
        m_Flash->draw_update_text();
    }
}
