// What the target-battle menu asks of each screen that it opens: a screen is created when its item is chosen, set
// running, stepped once a frame, read once it has ended and removed again. Its movies' life cycle is the screen
// skeleton's. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Target/TargetScreenParts.h"

struct MenuCommonParts;
class MenuLayoutCover;

namespace Sys::Device {
class GameInput;
}

class TargetMenuScreen : public LayoutScreen {
public:
    TargetMenuScreen();
    ~TargetMenuScreen() override;

    /// The sub-mode's network wait, message and place background, written in once after construction.
    virtual void SetSharedMovies(const TargetSharedMovies& movies) { m_shared = movies; }

    /// Starts loading the screen's movies; `parts` gives the cover and the background.
    virtual void Create(const MenuCommonParts* parts) = 0;
    /// Sets a created screen running.
    virtual void Start() = 0;
    /// A camera motion or a car of the screen is still loading.
    virtual bool IsBusy() const = 0;
    /// How the screen ended; its back value means it was left backwards. IsEnd tells that it has ended.
    virtual int GetEndId() const = 0;
    virtual int GetBackEndId() const = 0;

protected:
    /// The cover of the parts given to Create, or null.
    MenuLayoutCover* Cover() const;
    /// A menu key of the game input, as GameInput::IsMenuKey takes it.
    bool Key(unsigned key) const;

    TargetSharedMovies m_shared;
    const MenuCommonParts* m_pParts = nullptr;  ///< Given to Create.
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
};
