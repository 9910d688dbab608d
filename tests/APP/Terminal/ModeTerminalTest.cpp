/*
 * Drives the terminal mode through real rendered frames, from its loading to its end. One test has
 * the shared car view draw a car into a layout's picture, the other presses OK on the offline
 * notice and follows the mode to its successor. Both poll with one frame per try, because loading
 * and page changes advance only as frames run. The mode must report ready before its shared
 * objects or pages are used, and what it leaves in the shared state is checked after its end.
 */
#include <gtest/gtest.h>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Terminal/MenuTTerminal.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Render.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/TexBanks.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Framework/TranMainImpl.h"
#include "APP/Terminal/Framework/Widgets.h"
#include "engine/Texture/Texture.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace {

namespace Menu = Game::MenuManager;
using tlayout::CLocalShared;

constexpr const char* kCarImage = "c051_06_car_dummy00.tga";  ///< The car menu's picture of its car.

/// Mode 10 as the framework drives it, on the menu scene and the game's own movies.
class ModeTerminalTest : public test::CourseFixture {
protected:
    // The data folders are linked before the systems start. The message table loads over several
    // updates, so it is polled until ready; if that fails, the fatal assertion keeps the test body
    // from running, while TearDown still runs.
    void SetUp() override {
        CourseFixture::SetUp();
        for (const char* folder : {"data/Car", "data/Flash", "data/Font", "data/MsgDB"}) {
            LinkData(folder);
        }
        Mode::GameInfo::Initialize();
        Sys::Font::Initialize(Sys::Shader::GetFontPainter());
        Sys::Flash::Initialize();
        auto& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(messages.kResidentTablePath, nullptr);
        ASSERT_TRUE(test::WaitUntil([&] {
            messages.Update();
            return messages.IsReady();
        }));
    }

    // Waits for drawing to finish first, then shuts the systems down in the reverse order of
    // SetUp, with the base fixture last.
    void TearDown() override {
        qoDrawWaitIdle();
        Sys::MessageDBManager::Finalize();
        Sys::Flash::Finalize();
        Sys::Font::Finalize();
        Mode::GameInfo::Finalize();
        CourseFixture::TearDown();
    }

    // Runs one step between the start and the end of a rendered frame. It returns nothing, so
    // callers carry results out through captured variables.
    static void Frame(const std::function<void()>& step) {
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        step();
        render.end(true);
    }
};

TEST_F(ModeTerminalTest, TheCarViewOwnsTheFirstRenderAndPutsATurningCarIntoALayout) {
    Mode::MenuTTerminal mode;
    mode.init();
    ASSERT_TRUE(test::WaitUntil([&] {
        bool ready = false;
        Frame([&] {
            ready = mode.wait();
            Menu::Update();
        });
        return ready;
    }));
    tlayout::CCar2D& view = CLocalShared::Get().m_rCar2D;
    EXPECT_EQ(view.getTexRender(), 0) << "the car view addresses render slot - 10";

    tlayout::CTLayoutSelectEventInOut layout("C051_06_SELECTOR00", "1:0");
    layout.loadStart(tlayout::kFirstPageBank);
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([] { Menu::Update(); });
        return !layout.isLoading();
    }));
    layout.update();
    // The picture's place can be looked up only once the movie is loaded. It must not be negative,
    // since it is cast to an unsigned index into the texture table below.
    const int image = GetMovieImageIndex(layout.getMovie().GetDocument(), kCarImage);
    ASSERT_GE(image, 0);

    k529::protobuf::Car car;
    Mode::ResetCar(car);
    car.set_visual_model(0);
    car.set_car_id(1);
    tlayout::MenuCarEntry entry;
    entry.param.setParamProCar(car, true, true);
    view.mkMenuCars({entry}, 0);
    // Ties the picture name in the movie to the first menu car of the view, the one entry made
    // above.
    view.regist(&layout, {{kCarImage, tlayout::kFirstViewMenuCar}});
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([] { Menu::Update(); });
        return tlayout::isCarDispReady();
    }));
    view.setMotion(1);
    // The view replaces the movie's own picture only while it is serviced, so each frame services
    // it before the menu updates, until the table slot holds the car texture.
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([&] {
            view.service();
            Menu::Update();
        });
        return layout.getMovie().GetTextureTable()[static_cast<std::size_t>(image)] == tlayout::kCarPictureTexture;
    }));
    EXPECT_EQ(Menu::GetTextureRender(0)->GetTexture(), tlayout::kCarPictureTexture);
    Menu::Light light;
    Menu::GetLight(*Menu::GetInstance(), light);
    EXPECT_FLOAT_EQ(light.ambient.x, 0.45f) << "the picture's light";

    // The frames run from 0 to getFrameSize() inclusive: one step past the last goes to 0, and one
    // step back from 0 goes to the last.
    view.setFrame(static_cast<std::int16_t>(view.getFrameSize()));
    view.addFrame(1);
    EXPECT_EQ(view.getFrame(), 0);
    view.addFrame(-1);
    EXPECT_EQ(view.getFrame(), view.getFrameSize());
    // Setting a motion, even the same one again, makes the view count as undrawn until a serviced
    // frame has passed.
    view.setMotion(1);
    EXPECT_FALSE(view.isDrawn());
    Frame([&] {
        view.service();
        Menu::Update();
    });
    EXPECT_TRUE(view.isDrawn());

    // The view was given the layout's address, so the layout is unregistered before it is
    // released.
    view.unregist(&layout);
    EXPECT_TRUE(view.isRegistEmpty());
    layout.release();
    mode.term();
    EXPECT_EQ(view.getTexRender(), -1);
}

TEST_F(ModeTerminalTest, AnOfflineTerminalTellsItCannotBeUsedAndItsOkEndsTheUiInTheTerminalAttract) {
    Mode::MenuTTerminal mode;
    mode.init();
    ASSERT_TRUE(test::WaitUntil([&] {
        bool ready = false;
        Frame([&] {
            ready = mode.wait();
            Menu::Update();
        });
        return ready;
    }));
    EXPECT_EQ(CLocalShared::Get().m_pageTexts.count("text_back"), 1u);
    EXPECT_TRUE(Sys::Flash::IsTextKey("text_back"));
    tlayout::CTranMain::CTranMainImpl& impl = mode.getMain().getImpl();
    tlayout::IPage* notice = impl.findModule(tlayout::kStateC051)->findPage(12);
    ASSERT_NE(notice, nullptr);
    Mode::ModeId next = Mode::kModeNone;
    // Makes the press happen once; the later frames only wait for the mode to end.
    bool pressed = false;
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([&] {
            auto* page = dynamic_cast<tlayout::CPageBase*>(impl.getPage());
            // The comparison with the notice comes before any use of the cast page, so other
            // pages, or none, are passed over. The page must also accept events.
            if (!pressed && impl.getPage() == notice && page->isMCEventEnable()) {
                // The player presses the notice's OK.
                page->getEventLayouts().front()->callFunc("selectBtn", ostrel::Value(ostrel::si32{1}));
                // Any answer but 2 leaves the flag false, so the press is tried again in the next
                // frame.
                pressed = page->onPress() == 2;
            }
            next = mode.ctrl();
            // Once ctrl names a next mode, the old one is not drawn again.
            if (next == Mode::kModeNone) {
                mode.draw();
            }
        });
        return next != Mode::kModeNone;
    }));
    EXPECT_TRUE(pressed) << "the notice comes first while the terminal is offline";
    EXPECT_EQ(next, Mode::kModeTerminalAttract);
    mode.term();
    // Banks 96 to 99 are the drive menus' outside mode 10.
    for (int bank = tlayout::kCommonLayoutBank; bank <= tlayout::kLastPageBank; ++bank) {
        EXPECT_EQ(qoTextureGetCount(bank), 0) << bank;
    }
    // The shared object outlives the mode, so values and pending texture releases left in it would
    // reach the next visit.
    EXPECT_TRUE(CLocalShared::Get().m_valueStore.empty());
    EXPECT_FALSE(CLocalShared::Get().m_texRelease.hasEntries());
    // The key may stay known after the mode, but then it must resolve to its own name and no
    // longer to a page text.
    EXPECT_FALSE(Sys::Flash::IsTextKey("text_back") &&
                 Sys::Flash::ResolveText("text_back") != std::string("text_back"));
}

}  // namespace
