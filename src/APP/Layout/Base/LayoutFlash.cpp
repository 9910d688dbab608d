/*
 * Gives a screen one movie to steer: variables, placement, playback and drawing are passed on to
 * the document in m_pDocument, which the constructor first fills with an empty one. Update and
 * Draw work once a document has been adopted and while their own enable flag is set. Text takes a
 * separate path: draw_update_text queues the movie in g_textUpdates, RunTextUpdates serves that
 * queue in the text pass, and the outcome moves on a font clean begun by CleanFontCache.
 */
#include "APP/Layout/Base/LayoutFlash.h"

#include <vector>

#include "APP/Layout/Base/MovieHostFunctions.h"
#include "APP/Layout/Player/TextPass.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Sound/Sound.h"
#include "ostrel/DisplayObjectRef.h"

namespace {

/// The movies that wait for the glyph cache's pass. One that is destroyed before it takes itself out.
std::vector<LayoutFlash*> g_textUpdates;

// Gives a null reference without content. GetPosition and GetScale test for it and then leave the
// caller's variables untouched, so these need a value beforehand.
ostrel::DisplayObjectRef GetRoot(const LayoutFlash& movie) {
    const ostrel::Content* content = movie.GetContent();
    return content != nullptr ? ostrel::DisplayObjectRef(content->get_root_object()) : nullptr;
}

}  // namespace

LayoutFlash::LayoutFlash() : m_pDocument(std::make_unique<LayoutFlashDocumentAlpha>()) {}

LayoutFlash::~LayoutFlash() {
    DestroyContent();
}

void LayoutFlash::SetNames(std::string_view movie, std::string_view texture) {
    m_movieName = movie;
    m_textureName = texture;
}

// The document is adopted even if Open refuses it, and the movie then counts as created; the
// return value is what tells the caller.
bool LayoutFlash::CreateContent(MoviePackage package) {
    DestroyContent();
    auto document = std::make_unique<LayoutFlashDocumentAlpha>();
    const bool accepted = document->Open(package, m_movieName);
    AdoptDocument(std::move(document));
    return accepted;
}

// Takes ownership of a document that must not be null. The settings are copied before the move,
// which destroys the old document. Sound effects are switched on again and an unfinished font
// clean is dropped, so neither carries over. OnCreate comes last, when the new document is in
// place and m_bCreated is set.
void LayoutFlash::AdoptDocument(std::unique_ptr<LayoutFlashDocumentAlpha> document) {
    DestroyContent();
    document->GetInstance().CopySettings(m_pDocument->GetInstance());
    m_pDocument = std::move(document);
    SetMovieSEEnable(true);
    m_eFontClean = kCleanIdle;
    m_bCreated = true;
    OnCreate(m_pDocument->GetInstance().GetPackage());
}

// The queue holds plain pointers, so the movie has to leave it before it goes. The closed document
// stays as an object, which lets AdoptDocument still copy its settings.
void LayoutFlash::DestroyContent() {
    if (std::exchange(m_bTextUpdateQueued, false)) {
        std::erase(g_textUpdates, this);
    }
    m_pDocument->Close();
    m_bCreated = false;
}

void LayoutFlash::SetVariable(const char* name, const ostrel::Value& value) {
    if (ostrel::Content* content = GetContent()) {
        content->set_variable(name, value);
    }
}

ostrel::Value LayoutFlash::GetVariable(const char* name) const {
    ostrel::Content* content = GetContent();
    return content != nullptr ? content->get_variable(name) : ostrel::Value();
}

// False means that the movie has no bitmap of that name, and the texture table is unchanged.
bool LayoutFlash::SetImage(std::string_view bitmapName, std::uint32_t texture) {
    const int index = GetMovieImageIndex(*m_pDocument, bitmapName);
    if (index >= 0) {
        GetTextureTable()[index] = texture;
    }
    return index >= 0;
}

void LayoutFlash::Update() {
    if (m_bCreated && m_bUpdateEnable) {
        Call("flash_function");
        m_pDocument->getContext().update();
    }
}

void LayoutFlash::Draw() {
    if (m_bCreated && m_bDrawEnable) {
        m_pDocument->getContext().render();
    }
}

void LayoutFlash::draw_update_text() {
    if (!m_bCreated || !m_bDrawEnable) {
        return;
    }
    // The flag keeps a movie from standing in the queue twice, however often it asks before the
    // pass runs.
    if (!std::exchange(m_bTextUpdateQueued, true)) {
        g_textUpdates.push_back(this);
    }
    Sys::Flash::RunInTextPass(RunTextUpdates);
}

// One run serves the whole queue, so a further run in the same pass finds it empty. Nothing called
// in the loop may queue or destroy a movie, since both change the vector that is being walked.
void LayoutFlash::RunTextUpdates() {
    for (LayoutFlash* movie : g_textUpdates) {
        movie->m_bTextUpdateQueued = false;
        movie->StepFontClean(movie->GetTextCache().updateTextCache());
    }
    g_textUpdates.clear();
}

void LayoutFlash::CleanFontCache() {
    // The same conditions as in draw_update_text, without which the clean would start but not be
    // stepped.
    if (m_bCreated && m_bDrawEnable) {
        GetTextCache().releaseTextCache();
        m_eFontClean = kCleanPrint;
        Sys::Printf(Sys::kLogInfo, "LayoutFlash::%s Start CleanFontCache\n", __func__);
    }
}

void LayoutFlash::StepFontClean(bool printed) {
    // The first step waits for a frame that prints, the others for one that does not.
    if (m_eFontClean == kCleanIdle || m_eFontClean == kCleanDone || printed != (m_eFontClean == kCleanPrint)) {
        return;
    }
    // Kept for the log, which names the step that this call began with, while the number printed
    // is the state after it. For example, a call in kCleanPrint with a last sync of 0 logs "Wait
    // 1" and the next state's number. Any other sync releases the cache again and repeats the
    // step. The increment relies on the enumerators following one another in order up to
    // kCleanDone.
    const FontClean step = m_eFontClean;
    if (Sys::Performance::GetLastSync() != 0) {
        GetTextCache().releaseTextCache();
    } else {
        m_eFontClean = static_cast<FontClean>(step + 1);
    }

    // The replacements below must keep the same three conversions in the same order, as they share
    // one argument list.
    const char* format = "LayoutFlash::%s(%s) Retry CleanFontCache %d\n";
    if (step == kCleanPrint) {
        format = "LayoutFlash::%s(%s) Working Wait 1 CleanFontCache %d\n";
    } else if (step == kCleanWait1) {
        format = "LayoutFlash::%s(%s) Working Wait 2 CleanFontCache %d\n";
    } else if (step == kCleanWait2) {
        format = "LayoutFlash::%s(%s) Working CleanFontCache %d\n";
    } else if (m_eFontClean == kCleanDone) {
        format = "LayoutFlash::%s(%s) Finish CleanFontCache :%d\n";
    }
    Sys::Printf(Sys::kLogInfo, format, "draw_update_text", m_movieName.c_str(), m_eFontClean);
}

void LayoutFlash::GetPosition(float& x, float& y) const {
    if (const ostrel::DisplayObjectRef root = GetRoot(*this); !root.is_null()) {
        x = root.get_x();
        y = root.get_y();
    }
}

void LayoutFlash::SetPosition(float x, float y) {
    const ostrel::DisplayObjectRef root = GetRoot(*this);
    root.set_x(x);
    root.set_y(y);
}

void LayoutFlash::GetScale(float& x, float& y) const {
    if (const ostrel::DisplayObjectRef root = GetRoot(*this); !root.is_null()) {
        x = root.get_xscale();
        y = root.get_yscale();
    }
}

void LayoutFlash::SetScale(float x, float y) {
    const ostrel::DisplayObjectRef root = GetRoot(*this);
    root.set_xscale(x);
    root.set_yscale(y);
}

void LayoutFlash::SetAlpha(int percent) {
    GetRoot(*this).set_alpha(static_cast<float>(percent));
}

int LayoutFlash::GetCurrentFrame() const {
    return GetRoot(*this).get_current_frame();
}

int LayoutFlash::GetTotalFrames() const {
    return GetRoot(*this).get_total_frames();
}

// Resets the content in place: the document, the enable flags and a font clean under way are kept.
void LayoutFlash::Restart() {
    if (ostrel::Content* content = GetContent()) {
        content->reset();
    }
}

void LayoutFlash::PlaySE(int tone) {
    PlaySEOfBank(kSystemBank, tone);
}

// Without a sound system this quietly returns false. PlaySE drops that result, so its callers
// cannot tell.
bool LayoutFlash::PlaySEOfBank(int bank, int tone) {
    Sys::Sound* sound = Sys::Sound::GetInstance();
    return sound != nullptr && sound->playSe(bank, tone);
}

bool LayoutFlash::PlaySELoop(int tone, int loopIndex) {
    return PlaySELoopOfBank(kSystemBank, tone, loopIndex);
}

bool LayoutFlash::PlaySELoopOfBank(int bank, int tone, int loopIndex) {
    Sys::Sound* sound = Sys::Sound::GetInstance();
    return sound != nullptr && sound->playSeLoop(bank, tone, loopIndex);
}

// Takes the index that was given to PlaySELoop or PlaySELoopOfBank; no bank is needed to stop a
// loop.
bool LayoutFlash::StopSELoop(int loopIndex) {
    Sys::Sound* sound = Sys::Sound::GetInstance();
    return sound != nullptr && sound->stopSeLoop(loopIndex);
}

void LayoutFlash::PlaySEDecide() {
    PlaySE(kToneSelect);
}

void LayoutFlash::PlaySECancel() {
    PlaySE(kToneCancel);
}

void LayoutFlash::PlaySEMove() {
    PlaySE(kToneCursor);
}

bool LayoutFlash::IsSEEnable() const {
    return IsMovieSEEnable();
}

// Lasts until the next document is adopted, which switches the effects on again. The Play
// functions here do not look at this setting.
void LayoutFlash::SetSEEnable(bool enable) {
    SetMovieSEEnable(enable);
}

void LayoutFlash::SetUserValueTable(std::span<const int> values) {
    m_pDocument->GetInstance().SetUserValueTable(values);
}
