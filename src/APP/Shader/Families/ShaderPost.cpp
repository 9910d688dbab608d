#include "APP/Shader/Families/ShaderPost.h"

namespace Sys {
namespace {

using namespace Shader;

RecordShader<PostSizeParam>::Fields SizeFields() {
    using P = PostSizeParam;
    return {{"uVSSrcTexSize", &P::sourceSize}};
}

RecordShader<PostSizeParam>::Fields TunedSizeFields() {
    using P = PostSizeParam;
    return {{"uVSSrcTexSize", Tuned{&P::sourceSize}}};
}

RecordShader<PostAdaptParam>::Fields AdaptFields() {
    using P = PostAdaptParam;
    return {
        {"uPSSampLumLast", Sampled{&P::lastLuminance, kSampleNearestRepeat}},
        {"uPSSampLumFinal", Sampled{&P::finalLuminance, kSampleNearestRepeat}},
        {"uPSKeyValue", Tuned{&P::keyValue}},
    };
}

RecordShader<PostBrightParam>::Fields AdaptedBrightFields() {
    using P = PostBrightParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSKeyValue", Tuned{&P::keyValue}},
        {"uPSSampScaled", Sampled{&P::picture, kSampleNearestRepeat}},
        {"uPSSampLumCur", Sampled{&P::brightness, kSampleNearestRepeat}},
    };
}

RecordShader<PostBrightParam>::Fields BrightFields() {
    using P = PostBrightParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSKeyValue", Tuned{&P::keyValue}},
        {"uPSSamplerMain", Sampled{&P::picture, kSampleRepeat}},
        {"uPSSamplerBright", Sampled{&P::brightness, kSampleRepeat}},
    };
}

RecordShader<PostBrightParam>::Fields BrightMapFields() {
    using P = PostBrightParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSLuminanceRange", Tuned{&P::keyValue}},
        {"uPSSampSrc", Sampled{&P::picture, kSampleNearestClamp}},
        {"uPSSampBrightMap", Sampled{&P::brightness, kSampleNearestClamp}},
    };
}

RecordShader<PostBloomParam>::Fields BloomFields() {
    using P = PostBloomParam;
    return {{"uVSSrcTexSize", Tuned{&P::sourceSize}}, {"uPSSrcTex", Sampled{&P::source, kSampleNearestBorder}}};
}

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
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSSampStar0", Sampled{&P::star0, kSampleNearestClamp}},
        {"uPSSampStar1", Sampled{&P::star1, kSampleNearestClamp}},
    };
}

RecordShader<PostStarBlurParam>::Fields StarBlurFields() {
    using P = PostStarBlurParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSKeyValue", Tuned{&P::keyValue}},
        {"uPSCurColor", Sampled{&P::current, kSampleNearestClamp}},
        {"uPSLastColor", Sampled{&P::last, kSampleNearestClamp}},
    };
}

RecordShader<PostFinalParam>::Fields FinalFields() {
    using P = PostFinalParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSKeyValue", Tuned{&P::keyValue}},
        {"uPSBlendValue", Tuned{&P::blendValue}},
        {"uPSSampSrcColor", Sampled{&P::source, kSampleNearestClamp}},
        {"uPSSampBloomColor", Sampled{&P::bloom, kSampleClamp}},
        {"uPSSampGlearColor", Sampled{&P::glare, kSampleClamp}},
        {"uPSSampLumColor", Sampled{&P::luminance, kSampleNearestClamp}},
        {"uPSSampGlearBlurColor", Sampled{&P::glareBlur, kSampleClamp}},
    };
}

RecordShader<PostFinalParam>::Fields FinalNightFields() {
    using P = PostFinalParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSKeyValue", &P::keyValue},
        {"uPSBlendValue", Tuned{&P::blendValue}},
        {"uPSSampSrcColor", Sampled{&P::source, kSampleNearestClamp}},
        {"uPSSampBloomColor", Sampled{&P::bloom, kSampleClamp}},
        {"uPSSampGlearColor", Sampled{&P::glare, kSampleClamp}},
        {"uPSSampGlearBlurColor", Sampled{&P::glareBlur, kSampleClamp}},
    };
}

RecordShader<PostFinalParam>::Fields FinalDayFields() {
    using P = PostFinalParam;
    return {
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSKeyValue", &P::keyValue},
        {"uPSBlendValue", Tuned{&P::blendValue}},
        {"uPSSampSrcColor", Sampled{&P::source, kSampleNearestClamp}},
        {"uPSSampBloomColor", Sampled{&P::bloom, kSampleClamp}},
        {"uPSSampGlearBlurColor", Sampled{&P::glareBlur, kSampleClamp}},
    };
}

RecordShader<PostTimedParam>::Fields TimedFields() {
    using P = PostTimedParam;
    return {{"uPSFrame", &P::frame}, {"uPSFrameMax", &P::frameMax}};
}

RecordShader<PostTimedParam>::Fields ColorFields() {
    using P = PostTimedParam;
    return {
        {"uVSSrcColor", &P::color},
        {"uPSFrame", &P::frame},
        {"uPSFrameMax", &P::frameMax},
    };
}

RecordShader<PostTimedParam>::Fields RollingFields() {
    using P = PostTimedParam;
    return {
        {"uPSFrame", &P::frame},
        {"uPSFrameMax", &P::frameMax},
        {"uPSRotMat", &P::rotation},
    };
}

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
    return {
        {"uPSOpacity", Sampled{&P::opacity, kSampleNearestRepeat}},
        {"uVSSrcTexSize", Tuned{&P::sourceSize}},
        {"uPSDistortionAmouont", Tuned{&P::distortion}},
    };
}

}  // namespace

// These have always logged under the course's family name.
ShaderPost::ShaderPost()
    : DownScale4x4(*this, kPostDownScale4x4, "ShaderMap::DownScale4x4", SizeFields()),
      DownScale4x4Bilinear(*this, kPostDownScale4x4Bilinear, "ShaderMap::DownScale4x4Bilinear", SizeFields()),
      MeasureLumInitial(*this, kPostMeasureLumInitial, "ShaderMap::MeasureLumInitial", TunedSizeFields(),
                        "post/measureLumInitial"),
      MeasureLumIteratire(*this, kPostMeasureLumIteratire, "ShaderMap::MeasureLumIteratire", SizeFields()),
      MeasureLumFinal(*this, kPostMeasureLumFinal, "ShaderMap::MeasureLumFinal", TunedSizeFields(),
                      "post/measureLumFinal"),
      CalculateAdaptedLum(*this, kPostCalculateAdaptedLum, "ShaderMap::CalculateAdaptedLum", AdaptFields(),
                          "post/calculateAdaptedLum"),
      Copy(*this, kPostCopy, "ShaderMap::Copy", SizeFields()),
      BrightPassFilter(*this, kPostBrightPassFilter, "ShaderMap::BrightPassFilter", AdaptedBrightFields(),
                       "post/brightPassFilter"),
      BrightPassFilterNight(*this, kPostBrightPassFilterNight, "ShaderMap::BrightPassFilterNight", BrightFields(),
                            "post/brightPassFilter_Night"),
      BrightPassFilterDay(*this, kPostBrightPassFilterDay, "ShaderMap::BrightPassFilterDay", BrightFields(),
                          "post/brightPassFilter_Day"),
      BrightPassFilterBloom(*this, kPostBrightPassFilterBloom, "ShaderMap::BrightPassFilterBloom",
                            AdaptedBrightFields(), "post/brightPassFilterBloom"),
      BrightPassFilterBloomNight(*this, kPostBrightPassFilterBloomNight, "ShaderMap::BrightPassFilterBloomNight",
                                 BrightFields(), "post/brightPassFilterBloom_Night"),
      BrightPassFilterBloomDay(*this, kPostBrightPassFilterBloomDay, "ShaderMap::BrightPassFilterBloomDay",
                               BrightFields(), "post/brightPassFilterBloom_Day"),
      BrightMapFilter(*this, kPostBrightMapFilter, "ShaderMap::BrightMapFilter", BrightMapFields(),
                      "post/brightMapFilter"),
      GaussBlur5x5(*this, kPostGaussBlur5x5, "ShaderMap::GaussBlur5x5", SizeFields()),
      BloomRow(*this, kPostBloomRow, "ShaderMap::BloomRow", BloomFields(), "post/bloomRow"),
      BloomColumn(*this, kPostBloomColumn, "ShaderMap::BloomColumn", BloomFields(), "post/bloomColumn"),
      Star(*this, kPostStar, "ShaderMap::Star", StarFields()),
      StarMarge(*this, kPostStarMarge, "ShaderMap::StarMarge", StarMargeFields(), "post/starMarge"),
      StarBlur(*this, kPostStarBlur, "ShaderMap::StarBlur", StarBlurFields(), "post/starBlur"),
      FinalScenePass(*this, kPostFinalScenePass, "ShaderMap::FinalScenePass", FinalFields(), "post/FinalScenePass"),
      FinalScenePassNight(*this, kPostFinalScenePassNight, "ShaderMap::FinalScenePassNight", FinalNightFields(),
                          "post/FinalScenePass_Night"),
      FinalScenePassDay(*this, kPostFinalScenePassDay, "ShaderMap::FinalScenePassDay", FinalDayFields(),
                        "post/FinalScenePass_Day"),
      Color(*this, kPostColor, "ShaderMap::Color", ColorFields()),
      GrayScalePE(*this, kPostGrayScalePE, "ShaderMap::GrayScalePE", TimedFields()),
      Sepia(*this, kPostSepia, "ShaderMap::Sepia", TimedFields()),
      Nega(*this, kPostNega, "ShaderMap::Nega", TimedFields()),
      RadiationBlur(*this, kPostRadiationBlur, "ShaderMap::RadiationBlur", TimedFields()),
      Rolling(*this, kPostRolling, "ShaderMap::Rolling", RollingFields()),
      DepthBlend(*this, kPostDepthBlend, "ShaderMap::DepthBlend", DepthBlendFields()),
      CrossProcess(*this, kPostCrossProcess, "ShaderMap::CrossProcess", {}),
      Aura(*this, kPostAura, "ShaderMap::Aura", AuraFields(), "post/AuraEffect") {}

}  // namespace Sys
