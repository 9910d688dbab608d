/*
 * Brings up files, shaders, renderer and loading worker for each test, and takes them down again
 * once the draw thread is idle. A test calls Open, then MoveTo to load the sections around the
 * camera, then DrawFrame or Look; Close is optional, since TearDown does it for a course still
 * open. The data folder is built from links to single files, which is what lets Replace change one
 * without touching the starter data.
 */
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

#include "APP/Game/Course/CourseClipManager.h"
#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Draw/Draw.h"

namespace test {

namespace fs = std::filesystem;
using namespace Game;

void CourseFixture::LinkData(const std::string& folder) {
    const fs::path tree = BuildPath("tree");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree / folder)) {
        if (entry.is_regular_file()) {
            // The path below the tree is repeated below the working directory, with real folders
            // and a link for each file. Linking a folder a second time throws, because the links
            // already exist.
            const fs::path link = entry.path().lexically_relative(tree);
            fs::create_directories(link.parent_path());
            fs::create_symlink(entry.path(), link);
        }
    }
}

void CourseFixture::SetUp() {
    for (const char* folder : {"data/Common", "data/Course", "data/Effect", "data/Shader"}) {
        LinkData(folder);
    }
    PrepareDisplay({.width = 0, .height = 0, .speed = m_blankSpeed});
    qoMemoryInitSizes(256 << 20, 0);
    ASSERT_TRUE(Sys::File::Initialize());
    Sys::Shader::Initialize();
    ASSERT_TRUE(Sys::Render::Initialize({}));
    Sys::Performance::Initialize();
    // Handed over before LoadRequest::Initialize starts the worker. The shared context is
    // destroyed by the deleter when its last owner lets go.
    LoadRequest::SetGraphics(
        {.createContext = [] { return std::shared_ptr<void>(qoGLContextCreateShared(), qoGLContextDestroy); },
         .wait = qoGLWait});
    LoadRequest::Initialize();
    Sys::Util::SysTextureLoadBankFile("sim:data/Common/Texture/Global.qot", Sys::Util::kGlobalTextureBank,
                                      Sys::Util::kWhiteTexture, QO::Texture::kNumberFromFirst);
}

void CourseFixture::TearDown() {
    // The frames that the draw thread was handed still draw the course and use the programs.
    qoDrawWaitIdle();
    // False when the test never opened a course or has closed it itself, so Close does not run
    // twice.
    if (m_bOpen) {
        Close();
    }
    LoadRequest::Finalize();
    Sys::Shader::ReleasePrograms();
    Sys::Performance::Finalize();
    Sys::Render::Finalize();
    Sys::Shader::Finalize();
    Sys::File::Finalize();
}

void CourseFixture::Open(Mode::MapIndex map, bool night) {
    // Map and night are set before anything is created, as the managers below start from them.
    Mode::GameInfo::GetInstance().SetAreaCode(map);
    Mode::GameInfo::GetInstance().SetNight(night);
    Sys::Shader::Load(night ? Sys::Shader::kGroupNight : Sys::Shader::kGroupDay);
    while (Sys::Shader::IsLoading()) {
    }
    SceneManager::Initialize();
    SceneManager::SetCameraMode(SceneManager::kFixedCamera);
    CourseManager::Initialize();
    PostEffect::Initialize();
    while (CourseManager::IsSetupLoading()) {
    }
    m_bOpen = true;
}

void CourseFixture::Close() {
    CourseManager::Finalize();
    SceneManager::Finalize();
    PostEffect::Finalize();
    m_bOpen = false;
}

void CourseFixture::MoveTo(const qoVector3& eye, const qoVector3& target) {
    // Starts from the present camera so that its lens is kept and only eye and target change.
    SceneView view = SceneManager::GetCamera(kSceneRace);
    view.LookAt(eye, target);
    SceneManager::SetCamera(kSceneRace, view);
    CourseClipManager::SetPosition(eye);
    // Loading advances only through these updates, so they are repeated until it is done. A failed
    // ASSERT leaves just this function; the calling test goes on.
    ASSERT_TRUE(WaitUntil([] {
        LoadRequest::GetInstance()->Update();
        SceneManager::Update();
        CourseManager::Update();
        return LoadManager::GetInstance()->IsLoaded();
    }));
}

void CourseFixture::DrawFrame(const std::function<void()>& before) {
    Sys::Render& render = *Sys::Render::GetInstance();
    render.BeginFrame();
    SceneManager::Update();
    CourseManager::Update();
    SceneManager::SetupRaceScenes();
    // Runs after the updates and before the course is drawn, so what it requests or pushes belongs
    // to this same frame.
    before();
    CourseManager::Draw();
    PostEffect::Draw();
    const SceneCamera& output = SceneManager::GetCamera(createPostEffectCE().GetOutputScene());
    Sys::Util::SysTextureDrawScreen(output.texture, kSceneScreen, true, false);
    render.end(true);
}

Picture CourseFixture::Look(const std::function<void()>& before) {
    DrawFrame(before);
    // Reads the post effects' output scene, not the screen it was copied to.
    qoRenderTextureBegin(SceneManager::GetCamera(createPostEffectCE().GetOutputScene()).texture);
    return FinishAndRead();
}

void CourseFixture::Replace(const std::string& path, const std::string& content) {
    // Writing through the link would overwrite the starter file itself, so the link goes first.
    // Removing a path that does not exist is no error, so a new file can be added the same way.
    fs::remove(path);
    WriteFile(path, content);
}

}  // namespace test
