/*
 * Turns X11 events into actions on a cabinet's units. HandleEvent sends mouse events to the touch
 * panel and key events to HandleKey, which keeps the set of held keys and drops repeats. From
 * there a key moves the axes, works a switch that follows it down and up, or acts once through
 * Press. The player's own IC card and magnetic card are kept here while they are out of the units,
 * and can be exchanged for others in the course of play.
 */
#include "rig/Hardware/HardwareControls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "APP/Device/PreviousCard/clK527CardData.h"

// Last: Xlib's macros take common names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace rig {
namespace {

using namespace Sys::Device;

// Full travels a second.
constexpr double kSteeringSpeed = 3;
constexpr double kCenteringSpeed = 5;
constexpr double kPedalSpeed = 8;

struct SwitchKey {
    KeySym key;
    SwitchBit bit;
};

constexpr SwitchKey kSwitchKeys[] = {
    {XK_v, kSwitchView},     {XK_b, kSwitchVs},           {XK_s, kSwitchService},
    {XK_Page_Up, kSwitchUp}, {XK_Page_Down, kSwitchDown}, {XK_Return, kSwitchEnter},
};

MagneticCard MakeSampleCard(std::uint32_t number) {
    clK527CardData record;
    record.setName(u"ＣＡＲ");
    record.carCode = 20;
    record.niId1 = 1;
    // The second id is the card's number, so players with different numbers hold different
    // records.
    record.niId2 = number;
    record.tunePower = 10;
    record.tuneHandling = 10;
    return {record.encode(), ""};
}

/// A pointer's place in the window, as a place on the screen's picture, which the game scales to fill as much of the
/// window as keeps its shape.
std::pair<int, int> ToPicture(const XEvent& event, int x, int y) {
    XWindowAttributes window = {};
    if (XGetWindowAttributes(event.xany.display, event.xany.window, &window) == 0 || window.width <= 0 ||
        window.height <= 0) {
        // Without a usable size there is no scale to divide by, so the point stays as it is.
        return {x, y};
    }
    // The smaller ratio fits both ways, and the rest is split into equal borders. In a window of
    // twice the picture's width and the same height, the scale is 1 and the left border is half a
    // picture wide.
    const double scale = std::min(static_cast<double>(window.width) / TouchPanel::kWidth,
                                  static_cast<double>(window.height) / TouchPanel::kHeight);
    const double left = (window.width - TouchPanel::kWidth * scale) / 2.0;
    const double top = (window.height - TouchPanel::kHeight * scale) / 2.0;
    // Rounded down and not towards zero: half a pixel left of the picture must give -1, outside,
    // and not column 0.
    return {static_cast<int>(std::floor((x - left) / scale)), static_cast<int>(std::floor((y - top) / scale))};
}

}  // namespace

HardwareControls::HardwareControls(CabinetHardware& hardware, std::uint32_t cardNumber)
    : m_hardware(hardware), m_icCard(MakeIcCard(cardNumber)), m_magneticCard(MakeSampleCard(cardNumber)) {}

std::string HardwareControls::DescribeKeys() {
    return "Left, Right: wheel    Up: accelerator    Down: brake\n"
           "X, Z: shift up, down    1 to 6: a gear    0: neutral    V: VIEW    B: VS\n"
           "A manual car starts its race in neutral: choose a gear with 1 to 6, or shift up with X.\n"
           "Name entry: the wheel moves along a row, 3 and 4 (the lever up and down) to another; END is on the last.\n"
           "C: a coin    I (hold): your IC card    P (hold): your phone    N: take a sold card as yours\n"
           "M: put in or take out your magnetic card    mouse: touch\n"
           "T: test switch    S: service    Page Up, Page Down, Enter: the operator's panel\n";
}

void HardwareControls::HandleEvent(const XEvent& event) {
    if (event.type == KeyPress || event.type == KeyRelease) {
        // A copy, as XLookupKeysym wants a pointer that is not const. Index 0 is the symbol
        // without Shift, so X with Shift held still counts as XK_x.
        XKeyEvent key = event.xkey;
        HandleKey(XLookupKeysym(&key, 0), event.type == KeyPress);
    } else if (event.type == ButtonPress && event.xbutton.button == Button1) {
        const auto [x, y] = ToPicture(event, event.xbutton.x, event.xbutton.y);
        m_hardware.Panel()->Touch(x, y);
    } else if (event.type == ButtonRelease && event.xbutton.button == Button1) {
        m_hardware.Panel()->Release();
    } else if (event.type == MotionNotify && m_hardware.Panel()->IsTouched()) {
        const auto [x, y] = ToPicture(event, event.xmotion.x, event.xmotion.y);
        m_hardware.Panel()->Touch(x, y);
    } else if (event.type == FocusOut) {
        // Their releases go to another window.
        while (!m_heldKeys.empty()) {
            // Each call erases its key from the set, which ends the loop, and also does what a
            // real release would: the wheel centres, switches open and a held card is withdrawn.
            HandleKey(*m_heldKeys.begin(), false);
        }
    }
}

void HardwareControls::HandleKey(KeySym keySymbol, bool down) {
    // Goes on only if the set changed. A second press of a held key, or the release of a key not
    // known to be held, does nothing.
    if (down ? !m_heldKeys.insert(keySymbol).second : m_heldKeys.erase(keySymbol) == 0) {
        return;
    }
    // The four arrow symbols are consecutive: Left, Up, Right, Down.
    if (keySymbol >= XK_Left && keySymbol <= XK_Down) {
        UpdateAxes();
    } else if (const auto row = std::ranges::find(kSwitchKeys, keySymbol, &SwitchKey::key);
               row != std::end(kSwitchKeys)) {
        m_hardware.Io()->SetSwitch(row->bit, down);
    } else if (down) {
        Press(keySymbol);
    } else if (keySymbol == XK_i || keySymbol == XK_p) {
        // The card or the phone lies on the reader for as long as its key is down.
        m_hardware.Reader()->Withdraw();
    }
}

void HardwareControls::UpdateAxes() {
    const auto held = [this](KeySym key) { return m_heldKeys.contains(key) ? 1.0 : 0.0; };
    // Worked out from all the held keys, not from the one that changed: Left and Right together
    // give 0, and letting go of one steers towards the other.
    const double steering = held(XK_Right) - held(XK_Left);
    // This holds the hardware's lock to the end of the function, so the wheel and both pedals get
    // their new targets between the same two rounds.
    const auto io = m_hardware.Io();
    if (steering != 0) {
        io->Move(kAnalogWheel, steering, kSteeringSpeed);
    } else {
        // A tap turns the wheel as far as a held key would, so that it moves a menu's cursor by one.
        io->MoveOnceThere(kAnalogWheel, 0, kCenteringSpeed);
    }
    io->Move(kAnalogAccel, held(XK_Up), kPedalSpeed);
    io->Move(kAnalogBrake, held(XK_Down), kPedalSpeed);
}

void HardwareControls::Press(KeySym keySymbol) {
    // Locked until the function returns. The calls below that lock again rely on the mutex being
    // recursive.
    const auto io = m_hardware.Io();
    if (keySymbol >= XK_0 && keySymbol <= XK_6) {
        // Gears count from 0, with neutral below them: key 0 gives -1, key 1 gives 0 and key 6
        // gives 5. One shift up from neutral is therefore first gear.
        io->SetGear(static_cast<int>(keySymbol) - XK_1);
    } else if (keySymbol == XK_x || keySymbol == XK_z) {
        io->SetGear(io->GetGear() + (keySymbol == XK_x ? 1 : -1));
    } else if (keySymbol == XK_c) {
        io->InsertCoin();
    } else if (keySymbol == XK_t) {
        io->SetTestSwitch(!io->IsTestSwitchOn());
    } else if (keySymbol == XK_i) {
        m_hardware.Reader()->Present(m_icCard);
    } else if (keySymbol == XK_p) {
        constexpr std::uint32_t kPhoneNumbers = 500'000;
        // The offset keeps the phone's number apart from the card's: card 1 goes with phone
        // 500001. The phone follows the card, so taking sold card 1000 makes it 501000.
        m_hardware.Reader()->Present(MakeIcCard(kPhoneNumbers + m_icCard.idNumber, IcCard::kPhone));
    } else if (keySymbol == XK_n) {
        // Taking empties the outlet. With no card there, the player keeps the present one.
        m_icCard = m_hardware.Vendor()->TakeCard().value_or(m_icCard);
    } else if (keySymbol == XK_m) {
        UseMagneticCard();
    }
}

void HardwareControls::UseMagneticCard() {
    // One key does both: a card that the unit gives back becomes the player's, as it comes out,
    // and otherwise the player's card goes in.
    if (const std::optional<MagneticCard> card = m_hardware.Magnetic()->Take()) {
        m_magneticCard = *card;
    } else {
        m_hardware.Magnetic()->Insert(m_magneticCard);
    }
}

}  // namespace rig
