// The interface's getters for what is seen, heard and felt of the cars.
#include "Vorna/Camera/rkMyCarCamera.h"
#include "Vorna/Race/rkRace.h"
#include "Vorna/Race/rkSequencer.h"
#include "Vorna/vorna.h"

using namespace rk;

namespace {

/// Stores what `read` makes of the race, if there is one.
template <class Record>
bool Fill(Record* record, auto read) {
    const SRaceField* field = GetRaceField();
    // Without a race the record keeps its old contents and read is not called.
    if (field != nullptr) {
        *record = read(*field);
    }
    return field != nullptr;
}

}  // namespace

bool rkGetCameraInfo(SRenderCamera* camera) {
    return Fill(camera, [](const SRaceField& field) {
        // The map runner comes first, then the sweep once it has started, whatever the view; the
        // car's own camera is the last choice.
        if (field.mapRunner) {
            return field.mapRunner->GetCamera();
        }
        return field.goalSweep.IsStarted() ? field.goalSweep.GetCamera(field.player.GetState().vPosition)
                                           : GetMyCarCamera(field.player, field.view);
    });
}

bool rkGetCameraInfo2(SRenderCamera* camera) {
    return Fill(camera, [](const SRaceField& field) {
        // While there is a map runner, this gives the same camera as rkGetCameraInfo.
        return field.mapRunner ? field.mapRunner->GetCamera() : GetMirrorCamera(field.player);
    });
}

bool rkGetPlayerCarDisp(SInfoCarDisp* disp, SInfoCarEffect* effect) {
    const SRaceField* field = GetRaceField();
    if (field == nullptr) {
        return false;
    }
    if (field->mapRunner) {
        *disp = field->mapRunner->GetDisplay();
    } else {
        *disp = field->player.GetCarDisp();
        // Must follow the copy, which would overwrite it. In the first-person view the car is
        // hidden, but its effects are still reported below.
        disp->bDraw = field->view != EView::First;
    }
    // The effect may be null, the display may not. For the map runner a blank record clears
    // whatever the caller's held before.
    if (effect != nullptr) {
        *effect = field->mapRunner ? SInfoCarEffect{} : field->player.GetEffectInfo();
    }
    return true;
}

bool rkGetRivalCarDisp(int car, SInfoCarDisp* disp, SInfoCarEffect* effect) {
    const SRaceField* field = GetRaceField();
    // The display record must exist even for an index without a car, as it is dereferenced before
    // the answer is known.
    return field != nullptr && field->rivals.GetCarDisp(car, *disp, effect);
}

bool rkGetTrafficCarDisp(int car, SInfoCarDisp* disp, SInfoCarEffect* effect) {
    const SRaceField* field = GetRaceField();
    if (field == nullptr) {
        return false;
    }
    // Either kind of traffic may be absent. The linked one is asked only when the first is missing
    // or refuses the index, so the first wins if both know it.
    return (field->traffic && field->traffic->GetCarDisp(car, *disp, effect)) ||
           (field->linkedTraffic && field->linkedTraffic->GetCarDisp(car, *disp, effect));
}

bool rkGetBackgroundCar(int slot, SBackgroundCar* car) {
    const SRaceField* field = GetRaceField();
    return field != nullptr && field->background && field->background->GetSlot(slot, *car);
}

bool rkGetEngineSoundPlayer(SSoundListener* listener) {
    return Fill(listener, [](const SRaceField& field) { return field.listener.GetRecord(); });
}

bool rkGetEngineSoundState(SEngineSoundState* state) {
    return Fill(state, [](const SRaceField& field) { return field.player.GetSoundState(); });
}

bool rkGetEngineSoundRival(int car, SSoundRival* sound) {
    const SRaceField* field = GetRaceField();
    return field != nullptr && field->rivals.GetSound(car, *sound);
}

bool rkGetEngineSoundTraffic(int car, SSoundTraffic* sound) {
    const SRaceField* field = GetRaceField();
    if (field == nullptr) {
        return false;
    }
    // Asks in the same order as rkGetTrafficCarDisp; with another order an index could mean one
    // car in the picture and another in the sound.
    return (field->traffic && field->traffic->GetSound(car, *sound)) ||
           (field->linkedTraffic && field->linkedTraffic->GetSound(car, *sound));
}

bool rkGetFFBInfo(SFfbInfo* feedback) {
    return Fill(feedback, [](const SRaceField& field) { return field.feedback.GetOutput(); });
}
