// The real start-up and shutdown around a small loop: a line of text, a message and a model over two scenes.
// It makes the file "drawn" once they are on the screen, and obeys the files "stop", "throw", "panic" and "reboot".

#include <filesystem>
#include <fstream>

#include "APP/Main/Entry/Cabinet.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Monitor/Client.h"
#include "APP/System/Protobuf/system.pb.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "engine/qo.h"
#include "tools/Model/ModelWriter.h"

namespace {

using namespace Sys;

// The constructor loads the quad under this index and the draw callback in Step asks for it by the
// same one, so the two must agree.
constexpr std::uint32_t kModel = 1;
constexpr std::int32_t kOkMessage = 18026;
constexpr int kFramesToScreen = 5;

void PrintAt(int font, int x, int y, const qoColor& color, const char* text) {
    Font::SetFont(font);
    Font::SetCharCode(Font::kUtf8);
    Font::SetColor(color);
    Font::SetPos(x, y);
    Font::Print(text);
}

// RunCabinet's loop body. The constructor loads shaders, starts the message load and builds the
// quad; each Step then queues the drawing, closes the frame and reads the order files, and its
// result says whether to go on.
class SampleLoop final : public MainLoop {
public:
    SampleLoop() {
        Shader::Load(Shader::kGroupEdit);
        while (Shader::IsLoading()) {
        }
        // The load may still be running when the constructor returns. Step therefore keeps calling
        // m_messages.Update() and counts no frame until IsReady() holds.
        m_messages.LoadMessageDataBase(MessageDBManager::kResidentTablePath, nullptr);
        m_render.createScene(std::array{64, 64});
        m_render.SetSceneClear(0, qoClearAll, nullptr, 1.0f);

        tools::ModelMesh quad = {
            .passes = {tools::Material{.shader = MakeIndex(Shader::kMapPlain, Shader::kMapConstant),
                                       .textures = {tools::BindTexture(Util::kWhiteTexture)}}}};
        quad.AddQuad({{-1, -1, -10}}, {{1, -1, -10}}, {{1, 1, -10}}, {{-1, 1, -10}});
        qoModelLoad(tools::WriteModel({.groups = {{.meshes = {quad}}}}), kModel, QO::Model::kUseCallerIndex);
    }

    bool Step() override {
        Utility::UpdateManager::Update();
        m_messages.Update();
        m_render.BeginFrame();
        Render::PushDrawCallback(0, [] {
            qoCameraSetViewIdentity();
            qoModelDraw(kModel);
            PrintAt(Font::k20x20, 100, 600, {1, 1, 0, 1}, "The quick brown fox ０１２ ＡＢＣ／―＼｜ かな カナ ｶﾅ");
            PrintAt(Font::kSystem, 100, 640, {1, 1, 0, 1}, "SYSTEM 0123456789\r\nsecond line");
        });
        // The larger key is drawn first, so the green covers the red.
        const char* const message = m_messages.GetMessageText(kOkMessage);
        Render::PushDrawCallback(
            1,
            [message] {
                PrintAt(Font::k28x28, 100, 100, {0, 1, 0, 1}, message);
            },
            1.0f);
        Render::PushDrawCallback(
            1,
            [message] {
                PrintAt(Font::k28x28, 100, 100, {1, 0, 0, 1}, message);
            },
            2.0f);
        m_render.end(true);

        // The && keeps frames before the messages are ready out of the count. The == lets the file
        // be made once: the fifth ready frame creates it, the sixth does not.
        if (m_messages.IsReady() && ++m_niFrames == kFramesToScreen) {
            std::ofstream("drawn");
        }
        return Obey();
    }

private:
    // "throw", "panic" and "stop" are only looked for and stay in the folder, whereas "reboot" is
    // used up.
    static bool Obey() {
        if (std::filesystem::exists("throw")) {
            throw std::runtime_error("asked for");
        }
        // An int is not derived from std::exception, so a handler for that type does not catch it.
        if (std::filesystem::exists("panic")) {
            throw 0;
        }
        // remove() returns true only if the file was there, so one call both tests and consumes
        // the order, and the command is sent once.
        if (std::filesystem::remove("reboot")) {
            protobuf::Command command;
            command.set_sequence(1);
            command.set_reboot("test");
            Monitor::Client().Send(command);
        }
        return !std::filesystem::exists("stop");
    }

    Render& m_render = *Render::GetInstance();
    MessageDBManager m_messages;
    int m_niFrames = 0;
};

}  // namespace

int main() {
    // The loop comes from a factory because its constructor already needs Render::GetInstance();
    // RunCabinet decides when to call it.
    return RunCabinet({.makeLoop = [] { return std::make_unique<SampleLoop>(); }});
}
