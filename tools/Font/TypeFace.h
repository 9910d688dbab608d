// Renders the glyphs of an outline font. Failures throw std::runtime_error.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/Font/FontWriter.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace tools {

/// From the package fonts-noto-cjk; they cover Latin, Japanese and Chinese.
inline constexpr const char* kRegularFace = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr const char* kBoldFace = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

class TypeFace {
public:
    /// `faceNumber` chooses within a collection; the first of those above has the Japanese forms.
    explicit TypeFace(const std::filesystem::path& path = kRegularFace, int faceNumber = 0);

    /// With an em of `pixelSize`. Characters that the face lacks are left out.
    std::vector<GlyphImage> Render(std::u16string_view characters, int pixelSize);

private:
    std::unique_ptr<FT_LibraryRec_, int (*)(FT_LibraryRec_*)> m_pLibrary;
    FT_FaceRec_* m_pFace = nullptr;  ///< The library owns it.
};

/// Both ends included.
std::u16string CharacterRange(char16_t first, char16_t last);

/// The distinct characters of a UTF-8 text that a font can hold.
std::u16string CharactersOf(std::string_view utf8);

}  // namespace tools
