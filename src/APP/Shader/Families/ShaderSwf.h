// The programs of layout movies and of text, each with a second one for the multiplying blend.
#pragma once

#include "APP/Shader/Params.h"
#include "APP/Shader/RecordShader.h"

namespace Sys {

struct ShaderSwf final : ShaderFamily {
    ShaderSwf();

    RecordShader<Shader::SwfSpriteParam> SwfSprite;
    RecordShader<Shader::SwfSpriteParam> SwfSpriteMul;
    RecordShader<Shader::FontParam> Font;
    RecordShader<Shader::FontParam> FontMul;
};

}  // namespace Sys
