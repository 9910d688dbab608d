/*
 * Carries one font through its states: load() asks for both files, update() polls until neither is
 * loading and then turns their bytes into a glyph table and a texture bank, and unload() takes
 * them down again. While the reads run, unload() can only mark the font as abandoned, and a later
 * update() frees the files. The object therefore needs regular update() calls to leave Loading or
 * Abandoned.
 */
#include "APP/System/Font/FontInstance.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Resource/Resource.h"

namespace Sys::Font {
namespace {

void LogRefusal(const std::string& path) {
    Printf(kLogError, "Sys::Font : %s was refused: %s\n", path.c_str(), qoResourceGetRefusal());
}

}  // namespace

FontInstance::~FontInstance() {
    unload();
    FreeFiles();
}

// Refuses in every state but Unloaded. An abandoned font has to pass through update() before it
// can be requested again, and a failed one stays Failed, since unload() refuses it too.
bool FontInstance::load(int font) {
    if (m_eState != State::Unloaded) {
        return false;
    }
    m_niFont = font;
    m_eState = State::Loading;
    Request(m_pages, ".qot");
    Request(m_table, ".qfh");
    return true;
}

bool FontInstance::unload() {
    if (m_eState == State::Loading) {
        m_eState = State::Abandoned;
        return true;
    }
    if (m_eState != State::Loaded) {
        return false;
    }
    // The bank number is the font's id plus 29, so k28x28, with id 2, uses bank 31. The files go
    // last because m_font points into the table's bytes.
    Util::SysTextureReleaseBank(kFirstTextureBank + m_niFont);
    qoBitmapFontDestroy(&m_font);
    FreeFiles();
    m_eState = State::Unloaded;
    return true;
}

void FontInstance::update() {
    // Both reads must have ended before any state change, since each branch below uses or frees
    // both buffers.
    if (File::IsLoading(m_pages) || File::IsLoading(m_table)) {
        return;
    }
    if (m_eState == State::Abandoned) {
        FreeFiles();
        m_eState = State::Unloaded;
    } else if (m_eState == State::Loading && WereFilesRead() && Register()) {
        // Only the pages are freed here. The table's bytes must stay for as long as the font is
        // loaded.
        File::FreeData(m_pages);
        m_eState = State::Loaded;
        Printf(kLogInfo, "Sys::Font::FontInstance::update() : Finish load(%s)\n", kFontNames[m_niFont]);
    } else if (m_eState == State::Loading) {
        FreeFiles();
        m_eState = State::Failed;
    }
}

std::string FontInstance::GetPath(const char* extension) const {
    return std::string("sim:/data/Font/") + kFontNames[m_niFont] + extension;
}

void FontInstance::Request(File::Handle& file, const char* extension) {
    const std::string path = GetPath(extension);
    if (!File::Load(path, file)) {
        Printf(kLogWarning, "Sys::Font::FontInstance::load() : Failed load request(%s)\n", path.c_str());
    }
}

bool FontInstance::WereFilesRead() const {
    const auto check = [this](const File::Handle& file, const char* extension, const char* failure) {
        if (file.result != File::Handle::kSucceeded) {
            Printf(kLogWarning, failure, kFontNames[m_niFont], file.result.load());
            // Nothing in this font can be shown, on every screen that uses it: content to restore.
            Printf(kLogError, "Sys::Font : %s cannot be read: the texts in this font are not shown\n",
                   GetPath(extension).c_str());
        }
        return file.result == File::Handle::kSucceeded;
    };
    // Both results are taken before they are combined, so that when both files fail, both are
    // logged.
    const bool hasPages = check(m_pages, ".qot", "Sys::Font::FontInstance::update() : Failed load %s.qot(%08x)\n");
    const bool hasTable = check(m_table, ".qfh", "Sys::Font::FontInstance::update() : Failed load %s.qfh(%08x)\n");
    return hasPages && hasTable;
}

bool FontInstance::Register() {
    // The table goes first: it registers nothing that its failure would have to take back.
    if (const int result = qoBitmapFontCreate(&m_font, m_table.GetBytes()); result < 0) {
        Printf(kLogInfo, "Sys::Font::FontInstance::update() : Failed qoBitmapFontCreate(%08x)\n", result);
        LogRefusal(GetPath(".qfh"));
        return false;
    }
    const int bank = kFirstTextureBank + m_niFont;
    if (const int result = Util::SysTextureLoadBank(m_pages.GetBytes(), 0, 0, bank); result < 0) {
        Printf(kLogInfo, "Sys::Font::FontInstance::update() : Failed Sys::Util::SysTextureLoadBank(%08x)\n", result);
        LogRefusal(GetPath(".qot"));
        Util::SysTextureReleaseBank(bank);
        return false;
    }
    return true;
}

void FontInstance::FreeFiles() {
    File::FreeData(m_pages);
    File::FreeData(m_table);
}

}  // namespace Sys::Font
