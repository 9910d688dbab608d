#include "APP/Mode/Debug/Tasks/TaskManager.h"

#include <cstdio>

namespace TaskManager {
namespace {

std::shared_ptr<ManagerControl>& Registry() {
    static std::shared_ptr<ManagerControl> registry;
    return registry;
}

std::shared_ptr<TerminateControl>& Ending() {
    static std::shared_ptr<TerminateControl> ending;
    return ending;
}

}  // namespace

ManagerControl::ManagerControl() {
    std::puts("ManagerControl::ManagerControl()");
}

ManagerControl::~ManagerControl() {
    std::puts("ManagerControl::~ManagerControl()");
}

std::shared_ptr<ManagerControl> ManagerControl::GetInstance() {
    if (!Registry()) {
        Registry() = std::make_shared<ManagerControl>();
    }
    return Registry();
}

void ManagerControl::Update() {
    // A manager's step may register another, or be the last user of the registry: hold it for the pass.
    const std::shared_ptr<ManagerControl> registry = Registry();
    if (!registry) {
        return;
    }
    for (auto& [priority, managers] : registry->m_managers) {
        for (auto it = managers.begin(); it != managers.end();) {
            const std::shared_ptr<ManagerInterface> manager = *it;
            if (manager->IsActive()) {
                manager->Update();
                ++it;
            } else {
                TerminateControl::GetInstance()->Add(manager);
                it = managers.erase(it);
            }
        }
    }
    std::erase_if(registry->m_managers, [](const auto& entry) { return entry.second.empty(); });
}

void ManagerControl::Draw() {
    const std::shared_ptr<ManagerControl> registry = Registry();
    if (!registry) {
        return;
    }
    for (auto& [priority, managers] : registry->m_managers) {
        for (const std::shared_ptr<ManagerInterface>& manager : managers) {
            if (manager->IsActive()) {
                manager->Draw();
            }
        }
    }
}

bool ManagerControl::Finalize() {
    Registry().reset();
    return true;
}

void ManagerControl::Register(int priority, std::shared_ptr<ManagerInterface> manager) {
    if (manager) {
        m_managers[priority].push_back(std::move(manager));
    }
}

TerminateControl::TerminateControl() {
    std::puts("TerminateControl::TerminateControl()");
}

TerminateControl::~TerminateControl() {
    std::puts("TerminateControl::~TerminateControl()");
}

std::shared_ptr<TerminateControl> TerminateControl::GetInstance() {
    if (!Ending()) {
        Ending() = std::make_shared<TerminateControl>();
    }
    return Ending();
}

void TerminateControl::Update() {
    const std::shared_ptr<TerminateControl> ending = Ending();
    if (!ending) {
        return;
    }
    std::erase_if(ending->m_objects,
                  [](const std::shared_ptr<TerminateInterface>& object) { return object->Terminate(); });
    if (ending->m_objects.empty() && Ending() == ending) {
        Ending().reset();
    }
}

bool TerminateControl::IsEmpty() {
    return !Ending() || Ending()->m_objects.empty();
}

void TerminateControl::Add(std::shared_ptr<TerminateInterface> object) {
    if (object) {
        m_objects.push_back(std::move(object));
    }
}

}  // namespace TaskManager
