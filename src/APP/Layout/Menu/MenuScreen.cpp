/*
 * Small helpers through which the menu screens reach the sound, the message texts, their movies
 * and the play state. They keep no state of their own and look up the singletons on every call.
 */
#include "APP/Layout/Menu/MenuScreen.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Sound/Sound.h"

namespace menu {

void PlayTone(int tone) {
    // Without a sound system the tone is dropped silently.
    if (Sys::Sound* sound = Sys::Sound::GetInstance()) {
        sound->playSe(kMenuSoundBank, tone);
    }
}

void PlayMove() {
    PlayTone(kToneMove);
    Mode::MenuDriveUtil::GetInstance().ClickHandle();
}

const char* Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

bool HasContent(const LayoutFlash& movie) {
    return movie.GetContent() != nullptr;
}

void SetInt(LayoutFlash& movie, const char* name, int value) {
    movie.SetVariable(name, ostrel::Value(static_cast<ostrel::si32>(value)));
}

void SetFloat(LayoutFlash& movie, const char* name, float value) {
    movie.SetVariable(name, ostrel::Value(static_cast<ostrel::flt>(value)));
}

void SetString(LayoutFlash& movie, const char* name, const std::string& value) {
    movie.SetVariable(name, ostrel::Value(value.c_str()));
}

int GetInt(const LayoutFlash& movie, const char* name) {
    return movie.GetInt(name);
}

int GetSelection(const LayoutFlash& movie) {
    // GetInt answers 0 without content, which could pass for a real selection, hence the separate
    // -1.
    return HasContent(movie) ? movie.GetInt(layout::kSelection) : -1;
}

void SetPlayerCar(Mode::MenuCarUtilEx& works) {
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    // A copy, so that the model number written next does not reach the play state's own record.
    // The parameter is filled from this local, which lives until SetCar has returned.
    k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    car.set_visual_model(static_cast<std::uint32_t>(game.GetCarID(0)));
    CarDispManager::MenuCarCreateParam param;
    param.setParamProCarIfAny(&car, false);
    works.SetCar(0, 0, &param);
}

int GetCredits() {
    return Mode::GameInfo::GetInstance().GetCredit();
}

bool IsFreePlay() {
    return Mode::GameInfo::GetInstance().GetEventSetting().freePlay;
}

int GetGameModeColor() {
    return static_cast<int>(Mode::GameInfo::GetInstance().GetPlayMode());
}

}  // namespace menu
