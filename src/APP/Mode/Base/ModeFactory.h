// Turns a mode id into a new mode.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "APP/Mode/Base/Base.h"

namespace Mode {

class ModeFactory {
public:
    using Creator = std::function<std::shared_ptr<Base>()>;
    /// Draws over a mode's picture, once a frame while the mode waits or runs.
    using Overlay = std::function<void(ModeId)>;

    /// Replaces whatever the id named before.
    void Register(ModeId id, Creator creator) { m_creators[id] = std::move(creator); }

    template <typename Class>
    void Register(ModeId id) {
        Register(id, [] { return std::make_shared<Class>(); });
    }

    bool Has(ModeId id) const { return m_creators.contains(id); }

    /// Null for an id without a class.
    std::shared_ptr<Base> Create(ModeId id) const {
        const auto found = m_creators.find(id);
        return found == m_creators.end() ? nullptr : found->second();
    }

    void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }
    void DrawOverlay(ModeId id) const {
        if (m_overlay) {
            m_overlay(id);
        }
    }

private:
    std::map<ModeId, Creator> m_creators;
    Overlay m_overlay;
};

}  // namespace Mode
