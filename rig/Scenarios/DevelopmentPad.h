// The development pad of a cabinet on a private display: the keys of its keyboard, pressed through XTest while the
// game's window lies under the pointer.
#pragma once

#include <memory>
#include <string>

struct _XDisplay;

namespace rig {

class DevelopmentPad {
public:
    /// Its buttons 0 to 11, by their keys.
    enum Key : unsigned long {
        kButton0,     ///< Z, button 0.
        kDecide,      ///< Enter, button 1.
        kCancel,      ///< Space, button 2.
        kButton3,     ///< X, button 3.
        kChordPress,  ///< Q, button 8.
        kChordHold,   ///< E, button 9.
        kUp,
        kDown,
        kLeft,
        kRight,
        kMenu,         ///< Z, button 0: the event-scene tools' menus.
        kKeyMenu,      ///< X, button 3: the camera key menu.
        kButton4,      ///< C, button 4.
        kStepOn,       ///< V, button 5: held, the event-scene tools' timeline steps forward.
        kPreviousKey,  ///< B, button 6: the event-scene tools' timeline goes to the key before.
        kButton7,      ///< N, button 7.
    };

    /// Throws, naming the display, when there is none.
    explicit DevelopmentPad(const std::string& displayName);

    /// Down, or up again, until told otherwise; the game sees it at its next poll of the keyboard. A tap holds each
    /// for frames of the game's own (TapFor): a frame on a busy host outlasts any fixed time.
    void Set(Key key, bool down);

private:
    std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> m_pDisplay;
};

}  // namespace rig
