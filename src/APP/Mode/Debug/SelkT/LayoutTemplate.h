// Turns a race HUD layout into an object that a tool creates, steps, draws and removes without knowing its class.
// Main thread only.
#pragma once

#include <string_view>

namespace Mode {

class ILayoutTemplate {
public:
    virtual ~ILayoutTemplate() = default;
    virtual void Create() = 0;
    virtual void Remove() = 0;
    virtual bool IsLoading() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void OnContentsLoaded() = 0;
};

/// T has a FlashCommonInOut behind GetFlash(), with UpdateFlash, IsLoading, Remove and Draw.
template <class T>
class LayoutTemplate final : public ILayoutTemplate {
public:
    explicit LayoutTemplate(std::string_view movie) : m_movie(movie) {}

    void Create() override {
        m_layout.GetFlash().SetNames(m_movie);
        m_layout.GetFlash().Create();
        m_layout.GetFlash().SetUpdateEnable(true);
        m_layout.GetFlash().SetDrawEnable(true);
        m_layout.UpdateFlash();
    }
    void Remove() override {
        m_layout.Remove();
        m_layout.UpdateFlash();
    }
    bool IsLoading() override {
        m_layout.UpdateFlash();
        return m_layout.IsLoading();
    }
    void Update() override { m_layout.UpdateFlash(); }
    void Draw() override { m_layout.Draw(); }
    void OnContentsLoaded() override {}

    T& GetLayout() { return m_layout; }

private:
    T m_layout;
    std::string_view m_movie;
};

}  // namespace Mode
