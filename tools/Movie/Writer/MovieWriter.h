// Makes a layout movie: its package (".ZQD") and its textures (".qot").
//
//     MovieWriter writer("COM/HELLO");
//     Timeline root;
//     root.Add({writer.Picture(writer.AddImage("logo.tga", logo), {0, 0, 64, 64}), At(100, 50)})
//         .Add({writer.DynamicText({.variable = "score"}), At(200, 50)})
//         .Run({"score = 12; _global.get_scene_flag_in = 1;"});
//     writer.Write(root, 0).Save(tree / "data/Flash/COM/HELLO");
//
// Mistakes throw.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "common/ByteWriter.h"
#include "tools/Movie/Writer/Timeline.h"
#include "tools/Texture/Image.h"

namespace tools::movie {

inline constexpr ostrel::Color kWhite = {255, 255, 255, 255};
inline constexpr ostrel::Rectangle kWholeImage = {0, 0, 1, 1};

/// Each movie has a run of global texture indices to itself, chosen by its number.
inline constexpr std::uint32_t kFirstMovieTexture = 0x58000000;
inline constexpr std::uint32_t kTexturesPerMovie = 0x100;

/// One quad of a shape.
struct Graphic {
    ostrel::Quad quad;
    std::variant<ostrel::Color, std::uint32_t> fill;  ///< A colour or an image id.
};

ostrel::Quad QuadOf(const ostrel::Rectangle& box, const ostrel::Rectangle& texture = kWholeImage);

/// Whether the linear filter reads nothing but transparent texels of `image` between the texture coordinates (u0, v0)
/// and (u1, v1): a piece drawn from there would leave every pixel as it was. The movies' pictures have no mip levels.
bool IsClearBetween(const Image& image, float u0, float v0, float u1, float v1);

/// Of a piece that draws `texture`'s part of `image` straight over `box`: the part that draws anything, without the
/// transparent rows and columns along its edges, as the box and the texture's part; nothing where the piece shows
/// nothing. Each edge that moves keeps one transparent texel inside it, so that a pixel outside filters nothing but
/// transparent texels, where the piece is scaled or turned too, and is left as it was, and each pixel inside samples
/// the picture where the whole piece would.
std::optional<std::pair<ostrel::Rectangle, ostrel::Rectangle>> ShownPart(const Image& image,
                                                                         const ostrel::Rectangle& box,
                                                                         const ostrel::Rectangle& texture);

struct TextField {
    std::string text;      ///< Or a key for it.
    std::string variable;  ///< A member of the parent clip, shown in place of the text.
    float size = 20;       ///< Pixels; chooses the font.
    float width = 200;
    ostrel::TextAlignment alignment = ostrel::kAlignLeft;
    ostrel::Color color = kWhite;
};

struct ButtonFaces {
    Character up = 0;
    Character over = 0;
    Character down = 0;
    ostrel::Rectangle area;
    std::vector<std::pair<ostrel::ButtonCondition, Script>> actions;
};

struct MovieFiles {
    common::Bytes package;
    common::Bytes textures;
    common::Bytes movie;  ///< Entry 0 of the package, for a player without the game around it.

    /// Adds the two extensions.
    void Save(const std::filesystem::path& path) const;
};

class MovieWriter {
public:
    explicit MovieWriter(const std::string& name, float frameRate = 60);

    /// The image id. The game finds the image by its name, to show a texture of its own there.
    std::uint32_t AddImage(const std::string& name, Image image);
    std::optional<std::uint32_t> FindImage(const std::string& name) const;
    /// The sound id.
    std::uint32_t AddSound(const std::string& name, std::uint16_t bank, std::uint16_t tone);

    /// Its bounds are the graphics' own, or `bounds` where pieces that show nothing have been left out of them.
    Character Shape(const std::vector<Graphic>& graphics, std::optional<ostrel::Rectangle> bounds = std::nullopt);
    Character Box(const ostrel::Rectangle& box, ostrel::Color color) { return Shape({{QuadOf(box), color}}); }
    Character Picture(std::uint32_t imageId, const ostrel::Rectangle& box) { return Shape({{QuadOf(box), imageId}}); }
    /// Its origin is on the base line, and a field's is its top left corner.
    Character StaticText(const std::string& text, float size, ostrel::Color color = kWhite);
    Character DynamicText(const TextField& field);
    Character Button(const ButtonFaces& faces);
    /// Scripts attach it, and register classes for it, under `libraryName`.
    Character Sprite(const Timeline& timeline, const std::string& libraryName = "");

    /// What the player is given: entry 0 of the package.
    common::Bytes WriteMovie(const Timeline& root);
    /// Movies that are loaded together need different numbers.
    MovieFiles Write(const Timeline& root, std::uint32_t movieNumber);

private:
    struct NamedImage {
        std::string name;
        Image image;
    };

    Character NewCharacter(std::uint32_t& kindCount);
    std::uint32_t Action(const Script& script);
    ostrel::Placement PlacementOf(const Pose& pose);

    template <class Chunk>
    void Define(const Chunk& chunk);
    void DefineStep(const Timeline::Placing& placing);
    void DefineStep(const Timeline::Moving& moving);
    void DefineStep(const Timeline::Removing& removing);
    void DefineStep(const Timeline::Running& running);
    void DefineStep(const ostrel::ChunkFrameContentSound& sound);

    ostrel::ChunkProperties m_properties;
    ostrel::ChunkDefineCounts m_counts;
    Character m_characterCount = 0;
    common::ByteWriter m_definitions;

    SymbolList m_symbols;
    std::vector<common::Bytes> m_actions;
    std::vector<ostrel::Color> m_colors;
    std::vector<ostrel::Matrix> m_matrices;
    std::vector<ostrel::Rectangle> m_rectangles;
    std::vector<ostrel::TextResource> m_texts;
    std::vector<ostrel::SoundResource> m_sounds;
    std::vector<std::uint32_t> m_soundTable;
    std::vector<NamedImage> m_images;
};

}  // namespace tools::movie
