// Draws a movie of the build's data tree with the game's own renderer, on a private display:
//
//     movie_viewer NAME OUT.png [variable=value]... [text:key=text]... [@frames]...
//
// The movie is sent in, the settings are made in their order, and it plays until it has settled. What its
// scripts trace, and their errors, go to standard error.
#include <png.h>

#include <charconv>
#include <filesystem>
#include <iostream>

#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Shader/Shader.h"
#include "APP/System/File/File.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "common/HostFile.h"
#include "ostrel/Support/Debug.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace {

// The bank for the viewed movie's own textures, apart from kGlobalTextureBank, which Services
// fills.
constexpr int kMovieTextureBank = 92;
constexpr int kSettlingFrames = 40;
constexpr std::string_view kTextPrefix = "text:";

/// Shows the player's debug output for as long as it lives.
class ScriptOutput final : ostrel::abstract::DebugSink {
public:
    // The destructor clears the sink and does not put an earlier one back, so the lifetimes of two
    // of these must not overlap.
    ScriptOutput() { ostrel::set_debug_sink(this); }
    ~ScriptOutput() override { ostrel::set_debug_sink(nullptr); }

private:
    int write(const char* text, size_t length) override {
        std::cerr << std::string_view(text, length);
        return static_cast<int>(length);
    }
};

/// The services that a movie needs, for as long as it lives.
class Services {
public:
    // The order matters: files come up before the shaders and textures that are read from them,
    // and the font system takes its painter from the shader system.
    Services() {
        test::PrepareDisplay({.width = 0, .height = 0});
        qoMemoryInit({.mainSize = 0x20000000, .secondarySize = 0, .vertexRingSize = 0x800000});
        Sys::File::Initialize();
        Sys::Shader::Initialize();
        Sys::Render::Initialize({});
        Sys::Shader::Load(Sys::Shader::kGroupNight);
        // Load only starts the loading, so this spins until the shader group is there, before
        // anything else is set up on top of it.
        while (Sys::Shader::IsLoading()) {
        }
        Sys::Util::SysTextureLoadBankFile("sim:data/Common/Texture/Global.qot", Sys::Util::kGlobalTextureBank,
                                          Sys::Util::kWhiteTexture, QO::Texture::kNumberFromFirst);
        Sys::Font::Initialize(Sys::Shader::GetFontPainter());
        Sys::Flash::Initialize();
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    }
    // Not quite the reverse of the constructor: the shader programs go while the renderer still
    // stands, and the shader system itself goes after the renderer.
    ~Services() {
        Sys::Flash::Finalize();
        Sys::Font::Finalize();
        Sys::Shader::ReleasePrograms();
        Sys::Render::Finalize();
        Sys::Shader::Finalize();
        Sys::File::Finalize();
    }
};

// Succeeds only if the whole text is a number. "1.5" read as an int stops at the point and fails,
// as do an empty text and a value out of range; the number is meant for use only after success.
template <class Number>
bool Parse(const std::string& text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && *end == '\0';
}

void Play(LayoutFlash& movie, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        movie.Update();
    }
}

// The order of the tests decides what a setting means: frames to play, then a text, then a
// variable. A value becomes the narrowest type that takes all of it, so "12" is sent as an int,
// "1.5" as a float and "1.5x" as a string.
void Apply(LayoutFlash& movie, const std::string& setting) {
    const size_t equals = setting.find('=');
    const std::string name = setting.substr(0, equals);
    const std::string value = setting.substr(equals + 1);
    int whole = 0;
    float real = 0;
    // Frames play at this point in the sequence, so "a=1 @10 a=2" lets the movie run ten frames
    // with the first value before it sees the second.
    if (setting.starts_with('@') && Parse(setting.substr(1), whole)) {
        Play(movie, whole);
    } else if (equals == setting.npos) {
        throw std::runtime_error("what is '" + setting + "'?");
    } else if (name.starts_with(kTextPrefix)) {
        AddMenuLayoutText(name.substr(kTextPrefix.size()), value);
    } else if (Parse(value, whole)) {
        movie.SetVariable(name.c_str(), whole);
    } else {
        movie.SetVariable(name.c_str(), Parse(value, real) ? ostrel::Value(real) : value.c_str());
    }
}

// The picture is taken by value because its alpha is overwritten: what the drawing left there
// would otherwise make parts of the PNG transparent.
void SavePng(test::Picture picture, const std::filesystem::path& path) {
    for (test::Pixel& pixel : picture.pixels) {
        pixel.a = UINT8_MAX;
    }
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(picture.width),
                    .height = static_cast<png_uint_32>(picture.height),
                    .format = PNG_FORMAT_RGBA};
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Needs an absolute output path, since the working directory moves to the data tree first.
void View(const std::string& name, const std::filesystem::path& output, const std::vector<std::string>& settings) {
    std::filesystem::current_path(MOVIE_TREE);
    std::optional<common::Bytes> package = common::ReadHostFile("data/Flash/" + name + ".ZQD");
    if (!package) {
        throw std::runtime_error("there is no movie " + name);
    }
    // Made before the services and so destroyed after them, which also shows what they print while
    // starting and stopping.
    ScriptOutput scriptOutput;
    const Services services;
    Sys::Util::SysTextureLoadBankFile("sim:data/Flash/" + name + ".qot", kMovieTextureBank, 0, 0);
    // Declared after the package and the services, so that it is destroyed before either of them.
    LayoutFlash movie;
    if (!movie.CreateContent({*package})) {
        throw std::runtime_error(name + " is damaged");
    }
    // Set ahead of the command line's settings, so that one of those can override it.
    movie.SetVariable("get_scene_inout", 1);
    for (const std::string& setting : settings) {
        Apply(movie, setting);
    }
    // A closing "@frames" fixes the exact moment of the picture; "@0" even draws without any
    // settling.
    if (settings.empty() || !settings.back().starts_with('@')) {
        Play(movie, kSettlingFrames);
    }
    SavePng(test::Render([&] { movie.Draw(); }), output);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: movie_viewer NAME OUT.png [variable=value]... [text:key=text]... [@frames]...\n";
        return EXIT_FAILURE;
    }
    try {
        // The output path is made absolute here, while it still refers to the caller's directory.
        View(argv[1], std::filesystem::absolute(argv[2]), {argv + 3, argv + argc});
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
