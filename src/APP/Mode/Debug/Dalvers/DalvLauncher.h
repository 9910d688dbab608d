// The launchers of the tool shelf: each ties a tool's class to its name and to the movie it plays. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "APP/Mode/Base/Base.h"

namespace Mode {

class DalvLauncherInterface {
public:
    virtual ~DalvLauncherInterface() = default;
    /// A new tool, already through its init; the caller owns it.
    virtual std::unique_ptr<Base> Create() const = 0;
    virtual std::string GetName() const = 0;
    /// The path of the tool's layout movie.
    virtual std::string GetParam() const = 0;
};

template <class T>
class DalvLauncher final : public DalvLauncherInterface {
public:
    DalvLauncher(const char* name, const char* param) : m_name(name), m_param(param) {}

    std::unique_ptr<Base> Create() const override {
        auto tool = std::make_unique<T>();
        tool->init();
        return tool;
    }
    std::string GetName() const override { return m_name; }
    std::string GetParam() const override { return m_param; }

private:
    const char* m_name;
    const char* m_param;
};

}  // namespace Mode
