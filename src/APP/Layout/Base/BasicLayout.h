// Screen movies behind interfaces, so that a screen can treat a list, a selector and a notice alike. Unlike those of
// ScreenMovies.h they write into their movie at once, and their type names it. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/LayoutData.h"

namespace layout {

enum convedName { kCourseSelList = 1, kCourseSelMap = 2, kCourseSelInsertCoin = 7 };

constexpr const char* getFileName(convedName name) {
    switch (name) {
    case kCourseSelList:
        return "MENU_D/B081/B081_1_COURSE_SEL_4D_1";
    case kCourseSelMap:
        return "MENU_D/B081/B081_1_COURSE_SEL_MAP01B";
    case kCourseSelInsertCoin:
        return "MENU_D/B081/B081_1_COURSE_SEL_INSERTCOIN00";
    }
    return "";
}

class IBasicLayout {
public:
    virtual ~IBasicLayout() = default;

    /// The movie plays as soon as it is loaded, but is not drawn until setDrawEnable.
    virtual void create() = 0;
    virtual void draw() = 0;
    virtual void drawText() = 0;
    virtual void update() = 0;
    virtual void remove() = 0;
    virtual bool isLoading() = 0;
    virtual void setKeepDrawing(bool keep) = 0;  ///< On the movie's last frame.
    virtual void setDrawEnable(bool enable) = 0;
    virtual ostrel::Value call(const char* function) = 0;
    virtual ostrel::Value call(const char* function, const ostrel::Value& argument) = 0;
};

class IBasicPlayingLayout {
public:
    virtual ~IBasicPlayingLayout() = default;

    virtual bool isZero(const char* variable) const = 0;
    virtual bool isPlaying() const = 0;
};

class IBasicInOutLayout : public virtual IBasicPlayingLayout {
public:
    virtual void in() = 0;
    virtual void out() = 0;  ///< Only of a movie that is in.
};

class IBasicSelLayout : public virtual IBasicPlayingLayout {
public:
    virtual void setSelect(std::uint16_t choice) = 0;
    virtual std::uint16_t getSelect() = 0;
    virtual void selectNext() = 0;
    virtual void selectPrevious() = 0;
};

template <convedName N>
class CBasicLayout : public IBasicLayout {
public:
    CBasicLayout() { m_flash.SetNames(getFileName(N)); }

    void create() override {
        m_flash.DestroyContent();
        m_data.SetBank(kLayoutTextureBank);
        m_data.CreateFromFlash(&m_flash);
        m_flash.SetUpdateEnable(true);
        m_data.Update();
    }

    void remove() override {
        m_data.Release();
        m_data.Update();
    }

    void draw() override { m_data.Draw(); }
    void drawText() override { m_data.DrawUpdateText(); }
    void update() override { m_data.Update(); }
    bool isLoading() override { return m_data.IsLoading(); }
    void setKeepDrawing(bool keep) override { m_data.SetKeepDrawing(keep); }
    void setDrawEnable(bool enable) override { m_flash.SetDrawEnable(enable); }
    ostrel::Value call(const char* function) override { return m_flash.Call(function); }
    ostrel::Value call(const char* function, const ostrel::Value& argument) override {
        return m_flash.Call(function, argument);
    }

    LayoutFlash& getFlash() { return m_flash; }
    const LayoutFlash& getFlash() const { return m_flash; }

private:
    LayoutFlash m_flash;
    LayoutData m_data;
};

template <convedName N>
class CBasicInOutLayout : public CBasicLayout<N>, public IBasicInOutLayout {
public:
    using CBasicLayout<N>::getFlash;

    void in() override { getFlash().SetVariable(kSceneInOut, kSceneIn); }

    void out() override {
        if (getFlash().GetInt(kSceneInOut) == kSceneIn) {
            getFlash().SetVariable(kSceneInOut, kSceneOut);
        }
    }

    bool isZero(const char* variable) const override { return getFlash().GetInt(variable) == 0; }

    bool isPlaying() const override {
        const int state = getFlash().GetInt(kSceneInOut);
        return (state == kSceneIn && isZero(kSceneFlagIn)) || (state == kSceneOut && isZero(kSceneFlagOut));
    }
};

/// A cursor over M choices, which stops at both ends.
template <convedName N, std::uint16_t M>
class CBasicSelLayout : public CBasicInOutLayout<N>, public IBasicSelLayout {
public:
    using CBasicLayout<N>::getFlash;

    void setSelect(std::uint16_t choice) override { getFlash().SetVariable(kSelection, int{choice}); }
    std::uint16_t getSelect() override { return static_cast<std::uint16_t>(getFlash().GetInt(kSelection)); }

    void selectNext() override {
        if (const std::uint16_t choice = getSelect(); choice != M - 1) {
            setSelect(choice + 1);
        }
    }

    void selectPrevious() override {
        if (const std::uint16_t choice = getSelect(); choice != 0) {
            setSelect(choice - 1);
        }
    }
};

/// A scrolling list, whose movie keeps the cursor itself.
template <convedName N>
class CBasicScrollLayout : public CBasicSelLayout<N, 2> {
public:
    /// The movie holds the three flags at 1 while it rests.
    bool isPlaying() const override {
        return CBasicInOutLayout<N>::isPlaying() || this->isZero("sel_flg_select00") ||
               this->isZero("sel_flg_scroll00_l") || this->isZero("sel_flg_scroll00_r");
    }

    void setSelect(std::uint16_t choice) override { this->call("setDefCurPos", int{choice}); }
    std::uint16_t getSelect() override { return static_cast<std::uint16_t>(this->call("getCurPos").as_int()); }
    void selectNext() override { this->getFlash().SetVariable(kStep, 1); }
    void selectPrevious() override { this->getFlash().SetVariable(kStep, -1); }

private:
    static constexpr const char* kStep = "sel_select00_next";
};

/// The insert-coin notice of the course selection.
class CNoticePutCoinExcCourseSel : public CBasicInOutLayout<kCourseSelInsertCoin> {};

}  // namespace layout
