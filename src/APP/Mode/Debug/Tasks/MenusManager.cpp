/*
 * Keeps a stack of menus and updates only the top one. A menu that is still closing or opening is
 * held in its own slot, and Update runs no menu until both slots are clear, the closing one first.
 * When the stack is empty, the manager gives up its place as the live one and deactivates itself.
 */
#include "APP/Mode/Debug/Tasks/MenusManager.h"

#include <cstdio>

namespace Mode {
namespace {

std::weak_ptr<MenusManager>& Live() {
    static std::weak_ptr<MenusManager> live;
    return live;
}

}  // namespace

MenusManager::MenusManager(bool flag) {
    std::printf("constract MenusManager( bool = %d)\n", flag ? 1 : 0);
}

MenusManager::~MenusManager() {
    std::puts("destract MenusManager");
}

std::shared_ptr<MenusManager> MenusManager::GetInstance() {
    std::shared_ptr<MenusManager> manager = Live().lock();
    if (!manager) {
        manager = std::make_shared<MenusManager>(false);
        TaskManager::ManagerControl::GetInstance()->Register(kPriority, manager);
        Live() = manager;
    }
    return manager;
}

bool MenusManager::IsEmpty() {
    // Looks at the live pointer directly, because GetInstance would create and register a manager
    // just to answer.
    const std::shared_ptr<MenusManager> manager = Live().lock();
    return !manager || manager->m_stack.empty();
}

void MenusManager::Push(std::shared_ptr<MenusInterface> menu) {
    m_stack.push_back(menu);
    // CreateStanderdMenu pushes a menu before it runs Init, so a menu that needs Init waits in
    // this slot until a later Update finds it ready.
    if (!menu->IsInitDone()) {
        m_opening = std::move(menu);
    }
}

void MenusManager::Pop() {
    if (m_stack.empty()) {
        return;
    }
    // This copy keeps the menu alive past pop_back; m_closing takes over if its end needs more
    // frames.
    const std::shared_ptr<MenusInterface> top = m_stack.back();
    top->Term();
    if (!top->IsTermDone()) {
        m_closing = top;
    }
    m_stack.pop_back();
}

void MenusManager::Change(std::shared_ptr<MenusInterface> menu) {
    if (!m_stack.empty()) {
        Pop();
    }
    Push(std::move(menu));
}

// False means call again. A menu leaves the stack right after its Term, so a repeated call waits
// for it in m_closing and does not end it twice.
bool MenusManager::Terminate() {
    if (m_opening) {
        if (!m_opening->IsInitDone()) {
            return false;
        }
        m_opening.reset();
    }
    if (m_closing) {
        if (!m_closing->IsTermDone()) {
            return false;
        }
        m_closing.reset();
    }
    while (!m_stack.empty()) {
        const std::shared_ptr<MenusInterface> top = m_stack.back();
        top->Term();
        m_stack.pop_back();
        if (!top->IsTermDone()) {
            m_closing = top;
            return false;
        }
    }
    std::puts("MenusManager::Terminate()");
    return true;
}

void MenusManager::Update() {
    if (m_closing) {
        if (!m_closing->IsTermDone()) {
            // m_current is left as it was, so Draw goes on showing the last menu during the wait.
            return;
        }
        m_closing.reset();
    }
    if (m_opening) {
        if (!m_opening->IsInitDone()) {
            return;
        }
        m_opening.reset();
    }
    if (m_stack.empty()) {
        m_current.reset();
    } else {
        m_current = m_stack.back();
        // Held here too: the step may pop the menu that runs it.
        const std::shared_ptr<MenusInterface> current = m_current;
        current->Update();
        if (!m_stack.empty()) {
            return;
        }
    }
    // Reached in the same frame in which the last menu pops itself. With the pointer cleared, the
    // next GetInstance makes a new manager.
    Live().reset();
    Inactivate();
}

void MenusManager::Draw() {
    if (m_current) {
        m_current->Draw();
    }
}

}  // namespace Mode
