// The movies of which screens are made: each carries its own loader, and comes in and goes out on request.
//
//     FlashCommonInOut title{"MENU/B041_TITLE00"};
//     title.Create();                                  // then Update() each frame, until IsCreated()
//     title.SetUpdateEnable(true);
//     title.SetDrawEnable(true);
//     title.In();                                      // ...IsInEnd()...Out()...IsOutEnd()...
//     title.Remove();                                  // one more Update() does it
//
// Each frame also DrawUpdateText(), and Draw() from a layer of the LayoutLayerMgr. Main thread only.
#pragma once

#include <string_view>

#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/LayoutData.h"
#include "APP/Layout/Base/LayoutFlash.h"

class MenuLayoutStartSelFlashBase : public LayoutFlash {
public:
    MenuLayoutStartSelFlashBase() = default;
    explicit MenuLayoutStartSelFlashBase(std::string_view name) { SetNames(name); }

    /// Starts loading, with update and draw switched off.
    virtual void Create();
    /// Takes the loading a step further, without playing a frame.
    virtual bool IsLoading() { return m_data.IsLoading(); }
    virtual bool IsCreated() const { return m_data.IsSetupDone(); }
    virtual void Remove() { m_data.Release(); }
    virtual bool IsRemoving() const { return m_data.IsReleasing(); }

    // Requests, which the next Update writes into the movie. One that is made before it has content is lost.
    virtual void In();
    virtual void Out();
    virtual void ResetInOut();
    /// Which out animation Out asks for.
    void SetOutValue(int value) { m_niOutValue = value; }

    // While a request waits to be written, its animation neither plays nor has ended.
    virtual bool IsInOutPlaying() const;
    virtual bool IsInEnd() const;
    virtual bool IsOutEnd() const;

    void Update() override;
    void Draw() override { m_data.Draw(); }
    virtual void DrawUpdateText() { m_data.DrawUpdateText(); }

    LayoutData& GetLoader() { return m_data; }

protected:
    void ClearRequests() { m_requests = {}; }

private:
    struct Requests {
        bool in = false;
        bool out = false;
        bool reset = false;
    };

    void Request(bool& request, int value);

    LayoutData m_data;
    Requests m_requests;
    int m_niOutValue = layout::kSceneOut;
};

inline constexpr const char* kDummyLayoutName = "COM/CMN_DUMMY00";

class FlashCommonInOut : public MenuLayoutStartSelFlashBase {
public:
    explicit FlashCommonInOut(std::string_view name = kDummyLayoutName) : MenuLayoutStartSelFlashBase(name) {}
};

/// May be asked in while it is still loading.
class FlashCommonCmnLayout : public MenuLayoutStartSelFlashBase {
public:
    explicit FlashCommonCmnLayout(std::string_view name = kDummyLayoutName) : MenuLayoutStartSelFlashBase(name) {}

    void Create() override;
    /// On a movie that is in already, the request waits until it has been asked out, and then brings it back.
    void In() override;
    bool IsInEnd() const override { return !m_flag_in && MenuLayoutStartSelFlashBase::IsInEnd(); }
    void Update() override;

    /// Drops all requests, resets the movie and updates it once.
    void ResetInOutNow();

private:
    bool m_flag_in = false;
};

/// A choice of two.
class FlashCommonYesNo : public MenuLayoutStartSelFlashBase {
public:
    explicit FlashCommonYesNo(std::string_view name = "MENU_D/B021/B021_01_SEL00")
        : MenuLayoutStartSelFlashBase(name) {}

    /// Requests too. With both in one frame, choice 1 wins.
    void SetSelect0();
    void SetSelect1();
    /// -1 without content.
    int GetSelect() const;

    void Update() override;

private:
    bool m_bSelect0 = false;
    bool m_bSelect1 = false;
};

/// Disappears on its last frame.
class FlashCommonOneOff : public MenuLayoutStartSelFlashBase {
public:
    explicit FlashCommonOneOff(std::string_view name = kDummyLayoutName) : MenuLayoutStartSelFlashBase(name) {}

    void Create() override;
};
