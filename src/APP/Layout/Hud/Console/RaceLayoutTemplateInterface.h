// The target console's distance display, which is either the rank and distance or, in the ghost competition, the
// advantage display: a small strategy over either element. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Hud/RaceLayoutRestDistance.h"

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

/// Over one element: the rank and distance, or the competition's advantage display.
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
    float GetResultValue(int flag) override {
        if constexpr (requires { m_element.GetResultAdvantage(flag); }) {
            return m_element.GetResultAdvantage(flag);
        } else {
            return 0.0f;
        }
    }

    Element& GetElement() { return m_element; }

private:
    Element m_element;
};
