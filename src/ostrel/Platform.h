// What the player asks of its embedder. Every interface is optional: without it, its feature is silent.
#pragma once

#include <span>

#include "ostrel/Format/Chunks.h"
#include "ostrel/Support/Memory.h"

namespace ostrel {

class Content;

/// One record of a static text. The string is the content's symbol `text->text`.
struct TextRun {
    const TextResource* text = nullptr;
    const FontResource* font = nullptr;
    const Color* color = nullptr;
    flt size = 0;  ///< Pixels.
    flt x = 0;
    flt y = 0;
};

/// How a dynamic text is to be drawn. The player gives no meaning to the option, the setting, the flags and the layout.
struct TextFormat {
    ui32 color = 0;  ///< 0xRRGGBB.
    ui16 option = 0;
    flt box_height = 0;
    flt box_width = 0;
    ui8 size = 0;                 ///< Pixels.
    std::array<ui8, 4> layout{};  ///< In the order of the file.
    ui8 alignment = kAlignLeft;   ///< A TextAlignment.
    ui8 setting = 0;
    ui8 flag_a = 0;
    ui8 flag_b = 0;
    Matrix box_matrix;  ///< To the box's top left corner; already part of the matrix that the renderer is given.
};

/// What the movie compiler found of the texels that an image fill samples, so that a renderer may draw the fill
/// without reading them.
enum class ImageSamples {
    Texels,        ///< Nothing: read the image.
    OpaqueWhite,   ///< Every sample that the quad can take is opaque white.
    VerticalFade,  ///< The image is ChunkDefineShapeGraphic::kVerticalFadeImageFill's white ramp.
};

namespace abstract {

/// Matrices, colour transforms and bounds are in world terms.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Whose image ids and symbols the following calls use.
    virtual void set_content(Content* content) = 0;

    /// The image id comes from the movie unchecked. `samples`: what is known of the texels that the quad samples, so
    /// that the image may be drawn from the colour of the transform alone.
    virtual void draw_image(ui32 image_id, const Quad& quad, const Matrix& matrix, const ColorTransform& transform,
                            const Rectangle& bounds, bool tiled, ImageSamples samples) = 0;
    /// `color` has been transformed already, to 0..256. `parent_name` is never null.
    virtual void draw_rectangle(const char* parent_name, const Color& color, const Quad& quad, const Matrix& matrix,
                                const ColorTransform& transform, const Rectangle& bounds) = 0;
    virtual void draw_static_text(std::span<const TextRun> runs, const Matrix& matrix, const ColorTransform& transform,
                                  const Rectangle& bounds) = 0;
    /// `name` is empty for a field without one.
    virtual void draw_dynamic_text(const char* name, const FontResource& font, const char* text,
                                   const TextFormat& format, const Matrix& matrix, const ColorTransform& transform) = 0;

    /// Around the drawing of a mask itself.
    virtual void begin_mask() = 0;
    virtual void end_mask() = 0;
    /// Around what shows only through that mask.
    virtual void begin_masked() = 0;
    virtual void end_masked() = 0;

    /// Around the children of every sprite, with the sprite's name ("" for none), the sprite itself and its world
    /// matrix and colour transform. Answers whether to draw the children: a renderer that keeps the picture of a sprite
    /// may draw that instead, and answer false. end_children follows either way.
    virtual bool begin_children(const char* /*name*/, const void* /*sprite*/, const Matrix& /*matrix*/,
                                const ColorTransform& /*transform*/) {
        return true;
    }
    virtual void end_children() {}

    /// Any 16-bit number can arrive; Unset ends the mode. Modes do not nest.
    virtual void set_blend_mode(BlendMode mode) = 0;
    /// With z before an object whose z has been set, and with -z after it.
    virtual void offset_z(flt /*z*/) {}
};

/// A sprite's request for another movie. Valid from an accepted load_movie until the Loader's unload_movie for it.
class LoadEvent {
public:
    virtual ~LoadEvent() = default;

    virtual const char* get_url() const = 0;
    /// The content of the sprite that is being loaded into.
    virtual Content* get_content() const = 0;
    /// Progress, and with loaded == total the movie itself: an unlisted content of the same context, which stays the
    /// Loader's. May be called from inside load_movie.
    virtual void on_loaded(Content* content, si32 loaded, si32 total) = 0;
    virtual void on_error() = 0;
};

class Loader {
public:
    virtual ~Loader() = default;

    /// Whether the load has started.
    virtual bool load_movie(LoadEvent& event) = 0;
    /// The request is over. `loaded` is the content that on_loaded delivered, or null when there was none.
    virtual bool unload_movie(Content* loaded, LoadEvent& event) = 0;

    /// For the embedder's own use: the player does not ask.
    virtual bool is_available() const = 0;
    virtual bool is_ready() const = 0;

    /// Once for each picture and sound of a movie, when it has been set up and when a content of it is destroyed.
    virtual void image_loaded(Content* content, ui32 image_id, const char* name) = 0;
    virtual void image_released(Content* content, ui32 image_id, const char* name) = 0;
    virtual void sound_loaded(Content* content, ui32 sound_id, const char* name) = 0;
    virtual void sound_released(Content* content, ui32 sound_id, const char* name) = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    /// Whose sound ids the following calls use. The ids come from the movie unchecked.
    virtual void set_content(Content* content) = 0;
    virtual bool play(ui32 sound_id, ui16 loop_count) = 0;
    virtual bool stop(ui32 sound_id) = 0;
    virtual bool stop_all() = 0;
};

class KeyInput {
public:
    virtual ~KeyInput() = default;

    virtual bool is_down(ui16 key_code) = 0;
    virtual bool is_toggled(ui16 key_code) = 0;
    /// In this frame.
    virtual bool is_any_pressed() = 0;
    virtual bool is_any_released() = 0;
    /// Of the last key.
    virtual ui16 get_ascii() = 0;
    virtual ui16 get_code() = 0;
};

class MouseInput {
public:
    virtual ~MouseInput() = default;

    /// In this frame.
    virtual bool is_moved() = 0;
    virtual bool is_pressed() = 0;
    virtual bool is_released() = 0;
    /// Movie pixels.
    virtual flt get_x() = 0;
    virtual flt get_y() = 0;
    virtual si32 show() = 0;
    virtual si32 hide() = 0;
};

/// What the script class Date knows of the world. Times are seconds since 1970-01-01 00:00:00 UTC.
class Clock {
public:
    virtual ~Clock() = default;

    /// Local time minus UTC, in minutes.
    virtual si32 timezone_offset(std::int64_t time) = 0;
    virtual std::int64_t now() = 0;
    virtual void format(std::int64_t time, String& text) = 0;
};

/// Hears what scripts trace.
class TraceListener {
public:
    virtual ~TraceListener() = default;

    virtual void receive(const char* text) = 0;
};

}  // namespace abstract
}  // namespace ostrel
