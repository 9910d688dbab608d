// The full-screen passes that finish the race picture, and the timed screen effects.
#pragma once

#include "APP/Shader/Params.h"
#include "APP/Shader/RecordShader.h"

namespace Sys {

// Holds one RecordShader for each pass, each built with a reference to this family, whose base
// part is already complete by then. C++ builds the members in the order they are declared here,
// whatever the order in the constructor's list, so a new member goes in the same place in both.
struct ShaderPost final : ShaderFamily {
    ShaderPost();

    RecordShader<Shader::PostSizeParam> DownScale4x4;
    RecordShader<Shader::PostSizeParam> DownScale4x4Bilinear;
    RecordShader<Shader::PostSizeParam> MeasureLumInitial;
    RecordShader<Shader::PostSizeParam> MeasureLumIteratire;
    RecordShader<Shader::PostSizeParam> MeasureLumFinal;
    // Has a record of its own, as it needs two luminance textures and a key value where its
    // neighbours send a size.
    RecordShader<Shader::PostAdaptParam> CalculateAdaptedLum;
    RecordShader<Shader::PostSizeParam> Copy;
    // The seven bright filters share one record, but their tables name the textures differently.
    RecordShader<Shader::PostBrightParam> BrightPassFilter;
    RecordShader<Shader::PostBrightParam> BrightPassFilterNight;
    RecordShader<Shader::PostBrightParam> BrightPassFilterDay;
    RecordShader<Shader::PostBrightParam> BrightPassFilterBloom;
    RecordShader<Shader::PostBrightParam> BrightPassFilterBloomNight;
    RecordShader<Shader::PostBrightParam> BrightPassFilterBloomDay;
    RecordShader<Shader::PostBrightParam> BrightMapFilter;
    RecordShader<Shader::PostSizeParam> GaussBlur5x5;
    RecordShader<Shader::PostBloomParam> BloomRow;
    RecordShader<Shader::PostBloomParam> BloomColumn;
    RecordShader<Shader::PostStarParam> Star;
    RecordShader<Shader::PostStarMargeParam> StarMarge;
    RecordShader<Shader::PostStarBlurParam> StarBlur;
    RecordShader<Shader::PostFinalParam> FinalScenePass;
    RecordShader<Shader::PostFinalParam> FinalScenePassNight;
    RecordShader<Shader::PostFinalParam> FinalScenePassDay;
    RecordShader<Shader::PostTimedParam> Color;
    RecordShader<Shader::PostTimedParam> GrayScalePE;
    RecordShader<Shader::PostTimedParam> Sepia;
    RecordShader<Shader::PostTimedParam> Nega;
    RecordShader<Shader::PostTimedParam> RadiationBlur;
    RecordShader<Shader::PostTimedParam> Rolling;
    RecordShader<Shader::PostDepthBlendParam> DepthBlend;
    // Takes the size record for its type alone: its table is empty, so no member of the record is
    // sent.
    RecordShader<Shader::PostSizeParam> CrossProcess;
    RecordShader<Shader::PostAuraParam> Aura;
    RecordShader<Shader::PostCellsParam> BloomCells;
    RecordShader<Shader::PostCellsDrawParam> CellsBloom;
    RecordShader<Shader::PostCellsDrawParam> CellsLevel;
    // These two share the record of the FinalScenePass members, but read fewer of its textures.
    RecordShader<Shader::PostFinalParam> CellsFinalNight;
    RecordShader<Shader::PostFinalParam> CellsFinalDay;
};

}  // namespace Sys
