// The task layer of the developers' menu kit: once-a-frame managers in priority order, and the list that finishes
// the managers that have ended. A host mode steps both from its ctrl and draws the managers from its draw.
// Main thread only.
#pragma once

#include <list>
#include <map>
#include <memory>

namespace TaskManager {

/// Something that may take several frames to end.
class TerminateInterface {
public:
    virtual ~TerminateInterface() = default;
    /// True once it has finished ending; asked once a frame until then.
    virtual bool Terminate() { return true; }
};

/// A manager is stepped and drawn while it is active. Once it has inactivated itself, the registry hands it to the
/// terminate list.
class ManagerInterface : public TerminateInterface {
public:
    bool Terminate() override { return true; }
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual bool IsActive() const { return m_bActive; }
    virtual void Inactivate() { m_bActive = false; }

private:
    bool m_bActive = true;
};

/// The registry of managers: lower priorities run and draw first, equal ones in the order they came.
class ManagerControl {
public:
    ManagerControl();
    ~ManagerControl();
    ManagerControl(const ManagerControl&) = delete;
    ManagerControl& operator=(const ManagerControl&) = delete;

    /// Created on first use.
    static std::shared_ptr<ManagerControl> GetInstance();

    // The host's operations; each does nothing while there is no registry.
    static void Update();    ///< A frame of every active manager; the others go to the terminate list.
    static void Draw();      ///< Every active manager.
    static bool Finalize();  ///< Drops the registry, and with it the managers that only it holds. Always true.

    /// A null manager is ignored.
    void Register(int priority, std::shared_ptr<ManagerInterface> manager);

private:
    std::map<int, std::list<std::shared_ptr<ManagerInterface>>> m_managers;
};

/// Objects that are ending, in the order they came. The list drops itself once it is empty.
class TerminateControl {
public:
    TerminateControl();
    ~TerminateControl();
    TerminateControl(const TerminateControl&) = delete;
    TerminateControl& operator=(const TerminateControl&) = delete;

    /// Created on first use.
    static std::shared_ptr<TerminateControl> GetInstance();

    /// One Terminate of each; those that answer true are released. Nothing while there is no list.
    static void Update();
    static bool IsEmpty();

    /// Null is ignored.
    void Add(std::shared_ptr<TerminateInterface> object);

private:
    std::list<std::shared_ptr<TerminateInterface>> m_objects;
};

}  // namespace TaskManager
