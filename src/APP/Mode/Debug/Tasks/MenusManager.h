// The menu layer of the developers' menu kit: a stack of menus of which the top one is stepped and drawn. A pushed
// menu runs once it is ready, and a popped one is released once it has finished. Main thread only.
#pragma once

#include <list>
#include <memory>

#include "APP/Mode/Debug/Tasks/TaskManager.h"

namespace Mode {

/// A menu on the stack.
class MenusInterface {
public:
    virtual ~MenusInterface() = default;
    virtual void Init() {}  ///< Once, after the push.
    virtual bool IsInitDone() { return true; }
    virtual void Update() {}  ///< Once a frame while it is the current menu.
    virtual void Draw() {}
    virtual void Term() {}  ///< Once, when it is popped.
    virtual bool IsTermDone() { return true; }
};

/// Runs after the input (priority 2). It inactivates itself once its stack is empty; a later push makes a new one.
class MenusManager final : public TaskManager::ManagerInterface {
public:
    static constexpr int kPriority = 2;

    /// The flag is only printed.
    explicit MenusManager(bool flag);
    ~MenusManager() override;
    MenusManager(const MenusManager&) = delete;
    MenusManager& operator=(const MenusManager&) = delete;

    /// The live manager, or a new one in the registry.
    static std::shared_ptr<MenusManager> GetInstance();
    /// True when there is no live manager or its stack is empty.
    static bool IsEmpty();

    /// The new top; its creator calls its Init after the push.
    void Push(std::shared_ptr<MenusInterface> menu);
    /// Terms the top and takes it off; nothing on an empty stack.
    void Pop();
    void Change(std::shared_ptr<MenusInterface> menu);

    bool Terminate() override;
    void Update() override;
    void Draw() override;

    const std::shared_ptr<MenusInterface>& GetCurrent() const { return m_current; }

private:
    std::list<std::shared_ptr<MenusInterface>> m_stack;  ///< The last is the top.
    std::shared_ptr<MenusInterface> m_current;           ///< Stepped and drawn in this frame.
    std::shared_ptr<MenusInterface> m_closing;           ///< Popped, not yet finished.
    std::shared_ptr<MenusInterface> m_opening;           ///< Pushed, not yet ready.
};

}  // namespace Mode
