// A movie's definitions as the player keeps them: each chunk together with its sub-chunks.
#pragma once

#include <variant>

#include "ostrel/Format/Chunks.h"
#include "ostrel/Platform.h"
#include "ostrel/Support/Memory.h"

namespace ostrel {

struct ShapeDefinition {
    ChunkDefineShape chunk;
    Vector<ChunkDefineShapeGraphic> graphics;
};

/// Where no two of a shape's graphics cover the same point, puts those of one kind of fill together, each kind where
/// its first one stood; otherwise leaves them as they are. The reader does it for every shape.
void group_disjoint_graphics(Vector<ChunkDefineShapeGraphic>& graphics);

struct ButtonDefinition {
    ChunkDefineButton chunk;
    Vector<ChunkDefineButtonRecord> records;
    Vector<ChunkDefineButtonAction> actions;
};

struct StaticTextDefinition {
    ChunkDefineStaticText chunk;
    Vector<ChunkDefineStaticTextRecord> records;
    Vector<TextRun> runs;  ///< The records with their indices resolved, for the renderer.
};

struct DynamicTextDefinition {
    ChunkDefineDynamicText chunk;
};

struct PlaceObject {
    ChunkFrameContentPlaceObject chunk;
    Vector<ChunkFrameContentPlaceObjectAction> actions;
};

/// A chunk that has no business where it stands; it is reported each time that it is played.
struct StrayChunk {};

using FrameContent = std::variant<PlaceObject, ChunkFrameContentRemoveObject, ChunkFrameContentDoAction,
                                  ChunkFrameContentSound, ChunkFrameContentMoveObject, StrayChunk>;

struct Frame {
    Vector<FrameContent> contents;
};

struct Keyframe {
    ChunkDefineSpriteKeyframe chunk;
    Vector<FrameContent> contents;  ///< Place objects and stray chunks only.
};

struct SpriteDefinition {
    ChunkDefineSprite chunk;
    Vector<ChunkDefineSpriteLabel> labels;
    Vector<Frame> frames;
    Vector<Keyframe> keyframes;
};

}  // namespace ostrel
