// The engine, the file service and the loader's worker, over a data tree of links to the built one.
#pragma once

#include "APP/Game/Car/Loading/CarModelManager.h"
#include "APP/System/Message/MessageDBManager.h"
#include "engine/Display/GLContext.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {

// Fixture for tests that load car data. SetUp builds a data folder of links and starts the
// services, the tests queue or load cars through m_cars, and Finish pumps update until the queued
// work is done. TearDown stops things in the reverse order.
class CarDataTest : public GraphicsTest {
protected:
    static constexpr int kCommonBank = 201;
    static constexpr int kWheelBank = 202;
    static constexpr int kPlateBank = 203;
    static constexpr int kCarBank = 204;
    static constexpr int kTireBase = 0x30000000;
    static constexpr int kWheelBase = 0x30000092;
    // A car takes 781 model indices and 2436 texture indices, so car 5 has its models from
    // kModelBase + 3905 and its textures from kTextureBase + 12180.
    static constexpr int kModelBase = 0x30100000;
    static constexpr int kTextureBase = 0x304D0E90;

    void SetUp() override {
        namespace fs = std::filesystem;
        GraphicsTest::SetUp();
        fs::create_directories("data/Car");
        for (const char* folder : {"data/Shader", "data/MsgDB"}) {
            fs::create_directory_symlink(BuildPath("tree") / folder, folder);
        }
        // The entries of the car folder are linked one by one, unlike the two folders above, so a
        // test can take out or swap a single one without touching the built tree.
        for (const fs::directory_entry& entry : fs::directory_iterator(BuildPath("tree/data/Car"))) {
            fs::create_symlink(entry, "data/Car" / entry.path().filename());
        }
        Sys::File::Initialize();
        // The worker's graphics functions are handed over before Initialize. The context's deleter
        // is qoGLContextDestroy, so it goes with its last shared pointer.
        LoadRequest::SetGraphics(
            {.createContext = [] { return std::shared_ptr<void>(qoGLContextCreateShared(), qoGLContextDestroy); },
             .wait = qoGLWait});
        LoadRequest::Initialize();
    }

    void TearDown() override {
        // The cars let go of their data while the loader and the file service still run. Some
        // tests have called term themselves by now, so a second call must do no harm.
        m_cars.term();
        LoadRequest::Finalize();
        Sys::MessageDBManager::Finalize();
        Sys::File::Finalize();
        GraphicsTest::TearDown();
    }

    static void LoadMessages() {
        Sys::MessageDBManager& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(Sys::MessageDBManager::kResidentTablePath, nullptr);
        ASSERT_TRUE(WaitUntil([&] {
            Sys::Utility::UpdateManager::Update();
            messages.Update();
            return messages.IsReady();
        }));
    }

    /// Takes a link out of the tree, or puts a file of the test's own in its place.
    static void Remove(const std::string& path) { ASSERT_TRUE(std::filesystem::remove(path)); }
    static void Replace(const std::string& path, common::ByteSpan bytes) {
        // Removing the link first matters: writing through it would overwrite the file in the
        // built tree.
        Remove(path);
        WriteFile(path, bytes);
    }

    static bool HasTexture(int index) { return qoTextureGetSize(index, nullptr, nullptr) != 0; }

    static bool HasModel(int index) {
        QO::Model::MaterialList* list = nullptr;
        // A material list is handed out only on success and has to be released again, or a mere
        // question would leak it.
        const bool exists = qoModelGetMaterialList(index, &list) != 0;
        if (exists) {
            qoModelReleaseMaterialList(list);
        }
        return exists;
    }

    static VinylRequest RequestFor(int carId, const VinylLayer& layer = {}) {
        return {carId, kTextureBase + 2436 * carId, {layer}};
    }

    /// At once, with all its parts.
    void LoadCar(int carId, int bank = kCarBank, const VinylLayer& layer = {}) {
        m_cars.readTexCar(RequestFor(carId, layer), carId, bank, true);
        m_cars.readModel(carId, kModelBase + 781 * carId, nullptr);
    }

    void Finish() {
        // The main thread has to keep calling update for queued work to complete; its return value
        // says whether everything is in.
        ASSERT_TRUE(WaitUntil([&] { return m_cars.update(); }));
    }

    // Declared before m_cars, so the folder is destroyed after the manager that reads from it.
    ScratchDirectory m_directory;
    CarModelManager m_cars;
};

}  // namespace test
