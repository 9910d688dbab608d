// One font, from the request for its two files to the release of its texture bank.
#pragma once

#include <string>

#include "APP/System/File/File.h"
#include "APP/System/Font/FontTable.h"
#include "engine/Font/BitmapFont.h"

namespace Sys::Font {

class FontInstance {
public:
    enum class State { Unloaded, Loading, Loaded, Abandoned, Failed };

    /// Waits for the reads that are under way.
    ~FontInstance();

    bool load(int font);
    bool unload();
    void update();

    State GetState() const { return m_eState; }

    /// Null unless it is loaded.
    const QO::BitmapFont* GetFont() const { return m_eState == State::Loaded ? &m_font : nullptr; }

private:
    std::string GetPath(const char* extension) const;
    void Request(File::Handle& file, const char* extension);
    bool WereFilesRead() const;
    bool Register();
    void FreeFiles();

    State m_eState = State::Unloaded;
    int m_niFont = kFontCount;
    QO::BitmapFont m_font;
    File::Handle m_pages;
    File::Handle m_table;  ///< m_font points into its data.
};

}  // namespace Sys::Font
