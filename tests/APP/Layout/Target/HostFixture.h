// The target menu's host with screens that end by themselves, the resident parts and the refusal notice.
#pragma once

#include <array>
#include <memory>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuResidentParts.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/MenuLayoutTarget2.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"

namespace test {

/// A screen that ends by itself a few frames after it was set running, with the result it was given.
class ScriptedScreen final : public TargetMenuScreen {
public:
    ScriptedScreen(int endId, int backId) : m_endId(endId), m_backId(backId) {}

    void Create(const MenuCommonParts* parts) override {
        m_pCover = parts->cover;
        ++created;
        m_frames = -1;
        m_bEnd = false;
    }
    /// Brings the cover in, and takes it out as it ends, as the screens do.
    void Start() override {
        m_frames = 0;
        m_pCover->In();
    }
    void Update() override {
        if (m_frames >= 0 && ++m_frames == kFrames) {
            m_pCover->Out();
        }
        if (m_frames >= kFrames && m_pCover->IsOutEnd()) {
            m_bEnd = true;
        }
    }
    bool IsLoading() override { return false; }
    bool IsBusy() const override { return false; }
    bool IsEnd() const override { return m_bEnd; }
    int GetEndId() const override { return m_endId; }
    int GetBackEndId() const override { return m_backId; }
    void Remove() override { ++removed; }
    void Draw() override {}
    void DrawUpdateText() override {}

    int created = 0;
    int removed = 0;

private:
    static constexpr int kFrames = 5;
    int m_endId;
    int m_backId;
    int m_frames = -1;
    bool m_bEnd = false;
    MenuLayoutCover* m_pCover = nullptr;
};

class HostFixture : public MenuFixture {
protected:
    HostFixture() {
        parts.Create();
        EXPECT_TRUE(Load([&] { parts.Update(); }, [&] { return !parts.IsLoading(); }));
        // The sub-mode owns the notice, and keeps it updated.
        message.Create();
        message.SetUpdateEnable(true);
        TargetDataAccessor::MenuDataReset();
    }

    ~HostFixture() override {
        host.reset();
        LayoutLayerMgr::GetInstance().Clear();
        parts.Remove();
        TargetDataAccessor::Destroy();
        Mode::NetService::Finalize();
    }

    /// A host whose screens end as given: a back value of 4 or 2 as the menu expects, and a result.
    void Make(int endId) {
        MenuLayoutTarget2::Screens screens;
        for (int item = 0; item < MenuLayoutTarget2::kItemCount; ++item) {
            const int back = item < MenuLayoutTarget2::kSearch ? 4 : 2;
            auto screen = std::make_unique<ScriptedScreen>(endId < 0 ? back : endId, back);
            scripted[item] = screen.get();
            screens[item] = std::move(screen);
        }
        host = std::make_unique<MenuLayoutTarget2>(std::move(screens));
        host->Create(&parts.GetParts(), &message);
        ASSERT_TRUE(Load([&] { Frame(); }, [&] { return !host->IsLoading(); }));
        TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
        TargetMenuState::GetTimer().Update();
        host->Start();
        ASSERT_TRUE(Load([&] { Frame(); }, [&] { return host->GetMovie().IsInEnd(); }));
    }

    void Frame() {
        Mode::NetService::GetInstance()->Update();
        parts.Update();
        message.Update();
        host->Update();
    }

    MenuResidentParts parts;
    FlashCommonInOut message{"COM/CMN_MSG_GVB00"};
    std::unique_ptr<MenuLayoutTarget2> host;
    std::array<ScriptedScreen*, MenuLayoutTarget2::kItemCount> scripted{};
};

}  // namespace test
