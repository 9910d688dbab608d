// Gives objects one call a frame without the main loop knowing them. Main thread only.
#pragma once

#include <functional>
#include <list>
#include <memory>

namespace Sys::Utility {

class UpdateInterface {
public:
    virtual ~UpdateInterface() = default;

    /// True to stay registered.
    virtual bool Update() = 0;
};

class UpdateManager {
public:
    /// The manager exists from the first registration until a pass finds its list empty.
    static std::shared_ptr<UpdateManager> GetInstance();

    /// Registering does not keep the client alive.
    static void Register(const std::shared_ptr<UpdateInterface>& client);

    /// One pass over the clients in the order of registration, with those that register during it.
    /// A client may run passes of its own; it is left out of them.
    static void Update();

    /// The way for the main thread to block: runs a pass every 1/60 s until `isDone` holds.
    static void RunUntil(const std::function<bool()>& isDone);

private:
    struct Entry {
        std::weak_ptr<UpdateInterface> client;
        bool running = false;
    };

    static bool RunClient(Entry& entry);

    std::list<Entry> m_entries;
};

}  // namespace Sys::Utility
