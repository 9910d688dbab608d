#include "APP/Shader/Families/ShaderSwf.h"

namespace Sys {
namespace {

using namespace Shader;

RecordShader<SwfSpriteParam>::Fields SpriteFields() {
    return {{"color", &SwfSpriteParam::color}};
}

RecordShader<FontParam>::Fields FontFields() {
    return {{"uVSletterColor", &FontParam::letter}, {"uVSshadowColor", &FontParam::shadow}};
}

}  // namespace

ShaderSwf::ShaderSwf()
    : SwfSprite(*this, kSwfSprite, "ShaderSwf::SwfSprite", SpriteFields()),
      SwfSpriteMul(*this, kSwfSpriteMul, "ShaderSwf::SwfSpriteMul", SpriteFields()),
      Font(*this, kFont, "ShaderSwf::Font", FontFields()),
      FontMul(*this, kFontMul, "ShaderSwf::Font", FontFields()) {}

}  // namespace Sys
