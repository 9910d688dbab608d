// The player's document and instance for one layout movie, over the movie's package.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Layout/Player/Document.h"

/// The image of a ".ZQD" file, 16-byte aligned: a container of the movie, its image table and its sound table.
struct MoviePackage {
    std::span<std::uint8_t> bytes;
    std::shared_ptr<void> owner;  ///< Keeps the bytes alive. Without one they must outlive the movie's content.
};

class LayoutFlashInstanceAlpha final : public Sys::Flash::Instance {
public:
    ~LayoutFlashInstanceAlpha() override { destroy(); }

    /// False for a damaged package or a movie that the player refuses.
    bool Open(ostrel::Context* context, const MoviePackage& package);
    void Close();
    const MoviePackage& GetPackage() const { return m_package; }

    void SetName(std::string_view name) { m_settings.name = name; }
    /// The values stay the caller's.
    void SetUserValueTable(std::span<const int> values);
    /// The team-sticker fonts of the four race cars, as they are now.
    void SetRaceCarUserValues();
    /// The name and the user values.
    void CopySettings(const LayoutFlashInstanceAlpha& other) { m_settings = other.m_settings; }

    const std::uint8_t* getMovieData() const override { return m_movie.data(); }
    std::span<std::uint32_t> getImageTable() const override { return m_images; }
    bool isOwnImage(std::uint32_t imageId) const override;
    std::span<const std::uint32_t> getSoundTable() const override { return m_sounds; }
    int getUserValue(int index) const override;
    const char* getName() const override { return m_settings.name.c_str(); }

private:
    struct Settings {
        std::string name = "Alpha";
        std::span<const int> userValues;
        std::array<int, 4> ownValues{};
        bool useOwnValues = false;
    };

    MoviePackage m_package;
    std::span<const std::uint8_t> m_movie;
    std::span<std::uint32_t> m_images;
    std::vector<std::uint32_t> m_ownImages;  ///< The image table as the package has it, before any picture is put in.
    std::span<const std::uint32_t> m_sounds;
    Settings m_settings;
};

class LayoutFlashDocumentAlpha final : public Sys::Flash::Document {
public:
    /// What the movies' music functions last asked for; the story's ending applies it.
    struct EventBGM {
        float volume = 1.0f;
        float step = 0.0f;  ///< For each frame.
    };

    static void SetEventBGMVolume(float volume, float step);
    static EventBGM GetEventBGMVolume();

    ~LayoutFlashDocumentAlpha() override { Close(); }

    /// Creates the context and the movie in it. A refused movie is logged under `name`, and leaves no content.
    /// Any thread, on a document that is closed.
    bool Open(const MoviePackage& package, const std::string& name);
    void Close();

    LayoutFlashInstanceAlpha& GetInstance() { return m_instance; }
    const LayoutFlashInstanceAlpha& GetInstance() const { return m_instance; }

    /// Layouts do not nest: a request succeeds, and nothing is loaded.
    bool load_movie(Sys::Flash::Instance*, const char*, ostrel::abstract::LoadEvent&) override { return true; }

private:
    LayoutFlashInstanceAlpha m_instance;
};

/// Where the picture of that name, such as "cmn_car_logo_s00.tga", stands in the movie's image table; or -1.
int GetMovieImageIndex(const LayoutFlashDocumentAlpha& document, std::string_view bitmapName);
