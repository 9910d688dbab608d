/*
 * Pairs the program of each full-screen pass with a table that ties uniform names to members of
 * its parameter record. The table functions run in the constructor's initialiser list, which hands
 * each result to the RecordShader it belongs to. An entry is a plain member pointer, a Tuned one
 * that adds a capture name, or a Sampled one that adds the sampling state of a texture. Passes
 * that share a record can still have different tables, so a member that is filled in reaches a
 * program only if that program's table lists it.
 */
#include "APP/Shader/Families/ShaderPost.h"

namespace Sys {
namespace {

using namespace Shader;

// Shared by the passes whose table holds nothing but the size of the picture they read: both
// down-scales, the iterating luminance step, the copy and the 5x5 blur. The picture itself is not
// listed, so this table binds no texture for them.
RecordShader<PostSizeParam>::Fields SizeFields() {
    using P = PostSizeParam;
    return {{"uVSSrcTexSize", &P::sourceSize}};
}

// Sends the same member to the same uniform as SizeFields, but under a capture name, so each pass
// that uses it has to pass a name of its own. The callers give string literals, which outlive the
// table whether the pointer is kept or the text is copied.
RecordShader<PostSizeParam>::Fields TunedSizeFields(const char* sizeName) {
    using P = PostSizeParam;
    return {{"uVSSrcTexSize", Tuned{&P::sourceSize, sizeName}}};
}

// Reads the last and the final luminance in one draw, so neither texture may be the target of that
// draw. Both are read at the nearest texel, which keeps a value from being mixed with its
// neighbours. No source size is listed for this pass.
RecordShader<PostAdaptParam>::Fields AdaptFields() {
    using P = PostAdaptParam;
    return {
        {"uPSSampLumLast", Sampled{&P::lastLuminance, kSampleNearestRepeat}},
        {"uPSSampLumFinal", Sampled{&P::finalLuminance, kSampleNearestRepeat}},
        {"uPSKeyValue", Tuned{&P::keyValue, "post/calculateAdaptedLum/uPSKeyValue"}},
    };
}

// Serves BrightPassFilter and BrightPassFilterBloom, where the record's brightness member goes out
// as uPSSampLumCur. BrightFields sends the same four members, but under other texture names and
// with other sampling, so the two tables can't stand in for each other. Both arguments are plain
// strings, so a swapped pair would still compile and give each value the other's capture name.
RecordShader<PostBrightParam>::Fields AdaptedBrightFields(const char* sizeName, const char* keyName) {
    using P = PostBrightParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, sizeName}},
        {"uPSKeyValue", Tuned{&P::keyValue, keyName}},
        {"uPSSampScaled", Sampled{&P::picture, kSampleNearestRepeat}},
        {"uPSSampLumCur", Sampled{&P::brightness, kSampleNearestRepeat}},
    };
}

// The passes' filtered reads clamp to the picture's edge, where a software rasteriser takes its fast path for filters
// of 8-bit pictures; a clamp to the border or a repeat of a picture whose sides are no powers of two take the slow one.
RecordShader<PostBrightParam>::Fields BrightFields(const char* sizeName, const char* keyName) {
    using P = PostBrightParam;
    // This one table serves four programs: the night and day bright passes and the night and day
    // versions for bloom. They differ just in the two capture names, with the size's name first
    // and the key value's second.
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, sizeName}},
        {"uPSKeyValue", Tuned{&P::keyValue, keyName}},
        {"uPSSamplerMain", Sampled{&P::picture, kSampleClampToEdge}},
        {"uPSSamplerBright", Sampled{&P::brightness, kSampleClampToEdge}},
    };
}

// The record has no member named for a luminance range: whatever the caller puts in keyValue goes
// out as uPSLuminanceRange. A caller that fills the record as for the other bright passes would
// therefore send its key value as the range.
RecordShader<PostBrightParam>::Fields BrightMapFields() {
    using P = PostBrightParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, "post/brightMapFilter/uVSSrcTexSize"}},
        {"uPSLuminanceRange", Tuned{&P::keyValue, "post/brightMapFilter/uPSLuminanceRange"}},
        {"uPSSampSrc", Sampled{&P::picture, kSampleNearestClamp}},
        {"uPSSampBrightMap", Sampled{&P::brightness, kSampleNearestClamp}},
    };
}

// The row and the column pass share this table and differ in the capture name alone. Unlike the
// edge clamp of BrightFields, the border sampling gives a read beyond the picture the border's
// colour and not a repeat of the outermost texel, which matters for a blur whose reads reach past
// the sides.
RecordShader<PostBloomParam>::Fields BloomFields(const char* sizeName) {
    using P = PostBloomParam;
    return {{"uVSSrcTexSize", Tuned{&P::sourceSize, sizeName}},
            {"uPSSrcTex", Sampled{&P::source, kSampleNearestBorder}}};
}

// The offsets and both sets of weights belong together: a caller that changes the offsets of a
// streak has to fill the weights to match in the same record. None of the four takes part in the
// tuning capture, and the picture that is read is not listed here.
RecordShader<PostStarParam>::Fields StarFields() {
    using P = PostStarParam;
    return {
        {"uVSSrcTexSize", &P::sourceSize},
        {"uPSOffset", &P::offsets},
        {"uPSWeight1", &P::weights1},
        {"uPSWeight2", &P::weights2},
    };
}

RecordShader<PostStarMargeParam>::Fields StarMargeFields() {
    using P = PostStarMargeParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, "post/starMarge/uVSSrcTexSize"}},
        // The streaks are as large as the merge, so each pixel reads its own texel, which a filtered read at its
        // centre would only give at more cost.
        {"uPSSampStar0", Sampled{&P::star0, kSampleNearestClamp}},
        {"uPSSampStar1", Sampled{&P::star1, kSampleNearestClamp}},
    };
}

// Two pictures, the current and the last one, are read in the same draw, so the result has to go
// to a third target. Both use the nearest texel, as no blending between neighbours is asked for
// here.
RecordShader<PostStarBlurParam>::Fields StarBlurFields() {
    using P = PostStarBlurParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, "post/starBlur/uVSSrcTexSize"}},
        {"uPSKeyValue", Tuned{&P::keyValue, "post/starBlur/uPSKeyValue"}},
        {"uPSCurColor", Sampled{&P::current, kSampleNearestClamp}},
        {"uPSLastColor", Sampled{&P::last, kSampleNearestClamp}},
    };
}

// The fullest of the final tables: three values and five pictures. The scene and the luminance are
// read at the nearest texel, while the bloom, the glare and its blurred form use other sampling
// states. A caller has to fill all five texture members, whereas the night and day tables below
// take fewer from the same record.
RecordShader<PostFinalParam>::Fields FinalFields() {
    using P = PostFinalParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, "post/FinalScenePass/uVSSrcTexSize"}},
        {"uPSKeyValue", Tuned{&P::keyValue, "post/FinalScenePass/uPSKeyValue"}},
        {"uPSBlendValue", Tuned{&P::blendValue, "post/FinalScenePass/uPSBlendValue"}},
        {"uPSSampSrcColor", Sampled{&P::source, kSampleNearestClamp}},
        {"uPSSampBloomColor", Sampled{&P::bloom, kSampleClampToEdge}},
        {"uPSSampGlearColor", Sampled{&P::glare, kSampleClamp}},
        {"uPSSampLumColor", Sampled{&P::luminance, kSampleNearestClamp}},
        {"uPSSampGlearBlurColor", Sampled{&P::glareBlur, kSampleClamp}},
    };
}

// Takes just the scene and the bloom, so the glare, luminance and glareBlur members are not read
// for this pass. The key value is sent as a plain member and has no capture name, while the size
// and the blend value have theirs.
RecordShader<PostFinalParam>::Fields FinalNightFields() {
    using P = PostFinalParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, "post/FinalScenePass_Night/uVSSrcTexSize"}},
        {"uPSKeyValue", &P::keyValue},
        {"uPSBlendValue", Tuned{&P::blendValue, "post/FinalScenePass_Night/uPSBlendValue"}},
        {"uPSSampSrcColor", Sampled{&P::source, kSampleNearestClamp}},
        {"uPSSampBloomColor", Sampled{&P::bloom, kSampleClampToEdge}},
    };
}

// As the night table, with glareBlur as a third picture. The plain glare and the luminance stay
// unlisted, so filling them has no effect on this pass.
RecordShader<PostFinalParam>::Fields FinalDayFields() {
    using P = PostFinalParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize, "post/FinalScenePass_Day/uVSSrcTexSize"}},
        {"uPSKeyValue", &P::keyValue},
        {"uPSBlendValue", Tuned{&P::blendValue, "post/FinalScenePass_Day/uPSBlendValue"}},
        {"uPSSampSrcColor", Sampled{&P::source, kSampleNearestClamp}},
        {"uPSSampBloomColor", Sampled{&P::bloom, kSampleClampToEdge}},
        {"uPSSampGlearBlurColor", Sampled{&P::glareBlur, kSampleClamp}},
    };
}

// Used by GrayScalePE, Sepia, Nega and RadiationBlur. The frame and its maximum go out as two
// separate values, so the division into a progress, if a program wants one, is not done here. The
// record's color and rotation are not sent.
RecordShader<PostTimedParam>::Fields TimedFields() {
    using P = PostTimedParam;
    return {{"uPSFrame", &P::frame}, {"uPSFrameMax", &P::frameMax}};
}

// Adds the record's color to the two frame values; the rotation stays unsent. The order of the
// entries differs from TimedFields, but each is tied to its uniform by name.
RecordShader<PostTimedParam>::Fields ColorFields() {
    using P = PostTimedParam;
    return {
        {"uVSSrcColor", &P::color},
        {"uPSFrame", &P::frame},
        {"uPSFrameMax", &P::frameMax},
    };
}

// Adds the rotation matrix to the two frame values; the record's color stays unsent.
RecordShader<PostTimedParam>::Fields RollingFields() {
    using P = PostTimedParam;
    return {
        {"uPSFrame", &P::frame},
        {"uPSFrameMax", &P::frameMax},
        {"uPSRotMat", &P::rotation},
    };
}

// All three textures share one sampling state and nothing is tuned. As depth, reduced and render
// are read in the same draw, none of them can be its target.
RecordShader<PostDepthBlendParam>::Fields DepthBlendFields() {
    using P = PostDepthBlendParam;
    return {
        {"uVSSrcTexSize", &P::sourceSize},
        {"uPSCenterPos", &P::centerPos},
        {"uPSSamplerTex", Sampled{&P::depth, kSampleClampFlat}},
        {"uPSRedTex", Sampled{&P::reduced, kSampleClampFlat}},
        {"uPSRenderTex", Sampled{&P::render, kSampleClampFlat}},
    };
}

RecordShader<PostAuraParam>::Fields AuraFields() {
    using P = PostAuraParam;
    // Uniform names are matched letter for letter, so each string here has to be spelled just as
    // the program declares it. The capture names repeat the uniform's spelling, so the two change
    // together.
    return {
        {"uPSOpacity", Sampled{&P::opacity, kSampleNearestRepeat}},
        {"uVSSrcTexSize", Tuned{&P::sourceSize, "post/AuraEffect/uVSSrcTexSize"}},
        {"uPSDistortionAmouont", Tuned{&P::distortion, "post/AuraEffect/uPSDistortionAmouont"}},
    };
}

// This record calls its member pictureSize where the other tables have sourceSize, yet it feeds
// the uniform of the same name, uVSSrcTexSize.
RecordShader<PostCellsParam>::Fields CellsFields() {
    using P = PostCellsParam;
    return {{"uVSSrcTexSize", &P::pictureSize}};
}

// Shared by CellsBloom and CellsLevel, which differ in program but take the same record. The cells
// come in as a texture read at the nearest texel: a filtered read would mix the values of
// neighbouring cells.
RecordShader<PostCellsDrawParam>::Fields CellsDrawFields() {
    using P = PostCellsDrawParam;
    return {
        {"uPSCellColor", &P::color},
        {"uVSCellsShown", &P::shown},
        {"uVSCellChannel", &P::channel},
        {"uVSCells", Sampled{&P::cells, kSampleNearestClamp}},
    };
}

/// As the finished pass's, whose values alone take part in the tuning capture.
RecordShader<PostFinalParam>::Fields CellsFinalFields() {
    using P = PostFinalParam;
    // The same five uniforms as in FinalNightFields, all without capture names. CellsFinalDay uses
    // this table too, so unlike FinalScenePassDay it takes no glareBlur.
    return {
        {"uVSSrcTexSize", &P::sourceSize},
        {"uPSKeyValue", &P::keyValue},
        {"uPSBlendValue", &P::blendValue},
        {"uPSSampSrcColor", Sampled{&P::source, kSampleNearestClamp}},
        {"uPSSampBloomColor", Sampled{&P::bloom, kSampleClampToEdge}},
    };
}

}  // namespace

// These have always logged under the course's family name.
ShaderPost::ShaderPost()
    : DownScale4x4(*this, kPostDownScale4x4,
                   "ShaderMap::DownScale4x4::SendToShader()\tget texture size faild...[ 0x%x ]", SizeFields()),
      DownScale4x4Bilinear(*this, kPostDownScale4x4Bilinear,
                           "ShaderMap::DownScale4x4Bilinear::SendToShader()\tget texture size faild...[ 0x%x ]",
                           SizeFields()),
      MeasureLumInitial(*this, kPostMeasureLumInitial,
                        "ShaderMap::MeasureLumInitial::SendToShader()\tget texture size faild...[ 0x%x ]",
                        TunedSizeFields("post/measureLumInitial/uVSSrcTexSize")),
      MeasureLumIteratire(*this, kPostMeasureLumIteratire,
                          "ShaderMap::MeasureLumIteratire::SendToShader()\tget texture size faild...[ 0x%x ]",
                          SizeFields()),
      MeasureLumFinal(*this, kPostMeasureLumFinal,
                      "ShaderMap::MeasureLumFinal::SendToShader()\tget texture size faild...[ 0x%x ]",
                      TunedSizeFields("post/measureLumFinal/uVSSrcTexSize")),
      CalculateAdaptedLum(*this, kPostCalculateAdaptedLum,
                          "ShaderMap::CalculateAdaptedLum::SendToShader()\tget texture size faild...[ 0x%x ]",
                          AdaptFields()),
      Copy(*this, kPostCopy, "ShaderMap::Copy::SendToShader()\tget texture size faild...[ 0x%x ]", SizeFields()),
      BrightPassFilter(*this, kPostBrightPassFilter,
                       "ShaderMap::BrightPassFilter::SendToShader()\tget texture size faild...[ 0x%x ]",
                       AdaptedBrightFields("post/brightPassFilter/uVSSrcTexSize", "post/brightPassFilter/uPSKeyValue")),
      BrightPassFilterNight(
          *this, kPostBrightPassFilterNight,
          "ShaderMap::BrightPassFilterNight::SendToShader()\tget texture size faild...[ 0x%x ]",
          BrightFields("post/brightPassFilter_Night/uVSSrcTexSize", "post/brightPassFilter_Night/uPSKeyValue")),
      BrightPassFilterDay(
          *this, kPostBrightPassFilterDay,
          "ShaderMap::BrightPassFilterDay::SendToShader()\tget texture size faild...[ 0x%x ]",
          BrightFields("post/brightPassFilter_Day/uVSSrcTexSize", "post/brightPassFilter_Day/uPSKeyValue")),
      BrightPassFilterBloom(
          *this, kPostBrightPassFilterBloom,
          "ShaderMap::BrightPassFilterBloom::SendToShader()\tget texture size faild...[ 0x%x ]",
          AdaptedBrightFields("post/brightPassFilterBloom/uVSSrcTexSize", "post/brightPassFilterBloom/uPSKeyValue")),
      BrightPassFilterBloomNight(
          *this, kPostBrightPassFilterBloomNight,
          "ShaderMap::BrightPassFilterBloomNight::SendToShader()\tget texture size faild...[ 0x%x ]",
          BrightFields("post/brightPassFilterBloom_Night/uVSSrcTexSize",
                       "post/brightPassFilterBloom_Night/uPSKeyValue")),
      BrightPassFilterBloomDay(
          *this, kPostBrightPassFilterBloomDay,
          "ShaderMap::BrightPassFilterBloomDay::SendToShader()\tget texture size faild...[ 0x%x ]",
          BrightFields("post/brightPassFilterBloom_Day/uVSSrcTexSize", "post/brightPassFilterBloom_Day/uPSKeyValue")),
      BrightMapFilter(*this, kPostBrightMapFilter,
                      "ShaderMap::BrightMapFilter::SendToShader()\tget texture size faild...[ 0x%x ]",
                      BrightMapFields()),
      GaussBlur5x5(*this, kPostGaussBlur5x5,
                   "ShaderMap::GaussBlur5x5::SendToShader()\tget texture size faild...[ 0x%x ]", SizeFields()),
      BloomRow(*this, kPostBloomRow, "ShaderMap::BloomRow::SendToShader()\tget texture size faild...[ 0x%x ]",
               BloomFields("post/bloomRow/uVSSrcTexSize")),
      BloomColumn(*this, kPostBloomColumn, "ShaderMap::BloomColumn::SendToShader()\tget texture size faild...[ 0x%x ]",
                  BloomFields("post/bloomColumn/uVSSrcTexSize")),
      Star(*this, kPostStar, "ShaderMap::Star::SendToShader()\tget texture size faild...[ 0x%x ]", StarFields()),
      StarMarge(*this, kPostStarMarge, "ShaderMap::StarMarge::SendToShader()\tget texture size faild...[ 0x%x ]",
                StarMargeFields()),
      StarBlur(*this, kPostStarBlur, "ShaderMap::StarBlur::SendToShader()\tget texture size faild...[ 0x%x ]",
               StarBlurFields()),
      FinalScenePass(*this, kPostFinalScenePass,
                     "ShaderMap::FinalScenePass::SendToShader()\tget texture size faild...[ 0x%x ]", FinalFields()),
      FinalScenePassNight(*this, kPostFinalScenePassNight,
                          "ShaderMap::FinalScenePassNight::SendToShader()\tget texture size faild...[ 0x%x ]",
                          FinalNightFields()),
      FinalScenePassDay(*this, kPostFinalScenePassDay,
                        "ShaderMap::FinalScenePassDay::SendToShader()\tget texture size faild...[ 0x%x ]",
                        FinalDayFields()),
      Color(*this, kPostColor, "ShaderMap::Color::SendToShader()\tget texture size faild...[ 0x%x ]", ColorFields()),
      GrayScalePE(*this, kPostGrayScalePE, "ShaderMap::GrayScalePE::SendToShader()\tget texture size faild...[ 0x%x ]",
                  TimedFields()),
      Sepia(*this, kPostSepia, "ShaderMap::Sepia::SendToShader()\tget texture size faild...[ 0x%x ]", TimedFields()),
      Nega(*this, kPostNega, "ShaderMap::Nega::SendToShader()\tget texture size faild...[ 0x%x ]", TimedFields()),
      RadiationBlur(*this, kPostRadiationBlur,
                    "ShaderMap::RadiationBlur::SendToShader()\tget texture size faild...[ 0x%x ]", TimedFields()),
      Rolling(*this, kPostRolling, "ShaderMap::Rolling::SendToShader()\tget texture size faild...[ 0x%x ]",
              RollingFields()),
      DepthBlend(*this, kPostDepthBlend, "ShaderMap::DepthBlend::SendToShader()\tget texture size faild...[ 0x%x ]",
                 DepthBlendFields()),
      CrossProcess(*this, kPostCrossProcess,
                   "ShaderMap::CrossProcess::SendToShader()\tget texture size faild...[ 0x%x ]", {}),
      Aura(*this, kPostAura, "ShaderMap::Aura::SendToShader()\tget texture size faild...[ 0x%x ]", AuraFields()),
      BloomCells(*this, kPostBloomCells, "ShaderPost::BloomCells: no texture 0x%x\n", CellsFields()),
      CellsBloom(*this, kPostCellsBloom, "ShaderPost::CellsBloom: no texture 0x%x\n", CellsDrawFields()),
      CellsLevel(*this, kPostCellsLevel, "ShaderPost::CellsLevel: no texture 0x%x\n", CellsDrawFields()),
      CellsFinalNight(*this, kPostCellsFinalNight, "ShaderPost::CellsFinalNight: no texture 0x%x\n",
                      CellsFinalFields()),
      CellsFinalDay(*this, kPostCellsFinalDay, "ShaderPost::CellsFinalDay: no texture 0x%x\n", CellsFinalFields()) {}

}  // namespace Sys
