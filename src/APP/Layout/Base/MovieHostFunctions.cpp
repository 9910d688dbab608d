/*
 * Gives the scripts of a movie a set of native functions for sound. Each function that takes
 * arguments reads them all first and does nothing if one is not a number; then it passes the call
 * on to the sound system or to the music manager, if that exists. Effects also depend on one
 * switch shared by all movies, which is read at every call, so a change takes effect without
 * installing the functions again.
 */
#include "APP/Layout/Base/MovieHostFunctions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Sound/Sound.h"
#include "ostrel/Context.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kMillisecondsPerSecond = 1000;

bool g_bSEEnable = true;

/// One integer for each name; nothing, and a report, when one of the arguments is no number.
template <class... Names>
auto ReadArguments(ostrel::VM& vm, const char* function, Names... names)
    -> std::optional<std::array<int, sizeof...(Names)>> {
    // The caller passes its own __func__, because the one in here would name this helper in the
    // report.
    std::array<int, sizeof...(Names)> values{};
    int number = 0;
    for (const char* name : {names...}) {
        // Arguments are numbered from 1 and the array from 0, hence the increment before the call
        // and the subtraction below.
        const ostrel::Value value = ostrel::Context::get_argument(vm, ++number);
        if (value.kind != ostrel::Value::Kind::Integer && value.kind != ostrel::Value::Kind::Float) {
            // The first bad argument ends the reading, so later ones are not reported.
            ostrel::report_argument_error(function, "int", name, number);
            return std::nullopt;
        }
        values[number - 1] = value.as_int();
    }
    return values;
}

// Null means either that the switch is off or that there is no sound system, so callers need a
// single test for both.
Sys::Sound* GetEnabledSound() {
    return g_bSEEnable ? Sys::Sound::GetInstance() : nullptr;
}

void Play(int bank, int tone) {
    if (Sys::Sound* sound = GetEnabledSound()) {
        sound->playSe(bank, tone);
    }
}

void PlayLoop(int bank, int tone, int loop) {
    if (Sys::Sound* sound = GetEnabledSound()) {
        sound->playSeLoop(bank, tone, loop);
    }
}

void StopMusic(int fadeMs) {
    if (SoundManager* manager = SoundManager::GetInstance()) {
        manager->stopBGM(fadeMs);
    }
}

void OstrelFunc_PlaySE(ostrel::VM& vm) {
    if (const auto arguments = ReadArguments(vm, __func__, "tone_id")) {
        Play(kSystemBank, arguments->front());
    }
}

void OstrelFunc_PlaySEOfBank(ostrel::VM& vm) {
    if (const auto arguments = ReadArguments(vm, __func__, "bank_id", "tone_id")) {
        const auto [bank, tone] = *arguments;
        Play(bank, tone);
    }
}

void OstrelFunc_PlaySELoop(ostrel::VM& vm) {
    if (const auto arguments = ReadArguments(vm, __func__, "tone_id", "loop_index")) {
        const auto [tone, loop] = *arguments;
        PlayLoop(kSystemBank, tone, loop);
    }
}

void OstrelFunc_PlaySELoopOfBank(ostrel::VM& vm) {
    if (const auto arguments = ReadArguments(vm, __func__, "bank_id", "tone_id", "loop_index")) {
        const auto [bank, tone, loop] = *arguments;
        PlayLoop(bank, tone, loop);
    }
}

void OstrelFunc_StopSELoop(ostrel::VM& vm) {
    if (const auto arguments = ReadArguments(vm, __func__, "loop_index")) {
        if (Sys::Sound* sound = GetEnabledSound()) {
            sound->stopSeLoop(arguments->front());
        }
    }
}

// Takes no arguments, like the next two, and therefore has nothing to refuse; the tone is fixed
// here and not in the movie.
void OstrelFunc_PlaySEDecide(ostrel::VM&) {
    Play(kSystemBank, kToneSelect);
}

void OstrelFunc_PlaySECancel(ostrel::VM&) {
    Play(kSystemBank, kToneCancel);
}

void OstrelFunc_PlaySEMove(ostrel::VM&) {
    Play(kSystemBank, kToneCursor);
}

void OstrelFunc_PlayBGM(ostrel::VM& vm) {
    if (const auto arguments = ReadArguments(vm, __func__, "bgm_id")) {
        if (SoundManager* manager = SoundManager::GetInstance()) {
            manager->playBGM(arguments->front(), 0);
        }
        // StopBGM leaves this volume at 0, so it is set back to 1 for the new music.
        LayoutFlashDocumentAlpha::SetEventBGMVolume(1.0f, 0.0f);
    }
}

/// Over the whole seconds that are left of the movie.
void OstrelFunc_FadeOutBGM(ostrel::VM& vm) {
    if (const auto arguments = ReadArguments(vm, __func__, "now_frame", "max_frame")) {
        const auto [now, last] = *arguments;
        // From frame 100 to 250, 150 frames make 2 whole seconds and a fade of 2000 ms; with fewer
        // than 60 frames left the fade is 0. The numbers come from a script, so the difference and
        // the product are taken in 64 bits, where they cannot overflow. The clamp then turns a
        // negative time into 0 and limits a huge one to what an int holds.
        const std::int64_t seconds = (std::int64_t{last} - now) / kFramesPerSecond;
        StopMusic(static_cast<int>(std::clamp<std::int64_t>(seconds * kMillisecondsPerSecond, 0, INT_MAX)));
    }
}

void OstrelFunc_StopBGM(ostrel::VM&) {
    StopMusic(0);
    LayoutFlashDocumentAlpha::SetEventBGMVolume(0.0f, 0.0f);
}

// The strings are the names that scripts call, so changing one means changing the movies too. The
// empty entry stays last.
constexpr ostrel::NativeEntry kHostFunctions[] = {
    {"PlaySE", OstrelFunc_PlaySE},
    {"PlaySEOfBank", OstrelFunc_PlaySEOfBank},
    {"PlaySELoop", OstrelFunc_PlaySELoop},
    {"PlaySELoopOfBank", OstrelFunc_PlaySELoopOfBank},
    {"StopSELoop", OstrelFunc_StopSELoop},
    {"PlaySEDecide", OstrelFunc_PlaySEDecide},
    {"PlaySECancel", OstrelFunc_PlaySECancel},
    {"PlaySEMove", OstrelFunc_PlaySEMove},
    {"PlayBGM", OstrelFunc_PlayBGM},
    {"FadeOutBGM", OstrelFunc_FadeOutBGM},
    {"StopBGM", OstrelFunc_StopBGM},
    {},
};

}  // namespace

void InstallMovieHostFunctions(ostrel::Context& context) {
    ostrel::Context::set_global_object(context.vm(), "ostrel", kHostFunctions);
}

bool IsMovieSEEnable() {
    return g_bSEEnable;
}

void SetMovieSEEnable(bool enable) {
    g_bSEEnable = enable;
}
