// How a page of the developers' menu kit is made: its items are a static table of texts and member functions, which
// a MenuTable binds to the page. Main thread only.
//
//     class MyPage final : public MenuPage<MyPage> {
//     public:
//         static std::shared_ptr<MyPage> CreateInstance();   // CreatePage("MyPage", kItems, title).first
//     private:
//         void Exit(std::uint32_t bits);                     // an item's action: the bits of the press
//         static const MenuItem<MyPage> kItems[];            // {"EXIT", &MyPage::Exit}, {"--------", nullptr}
//     };
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "APP/Mode/Debug/Tasks/StanderdMenuCtrl.h"
#include "APP/System/Log/Log.h"

namespace Mode {

template <class T>
struct MenuItem {
    const char* text;
    void (T::*action)(std::uint32_t bits);  ///< Null on a row that only separates.
};

/// The separator row's text.
inline constexpr const char* kMenuSeparator = "--------";

template <class T>
class MenuTable final : public MenuTableInterface {
public:
    MenuTable(std::span<const MenuItem<T>> items, std::shared_ptr<T> page)
        : m_items(items), m_spPage(std::move(page)) {}

    unsigned GetCount() const override { return static_cast<unsigned>(m_items.size()); }
    const char* GetName(unsigned index) const override {
        return m_spPage && index < m_items.size() ? m_items[index].text : nullptr;
    }
    void DecideItem(unsigned index, std::uint32_t bits) override {
        if (m_spPage && index < m_items.size() && m_items[index].action != nullptr) {
            ((*m_spPage).*m_items[index].action)(bits);
        }
    }
    bool CancelItem(unsigned /*index*/, std::uint32_t bits) override { return m_spPage && m_spPage->OnCancel(bits); }
    void Init() override {
        if (m_spPage) {
            m_spPage->Init();
        }
    }
    bool IsInitDone() override { return !m_spPage || m_spPage->IsInitDone(); }
    void Term() override {
        if (m_spPage) {
            m_spPage->Term();
        }
    }
    bool IsTermDone() override { return !m_spPage || m_spPage->IsTermDone(); }
    void Update() override {
        if (m_spPage) {
            m_spPage->Update();
        }
    }
    bool Draw() override { return m_spPage && m_spPage->Draw(); }

private:
    std::span<const MenuItem<T>> m_items;
    std::shared_ptr<T> m_spPage;
};

/// Builds the page, its table and its menu, pushes the menu and runs its Init. The page lives as long as its menu.
template <class T>
std::pair<std::shared_ptr<T>, spStanderdMenuCtrl> CreateStanderdMenu(std::span<const MenuItem<T>> items) {
    auto page = std::make_shared<T>();
    spStanderdMenuCtrl menu = StanderdMenuCtrl::Create(std::make_shared<MenuTable<T>>(items, page));
    MenusManager::GetInstance()->Push(menu);
    menu->Init();
    return {std::move(page), std::move(menu)};
}

/// The usual page of the kit: it keeps a weak hold of its own menu, whose rows it draws beneath what it shows.
template <class T>
class MenuPage : public StanderdMenuInterface {
public:
    /// Where a page's menu stands, in text cells.
    static constexpr int kMenuX = 3;
    static constexpr int kMenuY = 2;

protected:
    /// Logs "NAME::CreateInstance()", then makes the page and its menu, titled and in its place.
    static std::pair<std::shared_ptr<T>, spStanderdMenuCtrl> CreatePage(const char* name,
                                                                        std::span<const MenuItem<T>> items,
                                                                        const std::string& title) {
        Sys::Printf(Sys::kLogInfo, "%s::CreateInstance()\n", name);
        auto [page, menu] = CreateStanderdMenu<T>(items);
        menu->SetTitle(title);
        menu->SetPosition(kMenuX, kMenuY);
        page->m_menu = menu;
        return {std::move(page), std::move(menu)};
    }

    /// Draws the menu's rows; false once the menu has gone.
    bool DrawMenu() const {
        const std::shared_ptr<StanderdMenuCtrl> menu = m_menu.lock();
        if (menu) {
            menu->DrawItems();
        }
        return menu != nullptr;
    }

    std::weak_ptr<StanderdMenuCtrl> m_menu;
};

/// A page's state: a member function that answers true when the state it has set should run in the same frame.
template <class T>
class PageState {
public:
    using Step = bool (T::*)();

    explicit PageState(Step entry) : m_step(entry) {}

    void Set(Step step) { m_step = step; }
    Step Get() const { return m_step; }

    /// Runs the state, and the ones it hands over to while they answer true.
    void Run(T& page) {
        while (m_step != nullptr) {
            const Step before = m_step;
            if (!(page.*before)() || m_step == before) {
                return;
            }
        }
    }

private:
    Step m_step;
};

/// Pops the top menu: the EXIT of a page.
inline void PopTopMenu() {
    MenusManager::GetInstance()->Pop();
}

}  // namespace Mode
