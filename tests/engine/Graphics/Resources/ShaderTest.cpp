/*
 * Draws small quads with freshly built shader programs and reads back the pixels, so that
 * parameters, samplers, forms and linking are judged mostly by what reaches the screen. The
 * fixture loads a model that names a program index, a test then puts a program at that index, sets
 * parameters and renders. Other tests call the platform's program class directly, pack shader text
 * without the engine, or feed the bank loader a file laid out by hand. The chosen form, the link
 * observer and the load bases are engine-wide state, so the tests that change them also put them
 * back or end their period.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine/Program/Program.h"
#include "platform/Gl/Gl.h"
#include "platform/Shader/ShaderProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/engine/Graphics/Resources/Quads.h"
#include "tools/Shader/ShaderWriter.h"

namespace test {
namespace {

using namespace QO::Shader;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Further programs of a test take the indices that follow, such as kProgram + 1, so a test must
// leave room for those it loads.
constexpr std::uint32_t kProgram = 0x60000000;
constexpr int kBank = 17;

// Model 1 is one 8 x 8 quad in the top left corner of the picture, drawn with whatever program a
// test loads at kProgram.
class ShaderTest : public GraphicsTest {
protected:
    // The model is loaded before its program exists. It names the program by index, so each test
    // can load its own text there afterwards and draw the same model.
    void SetUp() override {
        GraphicsTest::SetUp();
        UsePixelCamera();
        LoadModel(1, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram})}}});
    }

    // Renders a frame with a single draw of model 1 and samples (4, 4), the middle of its quad.
    // Parameters and the chosen form must be set before the call.
    static Pixel DrawnColor() {
        return Render([] { qoModelDraw(1); }).At(4, 4);
    }
};

// Packs one program for each index into one object. The shared source begins with a line break,
// which ends the #index line put in front of it. An index of -1 is passed on as it is, for the
// bank tests.
common::Bytes ObjectOf(std::initializer_list<int> indices) {
    std::vector<tools::ShaderProgram> programs;
    for (const int index : indices) {
        programs.push_back(tools::ParseShader("#index " + std::to_string(index) + ProgramShowing("colour")));
    }
    return tools::WriteShaderObject(programs);
}

// The second half changes parameters between two draws of one frame. The first draw must still
// come out with the values that held when it was queued, not with the last ones set.
TEST_F(ShaderTest, DefaultsHoldUntilSetAndEachDrawKeepsItsOwnValues) {
    LoadProgram(kProgram, ProgramShowing("vec4(vec3(red, greenBlue) * turn, 1.0)", R"(
        uniform float red = 1.0;
        uniform vec2 greenBlue;
        uniform mat3 turn = mat3(1.0);
        uniform vec4 unused;)"));
    // With red at 1, greenBlue at zero for want of a default, and turn the identity, the colour is
    // (1, 0, 0).
    EXPECT_EQ(DrawnColor(), kRed);
    // A uniform that no statement reads is dropped when the program is linked, so there is no
    // parameter to find.
    EXPECT_EQ(qoShaderGetParam(kProgram, "unused"), nullptr);

    const Picture picture = Render([] {
        // The nine floats are the matrix's rows. The shader multiplies a row vector from the left,
        // so (1, 0, 0) picks out the first row, (0, 0, 1), which is blue, while (0, 1, 0) picks
        // the second and stays green.
        const float redToBlue[9] = {0, 0, 1, 0, 1, 0, 0, 0, 0};
        qoShaderSetParam(kProgram, "turn", redToBlue);
        qoModelDraw(1);
        const float zero = 0.0f;
        const float green[2] = {1.0f, 0.0f};
        qoShaderParamSet(qoShaderGetParam(kProgram, "red"), &zero);
        qoShaderParamSet(qoShaderGetParam(kProgram, "greenBlue"), green);
        qoMatrixTranslate(8.0f, 0.0f, 0.0f);
        qoModelDraw(1);
    });
    EXPECT_EQ(picture.Bounds(kBlue), (Area{0, 0, 8, 8}));
    EXPECT_EQ(picture.Bounds(kGreen), (Area{8, 0, 8, 8}));
}

// A declaration above #vertex goes to both stages. The position takes its w from tint.a, which
// keeps the uniform in use in the vertex stage too; otherwise the linker could drop it there and
// the test would show nothing about sharing.
TEST_F(ShaderTest, AUniformOfBothStagesIsOneParameter) {
    LoadProgram(kProgram, R"(
        uniform vec4 tint = vec4(1, 0, 0, 1);
        #vertex
        void main() { gl_Position = vec4(gl_VertexID % 2 * 2 - 1, gl_VertexID / 2 * 2 - 1, 0, tint.a); }
        #fragment
        void main() { gl_FragColor = tint; })");
    const float blue[4] = {0, 0, 1, 1};
    qoShaderParamSet(qoShaderGetParam(kProgram, "tint"), blue);
    // The pass binds the program and the callback queued after it draws without a vertex buffer:
    // vertex numbers 0 to 3 become the corners (-1, -1), (1, -1), (-1, 1) and (1, 1), a strip that
    // fills the window's 128 x 64 pixels.
    const Picture picture = Render([] {
        qoShaderApplyPass(kProgram, qoDrawList::Late, 0.0f);
        qoDrawCallbackLate([](void*) { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); }, nullptr);
    });
    EXPECT_EQ(picture.Count(kBlue), 128 * 64);
}

TEST_F(ShaderTest, AutomaticMatricesComeFromTheCurrentMatrixAndTheCamera) {
    const qoMatrix world = {{{2, 0, 0, 0}, {0, 0, 4, 0}, {0, 1, 0, 0}, {1, 2, 3, 1}}};
    // The inverse transpose of the upper 3 x 3 part of world, with its translation row kept. As
    // world has one entry in each row and column there, the entries stay in place and become
    // reciprocals: 2 gives 0.5, 4 gives 0.25 and 1 stays 1.
    const qoMatrix normals = {{{0.5f, 0, 0, 0}, {0, 0, 0.25f, 0}, {0, 1, 0, 0}, {1, 2, 3, 1}}};
    const qoMatrix view = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};
    const qoMatrix projection = {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, -1, -1}, {0, 0, -2, 0}}};
    // Must keep the order of kAutoMatrixSemantics, since the loop pairs the two by position.
    // Products read from left to right because vectors are rows: world is applied first.
    const qoMatrix expected[] = {world * view * projection, world,  world * view, view, projection,
                                 view * projection,         normals};
    qoCameraSetView(&view);
    qoCameraSetProjection(&projection);
    qoMatrixSet(&world);
    for (std::uint32_t i = 0; i < std::size(expected); ++i) {
        const std::string declaration = "uniform mat4 m : " + std::string(kAutoMatrixSemantics[i]) + ";\n";
        LoadProgram(kProgram + i, "#vertex\n" + declaration + "void main() { gl_Position = gl_Vertex * m; }\n" +
                                      "#fragment\nvoid main() { gl_FragColor = vec4(1.0); }");
        // Checked with ASSERT before the fill, because FillParams receives a bare pointer and no
        // size; a larger parameter block would write past `written`.
        ASSERT_EQ(Lookup(kProgram + i)->GetParamSize(), sizeof(qoMatrix));
        qoMatrix written;
        Lookup(kProgram + i)->FillParams(reinterpret_cast<std::byte*>(&written));
        for (int element = 0; element < 16; ++element) {
            EXPECT_NEAR(written.m[element / 4][element % 4], expected[i].m[element / 4][element % 4], 1e-5)
                << declaration;
        }
        // Deriving the other matrices must leave the current one as it was, or the next turn of
        // the loop would start from a wrong world.
        EXPECT_EQ(qoMatrixCurrent(), world);
    }
    LoadProgram(1, ProgramShowing("m[0]", "uniform mat4 m : MATRIX_VIEW;"));
    EXPECT_EQ(qoShaderGetParam(1, "m"), nullptr) << "the fragment stage takes none";
}

// The shader samples at u = 1.375, outside the texture, so the choice of wrapping shows in the
// colour as well as the choice of filter.
TEST_F(ShaderTest, ASamplerWordChoosesWrapAndFilter) {
    LoadTexture(0x20000000, 2, 1, {kRed, kBlue});
    LoadProgram(kProgram,
                ProgramShowing("texture(picture, vec2(1.375, 0.5))", "layout(binding = 2) uniform sampler2D picture;"));
    // In the first case u wraps to 0.375, which is 0.75 texels into the two. That is a quarter of
    // the way from red's centre at 0.5 to blue's at 1.5, so the blend is 255 * 0.75 = 191 red and
    // 255 * 0.25 = 64 blue.
    const std::pair<std::uint32_t, Pixel> cases[] = {
        {0x000000, {191, 0, 64}},  // Its mipmap filter must not leave a one-level texture incomplete.
        {0x211000, kRed},         {0x222001, kBlue}, {0x200003, kBlue}, {0x211006, kBlack},
    };
    for (const auto& [word, expected] : cases) {
        qoShaderParamSet4(qoShaderGetParam(kProgram, "picture"), 0x20000000, word);
        const Pixel pixel = DrawnColor();
        EXPECT_TRUE(pixel.LooksLike(expected)) << std::hex << word << std::dec << " gave " << pixel;
    }
}

// Texture and program stay the same and just the sampler word changes between draws. The third
// draw has to change back after the second, and the fourth repeats a word already in force.
TEST_F(ShaderTest, ADrawInAFrameOfOthersReadsItsTextureWithItsOwnSamplerWord) {
    LoadTexture(0x20000000, 2, 1, {kRed, kBlue});
    LoadProgram(kProgram,
                ProgramShowing("texture(picture, vec2(1.375, 0.5))", "layout(binding = 2) uniform sampler2D picture;"));
    const Picture picture = Render([] {
        for (const std::uint32_t word : {0x211000u, 0x222001u, 0x211000u, 0x211000u}) {
            qoShaderParamSet4(qoShaderGetParam(kProgram, "picture"), 0x20000000, word);
            qoModelDraw(1);
            qoMatrixTranslate(16.0f, 0.0f, 0.0f);
        }
    });
    EXPECT_TRUE(picture.At(4, 4).LooksLike(kRed)) << picture.At(4, 4);
    EXPECT_TRUE(picture.At(20, 4).LooksLike(kBlue)) << picture.At(20, 4);
    EXPECT_TRUE(picture.At(36, 4).LooksLike(kRed)) << picture.At(36, 4);
    EXPECT_TRUE(picture.At(52, 4).LooksLike(kRed)) << picture.At(52, 4);
}

// Their texts are equal, so they share one GL program, whose uniforms hold whichever values were sent last. The draws
// keep their order, as draws that leave the depth buffer be do.
TEST_F(ShaderTest, ProgramsOfEqualTextsEachDrawWithTheirOwnVertexValues) {
    const std::string source = R"(
        #vertex
        layout(location = 0) in vec3 position;
        uniform mat4 transform : MATRIX_WORLDVIEWPROJECTION;
        uniform vec4 shift;
        void main() { gl_Position = vec4(position + shift.xyz, 1.0) * transform; }
        #fragment
        void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); })";
    LoadProgram(kProgram, source);
    LoadProgram(kProgram + 1, source);
    // Model 2 draws with kProgram and model 3 with kProgram + 1, so drawing 2, 3, 2 goes back and
    // forth between the two engine programs.
    for (const std::uint32_t model : {2u, 3u}) {
        const std::uint32_t program = model == 2 ? kProgram : kProgram + 1;
        LoadModel(model,
                  {{.meshes = {Quad({0, 0, 8, 8}, {.shader = program, .flags = QO::Model::kLayerNoDepthWrite})}}});
    }
    const Picture picture = Render([] {
        const float still[4] = {0, 0, 0, 0};
        const float right[4] = {16, 0, 0, 0};
        qoShaderParamSet(qoShaderGetParam(kProgram, "shift"), still);
        qoModelDraw(2);
        qoShaderParamSet(qoShaderGetParam(kProgram + 1, "shift"), right);
        qoModelDraw(3);
        // The last draw sets no parameter and must have kProgram's shift of 0 sent again. If the
        // 16 of the draw before stayed in the shared GL program, the quad would land at x = 48
        // instead of 32 and pixel 36 would stay empty.
        qoMatrixTranslate(32.0f, 0.0f, 0.0f);
        qoModelDraw(2);
    });
    EXPECT_EQ(picture.At(4, 4), kRed);
    EXPECT_EQ(picture.At(20, 4), kRed);
    EXPECT_EQ(picture.At(36, 4), kRed);
    EXPECT_EQ(picture.Count(kRed), 3 * 8 * 8);
}

// A form is another text for a loaded program, which draws with that program's parameters. The
// first half checks which forms may be attached, the second switches between them within one
// frame.
TEST_F(ShaderTest, DrawsQueuedWhileAFormIsChosenBindThatFormWithTheProgramsValues) {
    LoadProgram(kProgram, ProgramShowing("vec4(red, green, 0.0, 1.0)", R"(
        uniform float red = 1.0;
        uniform float green;)"));
    const auto objectShowing = [](const std::string& expression, const std::string& declarations) {
        return tools::WriteShaderObject(tools::ParseShader(ProgramShowing(expression, declarations)));
    };
    EXPECT_EQ(qoShaderAttachForm(objectShowing("vec4(0.0, 0.0, blue, 1.0)", "uniform float blue;"), kProgram,
                                 qoShaderForm::Lean),
              0)
        << "a uniform of its own would keep a value that the program is never sent";
    // Nothing is loaded at kProgram + 1 here, and a form needs a program to belong to.
    EXPECT_EQ(qoShaderAttachForm(objectShowing("vec4(0.0)", ""), kProgram + 1, qoShaderForm::Lean), 0);
    const common::Bytes lean = objectShowing("vec4(0.0, green, 0.0, 1.0)", "uniform float green;");
    // The full form is the loaded program itself, so it can't be attached. Below, a second lean
    // form is refused as well: the first stays.
    EXPECT_EQ(qoShaderAttachForm(lean, kProgram, qoShaderForm::Full), 0);
    ASSERT_EQ(qoShaderAttachForm(lean, kProgram, qoShaderForm::Lean), 1);
    EXPECT_EQ(qoShaderAttachForm(lean, kProgram, qoShaderForm::Lean), 0);
    // The values must reach each form whichever was bound last.
    const common::Bytes gated = objectShowing("vec4(green, 0.0, red, 1.0)", R"(
        uniform float green;
        uniform float red;)");
    ASSERT_EQ(qoShaderAttachForm(gated, kProgram, qoShaderForm::Gated), 1);

    // The value is set through the full program's parameter after the forms were attached, and all
    // three forms have to see it.
    const float one = 1.0f;
    qoShaderParamSet(qoShaderGetParam(kProgram, "green"), &one);
    const Picture picture = Render([] {
        const float zero = 0.0f;
        qoModelDraw(1);
        for (const qoShaderForm form : {qoShaderForm::Lean, qoShaderForm::Gated, qoShaderForm::Gated,
                                        qoShaderForm::Full, qoShaderForm::Gated, qoShaderForm::Lean}) {
            // Changes green while another form is still chosen. The gated and lean draws that come
            // later must pick up the 0, although each was last bound when green was 1.
            if (form == qoShaderForm::Full) {
                qoShaderParamSet(qoShaderGetParam(kProgram, "green"), &zero);
            }
            qoShaderChooseForm(form);
            qoMatrixTranslate(8.0f, 0.0f, 0.0f);
            qoModelDraw(1);
        }
        // The choice outlasts the frame, so it goes back to Full for whatever draws next.
        qoShaderChooseForm(qoShaderForm::Full);
    });
    // Red is 1 throughout, green is 1 for the first four draws and 0 after. So full gives yellow,
    // lean green and gated magenta twice; then full gives red, gated blue (0, 0, 1) and lean
    // black. Gated declares its uniforms in the reverse order, so values matched by position would
    // make the sixth draw red.
    const Pixel drawn[] = {{255, 255, 0}, kGreen, {255, 0, 255}, {255, 0, 255}, kRed, kBlue, kBlack};
    for (int at = 0; at < 7; ++at) {
        EXPECT_EQ(picture.At(4 + 8 * at, 4), drawn[at]) << "draw " << at;
    }
}

TEST_F(ShaderTest, AProgramWithoutTheChosenFormDrawsWithItsFullOne) {
    LoadProgram(kProgram, ProgramShowing("vec4(red, 0.0, 0.0, 1.0)", "uniform float red = 1.0;"));
    // The form's `red` has no default of its own. The lean draw is green just because it receives
    // the 1 that the program holds.
    ASSERT_EQ(qoShaderAttachForm(tools::WriteShaderObject(tools::ParseShader(
                                     ProgramShowing("vec4(0.0, red, 0.0, 1.0)", "uniform float red;"))),
                                 kProgram, qoShaderForm::Lean),
              1);
    qoShaderChooseForm(qoShaderForm::Gated);
    const Pixel gated = DrawnColor();
    qoShaderChooseForm(qoShaderForm::Lean);
    const Pixel lean = DrawnColor();
    // Restored before the checks, so a failed one can't leave the lean form chosen.
    qoShaderChooseForm(qoShaderForm::Full);
    EXPECT_EQ(gated, kRed);
    EXPECT_EQ(lean, kGreen);
}

// A form shares the program's values, so a uniform of the same name must also agree in type and
// binding. It may leave uniforms out: the form accepted at the end has no `tone`.
TEST_F(ShaderTest, ALeanFormIsRefusedWhenAUniformOfTheSameNameWouldTakeTheValuesOtherwise) {
    LoadTexture(0x20000000, 1, 1, {kBlue});
    LoadProgram(kProgram, ProgramShowing("texture(picture, vec2(0.5)) * tone", R"(
        layout(binding = 2) uniform sampler2D picture;
        uniform vec4 tone = vec4(1.0);)"));
    qoShaderParamSet4(qoShaderGetParam(kProgram, "picture"), 0x20000000, 0x211000);
    const auto objectShowing = [](const std::string& expression, const std::string& declarations) {
        return tools::WriteShaderObject(tools::ParseShader(ProgramShowing(expression, declarations)));
    };
    // The first differs from the program in its binding, 3 instead of 2. The second has a `tone`
    // of four floats like the program's vec4, so a comparison of sizes alone would let it through.
    const std::pair<std::string, std::string> refused[] = {
        {"texture(picture, vec2(0.5))", "layout(binding = 3) uniform sampler2D picture;"},
        {"vec4(tone[0], tone[1])", "uniform mat2 tone;"},
    };
    for (const auto& [expression, declarations] : refused) {
        EXPECT_EQ(qoShaderAttachForm(objectShowing(expression, declarations), kProgram, qoShaderForm::Lean), 0)
            << declarations;
    }
    ASSERT_EQ(qoShaderAttachForm(
                  objectShowing("texture(picture, vec2(0.5))", "layout(binding = 2) uniform sampler2D picture;"),
                  kProgram, qoShaderForm::Lean),
              1);
    qoShaderChooseForm(qoShaderForm::Lean);
    const Pixel lean = DrawnColor();
    qoShaderChooseForm(qoShaderForm::Full);
    EXPECT_EQ(lean, kBlue);
}

// Learns the GL names of the full and the lean form by asking, from inside the frame, which
// program is current after each pass; then checks that both are gone once the buffer is released.
TEST_F(ShaderTest, ReleasingTheBufferDestroysTheProgramsStillLoaded) {
    LoadProgram(kProgram, ProgramShowing("vec4(red, green, 0.0, 1.0)", R"(
        uniform float red = 1.0;
        uniform float green;)"));
    ASSERT_EQ(qoShaderAttachForm(tools::WriteShaderObject(tools::ParseShader(
                                     ProgramShowing("vec4(0.0, green, 0.0, 1.0)", "uniform float green;"))),
                                 kProgram, qoShaderForm::Lean),
              1);
    GLint names[2] = {};
    Render([&names] {
        qoShaderApplyPass(kProgram, qoDrawList::Late, 0.0f);
        qoDrawCallbackLate([](void* out) { glGetIntegerv(GL_CURRENT_PROGRAM, static_cast<GLint*>(out)); }, &names[0]);
        // The pass takes the form that is chosen when it is queued. Choosing Full again straight
        // after it doesn't alter it, and the callback below still reads the lean program's name.
        qoShaderChooseForm(qoShaderForm::Lean);
        qoShaderApplyPass(kProgram, qoDrawList::Late, 0.0f);
        qoShaderChooseForm(qoShaderForm::Full);
        qoDrawCallbackLate([](void* out) { glGetIntegerv(GL_CURRENT_PROGRAM, static_cast<GLint*>(out)); }, &names[1]);
        // GL keeps a deleted program for as long as it is current, and glIsProgram would go on
        // answering true. Unbinding at the end of the frame lets the deletion take effect.
        qoDrawCallbackLate([](void*) { qoShaderUnbind(); }, nullptr);
    });
    ASSERT_NE(names[0], 0);
    ASSERT_NE(names[1], 0);
    ASSERT_NE(names[0], names[1]);
    ASSERT_TRUE(glIsProgram(names[0]));

    qoDrawStop();
    ASSERT_EQ(qoShaderReleaseBuffer(), 1);
    for (const GLint name : names) {
        EXPECT_FALSE(glIsProgram(name)) << "program " << name << " outlived its buffer";
    }
}

TEST_F(ShaderTest, ReleasingTheBufferDestroysAlsoTheProgramsThatModelsHold) {
    LoadProgram(kProgram, ProgramShowing("vec4(1.0, 0.0, 0.0, 1.0)"));
    // Loaded after the program, unlike model 1 from SetUp, so that the program is already there
    // for the model to refer to.
    LoadModel(2, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram})}}});
    GLint name = 0;
    Render([&name] {
        qoShaderApplyPass(kProgram, qoDrawList::Late, 0.0f);
        qoDrawCallbackLate([](void* out) { glGetIntegerv(GL_CURRENT_PROGRAM, static_cast<GLint*>(out)); }, &name);
        qoDrawCallbackLate([](void*) { qoShaderUnbind(); }, nullptr);
    });
    ASSERT_TRUE(glIsProgram(name));

    qoDrawStop();
    ASSERT_EQ(qoShaderReleaseBuffer(), 1);
    EXPECT_FALSE(glIsProgram(name)) << "the model's reference kept the program past its buffer";
}

// Follows two objects of equal texts through parking, relinking and deletion. They share one GL
// program: what happens to it through one object shows in the other, and it lives until both are
// deleted.
TEST_F(ShaderTest, AParkedProgramKeepsItsUniformsAndIsLinkedAgainWithTheSameWhenPrepared) {
    constexpr std::string_view kVertex =
        "#version 420 compatibility\nuniform mat4 place;\n"
        "void main() { gl_Position = place * gl_Vertex; }\n";
    constexpr std::string_view kFragment =
        "#version 420 compatibility\nuniform vec4 tint;\n"
        "layout(binding = 3) uniform sampler2D picture;\n"
        "void main() { gl_FragColor = tint * texture(picture, vec2(0.5)); }\n";
    platform::ShaderProgram program;
    platform::ShaderProgram sharer;
    std::string log;
    ASSERT_TRUE(program.Link(kVertex, kFragment, log)) << log;
    const std::optional<platform::Uniform> tint = program.FindUniform("tint");
    const std::optional<platform::Uniform> picture = program.FindUniform("picture");
    ASSERT_TRUE(tint && picture && program.FindUniform("place"));
    EXPECT_EQ(picture->textureUnit, 3);

    // Nothing has prepared the program yet, so parking gives up the GL program and Name() becomes
    // 0. The uniforms found at linking can still be asked for.
    program.Park();
    EXPECT_EQ(program.Name(), 0u);
    ASSERT_TRUE(sharer.Link(kVertex, kFragment, log)) << log;
    EXPECT_EQ(sharer.Name(), 0u) << "a program of the same texts shares the parked one";
    EXPECT_EQ(sharer.FindUniform("tint"), tint);

    // Preparing through either object links the shared program again, so both report the same
    // name.
    ASSERT_TRUE(sharer.Prepare(log)) << log;
    EXPECT_TRUE(glIsProgram(program.Name()));
    EXPECT_EQ(program.Name(), sharer.Name());
    // Callers keep the Uniform they looked up, location included, so linking again has to give the
    // same locations.
    EXPECT_EQ(glGetUniformLocation(program.Name(), "tint"), tint->location);
    program.Park();
    EXPECT_NE(program.Name(), 0u) << "a program that has been prepared stays linked";

    // Copied first, because the checks below ask GL about the name after the object that gave it
    // has been deleted.
    const GLuint name = program.Name();
    program.Delete();
    EXPECT_TRUE(glIsProgram(name));
    sharer.Delete();
    EXPECT_FALSE(glIsProgram(name));
}

// ParkUnused ends a period: programs prepared since the last call stay linked and the others are
// parked. `used` is prepared in each period here, `idle` in the first one alone.
TEST_F(ShaderTest, APeriodOfUseParksTheLinkedProgramsThatNothingPreparedInIt) {
    constexpr std::string_view kVertex = "#version 420 compatibility\nvoid main() { gl_Position = gl_Vertex; }\n";
    constexpr std::string_view kUsedFragment =
        "#version 420 compatibility\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";
    constexpr std::string_view kIdleFragment =
        "#version 420 compatibility\nuniform vec4 shade;\nuniform float gain;\n"
        "void main() { gl_FragColor = shade * gain; }\n";
    platform::ShaderProgram used;
    platform::ShaderProgram idle;
    std::string log;
    ASSERT_TRUE(used.Link(kVertex, kUsedFragment, log)) << log;
    ASSERT_TRUE(idle.Link(kVertex, kIdleFragment, log)) << log;
    ASSERT_TRUE(used.Prepare(log) && idle.Prepare(log)) << log;
    platform::ShaderProgram::ParkUnused();
    EXPECT_NE(idle.Name(), 0u) << "prepared in the period that ended";

    // Noted while idle is still linked, to check later that the driver let go of this name and
    // that `gain` has the same location in the new link.
    const GLuint idleName = idle.Name();
    const GLint gainLocation = glGetUniformLocation(idleName, "gain");
    for (int period = 0; period < 2; ++period) {
        ASSERT_TRUE(used.Prepare(log)) << log;
        platform::ShaderProgram::ParkUnused();
    }
    EXPECT_NE(used.Name(), 0u) << "prepared in every period";
    EXPECT_EQ(idle.Name(), 0u);
    EXPECT_FALSE(glIsProgram(idleName)) << "the driver still holds the idle program";

    ASSERT_TRUE(idle.Prepare(log)) << log;
    EXPECT_TRUE(glIsProgram(idle.Name()));
    EXPECT_EQ(glGetUniformLocation(idle.Name(), "gain"), gainLocation);
    used.Delete();
    idle.Delete();
}

TEST_F(ShaderTest, AProgramParkedAtTheEndOfAPeriodDrawsWithTheValuesSetBefore) {
    LoadProgram(kProgram, ProgramShowing("vec4(red, 0.0, 0.0, 1.0)", "uniform float red = 1.0;"));
    LoadProgram(kProgram + 1, ProgramShowing("vec4(0.0, 1.0, 0.0, 1.0)"));
    LoadModel(2, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram + 1})}}});
    const float half = 0.5f;
    qoShaderSetParam(kProgram, "red", &half);
    const Pixel before = DrawnColor();
    EXPECT_NE(before, kRed);
    // Ends the period in which kProgram was drawn, so it stays linked for now. The next period has
    // a draw of the other program alone, and the second call is the one that parks kProgram.
    qoShaderParkUnused();
    // The other program's draw takes the parked one off the draw thread's binding, which kept it alive.
    EXPECT_EQ(Render([] { qoModelDraw(2); }).At(4, 4), kGreen);
    qoShaderParkUnused();
    EXPECT_EQ(DrawnColor(), before) << "linked again, the program drew with the value of its text, or not at all";
}

/// The links that the engine reports, as (index, made ahead).
std::vector<std::pair<std::uint32_t, bool>> g_links;

// qoShaderLinkAhead returns how many links it made: 0 for a program already linked or an index
// without one, 2 where a lean form is attached beside the full one. The observer tells those links
// from the ones a draw had to make itself.
TEST_F(ShaderTest, AProgramLinkedAheadIsDrawnWithoutALinkAndIsParkedAgainUnlessADrawUsedIt) {
    LoadProgram(kProgram, ProgramShowing("vec4(red, 0.0, 0.0, 1.0)", "uniform float red = 1.0;"));
    LoadProgram(kProgram + 1, ProgramShowing("vec4(0.0, 1.0, 0.0, 1.0)"));
    ASSERT_EQ(qoShaderAttachForm(tools::WriteShaderObject(tools::ParseShader(ProgramShowing("vec4(0.0)"))),
                                 kProgram + 1, qoShaderForm::Lean),
              1);
    g_links.clear();
    // The lambda captures nothing, so it reports through the global g_links. It is taken out again
    // at the end of the test, or links made by later tests would be added there too.
    qoShaderSetLinkObserver([](std::uint32_t index, bool isAhead) { g_links.emplace_back(index, isAhead); });

    EXPECT_EQ(qoShaderLinkAhead(kProgram), 1);
    EXPECT_EQ(qoShaderLinkAhead(kProgram), 0) << "linked already";
    EXPECT_EQ(qoShaderLinkAhead(kProgram + 2), 0) << "no program";
    EXPECT_EQ(qoShaderLinkAhead(kProgram + 1), 2) << "a draw may bind either form";
    EXPECT_EQ(DrawnColor(), kRed);
    EXPECT_THAT(g_links, ElementsAre(Pair(kProgram, true), Pair(kProgram + 1, true), Pair(kProgram + 1, true)))
        << "the draw waited for a link";

    g_links.clear();
    qoShaderParkUnused();
    EXPECT_EQ(qoShaderLinkAhead(kProgram), 0) << "drawn in the period that ended";
    EXPECT_EQ(qoShaderLinkAhead(kProgram + 1), 2) << "linked ahead, not drawn: parked at the end of the period";
    // In this period kProgram was asked for but neither linked nor drawn, so it is parked, and the
    // draw below has to link it: its entry is (kProgram, false).
    qoShaderParkUnused();
    EXPECT_EQ(DrawnColor(), kRed);
    EXPECT_THAT(g_links, ElementsAre(Pair(kProgram + 1, true), Pair(kProgram + 1, true), Pair(kProgram, false)))
        << "parked in a period without its draw, the program is linked by the next draw";

    // The engine's own programs, which a draw of a line or a sprite binds, are parked alike.
    qoShaderParkUnused();
    EXPECT_GT(qoShaderLinkAheadFixed(), 0);
    EXPECT_EQ(qoShaderLinkAheadFixed(), 0);
    qoShaderSetLinkObserver(nullptr);
}

TEST_F(ShaderTest, AModelLoadedInAModeThatAskedForItLinksAheadWhatItsMaterialsNameWithTheBasesAskedFor) {
    LoadProgram(kProgram, ProgramShowing("vec4(1.0, 0.0, 0.0, 1.0)"));
    LoadProgram(kProgram + 1, ProgramShowing("vec4(0.0, 1.0, 0.0, 1.0)"));
    LoadProgram(kProgram + 2, ProgramShowing("vec4(0.0, 0.0, 1.0, 1.0)"));
    // Two periods pass without a draw of the three programs, so they are parked and the load below
    // has something to link.
    qoShaderParkUnused();
    qoShaderParkUnused();
    g_links.clear();
    qoShaderSetLinkObserver([](std::uint32_t index, bool isAhead) { g_links.emplace_back(index, isAhead); });

    const std::uint32_t bases[] = {kProgram, kProgram + 1};
    // The shader index in a material is added to each base. The model's 1 therefore names kProgram
    // + 1 and kProgram + 2; kProgram itself matches nothing and isn't linked.
    qoShaderSetLoadLinkBases(bases);
    LoadModel(2, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = 1})}}});
    EXPECT_THAT(g_links, ElementsAre(Pair(kProgram + 1, true), Pair(kProgram + 2, true)));
    // The next mode asks for nothing: its loads link nothing.
    qoShaderParkUnused();
    g_links.clear();
    // kProgram + 2 was linked ahead but not drawn, so the end of the period parked it. A load that
    // still linked ahead would be seen by the observer.
    LoadModel(3, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram + 2})}}});
    EXPECT_THAT(g_links, testing::IsEmpty());
    qoShaderSetLinkObserver(nullptr);
    qoModelRelease(2);
    qoModelRelease(3);
}

// The program has not been drawn before, so its first draw is recorded on a thread that has made
// no GL context current.
TEST_F(ShaderTest, AParkedProgramIsFirstDrawnFromAThreadWithoutAContext) {
    LoadProgram(kProgram, ProgramShowing("vec4(red, 0.0, 0.0, 1.0)", "uniform float red = 1.0;"));
    const Picture picture = Render([] {
        // The jthread joins when the lambda ends, so its draw is recorded before Render finishes
        // the frame. The thread sets the camera and the matrix itself instead of counting on those
        // set in SetUp.
        const std::jthread recorder([] {
            UsePixelCamera();
            qoMatrixIdentity();
            qoModelDraw(1);
        });
    });
    EXPECT_EQ(picture.At(4, 4), kRed);
}

TEST_F(ShaderTest, BanksNumberShareAndReleasePrograms) {
    qoBufferInfo before;
    qoShaderGetBufferInfo(&before);
    // Numbering from the first ignores the indices in the object, -1 included: the three become
    // 0x80000000 to 0x80000002.
    EXPECT_EQ(qoShaderLoadBank(ObjectOf({7, -1, 9}), 0x80000000, kNumberFromFirst, kBank), 3);
    EXPECT_EQ(qoShaderGetBankEntry(kBank, 2), 0x80000002u);
    // With the object's own indices the -1 is refused, but program 7, which stands before it,
    // stays loaded. That is why bank 0 then counts one.
    EXPECT_EQ(qoShaderLoadBankDefault(ObjectOf({7, -1, 9}), 0, 0), kLoadBadIndex);
    EXPECT_EQ(qoShaderGetCount(0), 1);
    // Index 7 is loaded already, so bank 18 shares that program. It outlives the release of bank 0
    // below and goes when everything is released.
    EXPECT_EQ(qoShaderLoadBank(ObjectOf({7}), 0, 0, 18), 1);

    EXPECT_EQ(qoShaderReleaseBank(0), 1);
    EXPECT_EQ(qoShaderReleaseBank(0), 0);
    EXPECT_NE(Lookup(7), nullptr);
    qoShaderReleaseAll();
    EXPECT_EQ(Lookup(7), nullptr);
    qoBufferInfo after;
    qoShaderGetBufferInfo(&after);
    EXPECT_EQ(after.free, before.free);
    // An engine program is still found after everything was released, and it refuses to be
    // destroyed.
    EXPECT_EQ(Lookup(0xFFFFFFF8)->Destroy(), QO::kNotSupported);
}

TEST_F(ShaderTest, LoadsAHandWrittenObjectAndRefusesLyingOnes) {
    common::ByteWriter writer;
    // Offsets inside the entry count from its start at byte 32. The 46 words take 184 bytes, so
    // the vertex text lies at 184 - 32 = 152 and, being padded to 128 bytes, puts the fragment
    // text at 280. The parameter record is at 96, its default at 128 and its two names at 144 and
    // 148. A word added or removed shifts all that follow it.
    writer.WriteBytes(Words({
        Word("QSLX"),
        0,
        0x00010002,
        0,
        0,
        0,
        0,
        0,
        kProgram,
        0,
        32,
        48,
        64,
        80,
        0,
        0,  // The entry.
        152,
        0,
        0,
        0,
        280,
        0,
        0,
        0,  // Its stages,
        0,
        0,
        0,
        0,
        96,
        1,
        0,
        0,  // their tables,
        144,
        128,
        148,
        0,
        0,
        4,
        0,
        0,  // and the one parameter.
        0,
        Word(1.0f),
        0,
        Word(1.0f),
        Word("ink\0"),
        Word("INK\0"),
    }));
    writer.WriteFixedText("#version 420 compatibility\nvoid main() { gl_Position = gl_Vertex; }", 128);
    writer.WriteTerminatedText("#version 420 compatibility\nuniform vec4 ink; void main() { gl_FragColor = ink; }");
    const common::Bytes good = writer.Take();

    // Each file differs from the good one in a single field. Offset 10 is the upper half of the
    // word 0x00010002, raised from 1 to 2. A default at size - 40 from the entry starts 8 bytes
    // before the end of the file, too few for the four floats of a vec4.
    const common::Bytes lies[] = {
        Patched(good, 0, 'q'),
        Patched<std::uint32_t>(good, 4, good.size() + 1),
        Patched<std::uint16_t>(good, 10, 2),                       // The next entry would be this one again.
        Patched<std::uint32_t>(good, 32 + 12, 0xFFFFFFF0),         // A stage record,
        Patched<std::uint32_t>(good, 32 + 84, 1000),               // a count,
        Patched<std::uint32_t>(good, 32 + 96, 5000),               // a name,
        Patched<std::uint32_t>(good, 32 + 100, good.size() - 40),  // a default,
        Patched(good, 32 + 152, '!'),                              // a text that is not GLSL,
        Patched(good, good.size() - 1, ' '),                       // and one without an end.
    };
    for (const common::Bytes& file : lies) {
        // The pointer difference prints the position in `lies`, which tells the cases apart when
        // one fails.
        EXPECT_EQ(qoShaderLoadBank(file, 0, 0, kBank), kLoadBadFormat) << &file - lies;
        EXPECT_STRNE(qoResourceGetRefusal(), "");
    }
    ASSERT_EQ(qoShaderLoadBank(good, 0, 0, kBank), 1) << qoResourceGetRefusal();
    std::array<float, 4> ink{};
    // The array has room for exactly the one vec4 of this program; the values expected are the
    // default written among the words above.
    Lookup(kProgram)->FillParams(reinterpret_cast<std::byte*>(ink.data()));
    EXPECT_THAT(ink, ElementsAre(0, 1, 0, 1));
    EXPECT_NE(Lookup(kProgram)->FindFragmentParamBySemantic("INK"), nullptr);
}

// In the threadsafe style the child process runs the test afresh, so the engine is started inside
// the statement under test. SetUp and TearDown leave out the base class's work, as the parent has
// no engine to start or stop.
class ShaderDeathTest : public GraphicsTest {
protected:
    /// Only the child starts the engine.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override {}
};

TEST_F(ShaderDeathTest, ACompileErrorIsReportedWithItsSourceLineAndIsFatal) {
    const auto load = [this] {
        Start();
        LoadProgram(kProgram, "#vertex\nvoid main() {}\n#fragment\nvoid main() { gl_FragColor = missing; }");
    };
    // The faulty main is on the fourth line of the whole text, counting #vertex as the first. The
    // message has to give that line and not the line within the fragment stage.
    EXPECT_EXIT(load(), testing::ExitedWithCode(1), "fragment stage:\n0:4.*missing");
}

// Needs no engine, as the packer works on text alone. The file is included twice, yet the uniform
// must appear once.
TEST(ShaderPacker, FollowsIncludesAndDefinesAndNamesTheFaultyLine) {
    const ScratchDirectory folder;
    WriteFile(folder.Path() / "Fog.inc", "uniform vec3 fog : FOG = vec3(0.5);  // Linear.\n");
    WriteFile(folder.Path() / "Road.glsl", "#vertex\n#fragment\n#include \"Fog.inc\"\n#include \"Fog.inc\"\n");
    const tools::ShaderProgram program = tools::ReadShader(folder.Path() / "Road.glsl", {{"NIGHT", "1"}});
    EXPECT_TRUE(program.stages[kVertexStage].uniforms.empty());
    const tools::ShaderStage& stage = program.stages[kFragmentStage];
    ASSERT_EQ(stage.uniforms.size(), 1u);
    EXPECT_EQ(stage.uniforms[0].semantic, "FOG");
    // The default is moved out of the text into the uniform's record, filled up with zero to four
    // floats. The semantic is taken out too, which leaves plain GLSL in the stage's text.
    EXPECT_THAT(stage.uniforms[0].value, ElementsAre(0.5f, 0.5f, 0.5f, 0.0f));
    EXPECT_THAT(stage.text, testing::AllOf(HasSubstr("#define NIGHT 1\n"), HasSubstr("\nuniform vec3 fog;\n")));

    // Each line is put third, after the two stage marks, so the error must begin with shader:3.
    // The sampler is refused for its lack of a binding, the vec4 for having two values, and the
    // automatic matrix for standing in the fragment stage.
    for (const std::string line :
         {"uniform int count;", "uniform vec4 lamps[4];", "uniform sampler2D picture;", "uniform vec4 a = vec4(1, 2);",
          "uniform mat4 m : MATRIX_WORLD;", "#include \"None\""}) {
        EXPECT_THAT([&] { tools::ParseShader("#vertex\n#fragment\n" + line); },
                    testing::ThrowsMessage<std::runtime_error>(HasSubstr("shader:3: ")))
            << line;
    }
}

}  // namespace
}  // namespace test
