// The engine, the file service and the loader's worker over a scratch data tree, with writers of the stage effects'
// files: models with their textures, motions, and effect-set scripts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/File/LoadRequest.h"
#include "engine/Display/GLContext.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"
#include "tools/Model/ModelWriter.h"
#include "tools/Motion/MotionWriter.h"
#include "tools/Texture/TextureWriter.h"

namespace test {

class StageEffectFixture : public GraphicsTest {
protected:
    static constexpr const char* kModelFolder = "data/Effect/StgEffect/TKYN/Model/";
    static constexpr const char* kInfoFolder = "data/Effect/StgEffect/TKYN/Info/";

    void SetUp() override {
        GraphicsTest::SetUp();
        std::filesystem::create_directories("data/Effect/EffectSet");
        std::filesystem::copy_file(BuildPath("tree/data/Effect/EffectSet/EffectSetTool.lua"),
                                   "data/Effect/EffectSet/EffectSetTool.lua");
        ASSERT_TRUE(Sys::File::Initialize());
        LoadRequest::SetGraphics(
            {.createContext = [] { return std::shared_ptr<void>(qoGLContextCreateShared(), qoGLContextDestroy); },
             .wait = qoGLWait});
        LoadRequest::Initialize();
        Mode::GameInfo& info = Mode::GameInfo::GetInstance();
        info.SetAreaCode(0);
        info.SetNight(true);
        info.SetModeIds({.current = Mode::kModeStoryRace});
    }

    void TearDown() override {
        LoadRequest::Finalize();
        Sys::File::Finalize();
        Mode::GameInfo::GetInstance().SetModeIds({});
        GraphicsTest::TearDown();
    }

    /// A square of one texture: "NAME.qod" and "NAME.qot".
    static void WriteModel(const std::string& stem) {
        tools::ModelMesh mesh;
        mesh.passes[0] = tools::Material{.shader = 0, .textures = {tools::BindTexture(0)}};
        mesh.AddQuad({{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}});
        WriteFile(stem + ".qod", tools::WriteModel({.groups = {{.meshes = {mesh}}}}));
        tools::TextureWriter textures;
        textures.Add(tools::Image(4, 4, tools::Color{255, 255, 255, 255}));
        WriteFile(stem + ".qot", textures.Write());
    }

    /// Nodes placed by their translations, with the given parents, and an output table unless it is empty.
    static common::Bytes MotionBytes(const std::vector<qoVector3>& translations, const std::vector<int>& parents,
                                     const std::vector<std::uint32_t>& palette = {}) {
        tools::ActorDescription actor;
        for (std::size_t i = 0; i < translations.size(); ++i) {
            Sys::MotionNode node;
            node.parent = parents[i];
            node.state.translation = translations[i];
            actor.nodes.push_back(node);
        }
        actor.palette = palette;
        return tools::buildMotionResource(actor);
    }

    static void WriteMotion(const std::string& path) { WriteFile(path, MotionBytes({{0, 0, 0}}, {-1})); }

    /// A set file with one line of Lua for each parameter, such as
    /// `{name = "spin.ACT", model = "lamp.qod", int4 = 30}`.
    static void WriteSet(const std::string& file, const std::string& name, const std::vector<std::string>& params) {
        std::string text = "SET = {name = \"" + name + "\",\n";
        for (const std::string& param : params) {
            text += "  " + param + ",\n";
        }
        WriteFile(std::string(kInfoFolder) + file, text + "}\n");
    }

    static bool HasModel(std::uint32_t index) {
        QO::Model::MaterialList* list = nullptr;
        const bool exists = qoModelGetMaterialList(index, &list) != 0;
        if (exists) {
            qoModelReleaseMaterialList(list);
        }
        return exists;
    }

private:
    ScratchDirectory m_directory;
};

}  // namespace test
