// The target console's distance display, which is either the rank and distance or, in the ghost competition, the
// advantage display: a small strategy over either element. Main thread only.
#pragma once

#include <memory>

#include "APP/Game/Console/RaceScreen.h"
#include "APP/Layout/Hud/RaceLayoutRestDistance.h"
#include "APP/System/Log/Log.h"

class RaceLayoutTemplateInterface {
public:
    virtual ~RaceLayoutTemplateInterface() = default;

    virtual void Create() = 0;
    virtual void Term() = 0;
    virtual void UpdateState() = 0;
    virtual void Draw() = 0;
    virtual int IsLoading() = 0;
    virtual int IsReady() { return 1; }
    virtual int GetCount() { return 0; }
    /// The value that the target result shows; 0 when `flag` is set.
    virtual float GetResultValue(int flag) = 0;
};

/// Over the rank and distance, an element of this library.
template <class Element>
class RaceLayoutStrategyTemplate final : public RaceLayoutTemplateInterface {
public:
    void Create() override {
        m_element.Create();
        m_element.UpdateFlash();
    }
    void Term() override {
        m_element.Remove();
        m_element.UpdateFlash();
    }
    void UpdateState() override { m_element.Update(); }
    void Draw() override { m_element.Draw(); }
    int IsLoading() override {
        m_element.UpdateFlash();
        return m_element.IsLoading() ? 1 : 0;
    }
    float GetResultValue(int /*flag*/) override { return 0.0f; }

    Element& GetElement() { return m_element; }

private:
    Element m_element;
};

/// Over a race screen, such as the advantage display.
class RaceScreenStrategy final : public RaceLayoutTemplateInterface {
public:
    explicit RaceScreenStrategy(RaceScreenKind kind) : m_pScreen(MakeRaceScreen(kind)) {}

    void Create() override { RaceScreens::CreateAndStep(*m_pScreen); }
    void Term() override {
        m_pScreen->Remove();
        m_pScreen->UpdateFlash();
    }
    void UpdateState() override { m_pScreen->Update(0, 0); }
    void Draw() override { m_pScreen->Draw(); }
    int IsLoading() override {
        m_pScreen->UpdateFlash();
        return m_pScreen->IsLoading() ? 1 : 0;
    }
    float GetResultValue(int flag) override {
        if (flag != 0) {
            return 0.0f;
        }
        const float value = m_pScreen->GetValue(0);
        Sys::Printf(Sys::kLogInfo, "retValue:%f\n", static_cast<double>(value));
        return value;
    }

private:
    std::unique_ptr<RaceScreen> m_pScreen;
};
