// The dress-up selector's tab: the movie "TERMINAL/C091_01_SELECTOR00" with the parts editor behind it, the record of
// the car before the visit's changes, and the one UpdateCar that saves them. Main thread only.
#pragma once

#include <string_view>

#include "APP/Terminal/Framework/MessageNames.h"
#include "APP/Terminal/Framework/TerminalDressUp.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {

class CLocalShared;

/// The Car that a dress-up record makes of the player's car: its parts in the numbers that a stored car has.
void applyDressUpToCar(const DressUpRecord& record, k529::protobuf::Car& car);

class CC091_1Tab final : public CTLayoutSelectEventInOut {
public:
    CC091_1Tab(std::string_view layout, std::string_view buttons, CLocalShared& shared);

    /// For a new visit: the starting record from the car picture's menu car, and the editor set up.
    void init();
    /// Once a frame until true: the cars and the preview have loaded; the editor then starts.
    bool initwiat();
    /// A button of the tab; true when OK sent an UpdateCar.
    bool pressButton(int id);
    /// Puts the starting record back on the car picture's menu car.
    void resetPreview();
    void updatePreview();
    void startEditor() { m_editor.start(); }
    void stopRotation() { m_editor.stopRotation(); }

    const DressUpRecord& getStartRecord() const { return m_start; }
    TerminalDressUp& getEditor() { return m_editor; }

private:
    /// The car picture's menu car, as the top menu stored it.
    int referenceCar() const;
    void sendUpdateCar(const DressUpRecord& record);

    CLocalShared& m_rShared;
    DressUpRecord m_start;
    TerminalDressUp m_editor;
    bool m_bStarted = false;
};

}  // namespace tlayout
