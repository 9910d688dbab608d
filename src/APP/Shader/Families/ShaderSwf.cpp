/*
 * Ties the colour uniforms of sprites and text to their records. Each program and its multiplying
 * twin get the same table, so one filled record suits both.
 */
#include "APP/Shader/Families/ShaderSwf.h"

namespace Sys {
namespace {

using namespace Shader;

RecordShader<SwfSpriteParam>::Fields SpriteFields() {
    return {{"color", &SwfSpriteParam::color}};
}

// The letter and its shadow are sent together, so a caller fills both colours for each draw.
RecordShader<FontParam>::Fields FontFields() {
    return {{"uVSletterColor", &FontParam::letter}, {"uVSshadowColor", &FontParam::shadow}};
}

}  // namespace

ShaderSwf::ShaderSwf()
    : SwfSprite(*this, kSwfSprite, "ShaderSwf::SwfSprite::SendToShader()\tget texture size faild...[ 0x%x ]",
                SpriteFields()),
      SwfSpriteMul(*this, kSwfSpriteMul, "ShaderSwf::SwfSpriteMul::SendToShader()\tget texture size faild...[ 0x%x ]",
                   SpriteFields()),
      Font(*this, kFont, "ShaderSwf::Font::SendToShader()\tget texture size faild...[ 0x%x ]", FontFields()),
      FontMul(*this, kFontMul, "ShaderSwf::Font::SendToShader()\tget texture size faild...[ 0x%x ]", FontFields()) {}

}  // namespace Sys
