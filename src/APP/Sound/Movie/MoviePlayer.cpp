/*
 * Plays one movie at a time, pairing a picture player with a piece from the sound manager. Open
 * picks a table row, Start runs picture and music together, and Update stops the music once the
 * pictures end. m_niMovie links the calls: while it holds a row, Open refuses another.
 */
#include "APP/Sound/Movie/MoviePlayer.h"

#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

struct MovieRow {
    const char* file;
    std::array<int, 3> music;  ///< By locale: Japanese, English, Chinese.
};

// Rows follow the order of the Movie enum, whose values index them.
constexpr MovieRow kMovies[MoviePlayer::kNoMovie] = {
    {"A01_ImageMovie.bik", {86, 86, 86}},  {"A04_Ghost.bik", {87, 95, 96}},        {"A06_Hikitsugi.bik", {88, 97, 97}},
    {"A07_Terminal.bik", {89, 98, 98}},    {"B01_Tsuikayouso.bik", {90, 99, 100}}, {"Ending.bik", {91, 91, 91}},
    {"QuilmarkMovie.bik", {92, 101, 102}}, {"TeamMovie.bik", {93, 93, 93}},        {"A05_Zenichi.bik", {94, 94, 94}},
};

void StopMusic() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopBGM(0);
    }
}

}  // namespace

bool MoviePlayer::Open(int movie) {
    if (m_niMovie != kNoMovie || !QO::Sound2::IsIndex(movie, kNoMovie) ||
        !m_player.Open(std::string("./data/Movie/") + kMovies[movie].file)) {
        return false;
    }
    m_niMovie = movie;
    return true;
}

bool MoviePlayer::Start() {
    if (m_niMovie == kNoMovie || !m_player.Start()) {
        return false;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->playBGM(kMovies[m_niMovie].music[Sys::VersionInfo::GetInstance().GetLocale()], 0);
    }
    return true;
}

bool MoviePlayer::Stop() {
    StopMusic();
    return m_player.Stop();
}

void MoviePlayer::Term() {
    Stop();
    m_player.Close();
    m_niMovie = kNoMovie;
}

void MoviePlayer::Update() {
    m_player.Update();
    // Start must come before the next Update, because an open movie that is not playing counts as
    // ended here.
    if (m_niMovie != kNoMovie && !m_player.IsPlaying()) {
        StopMusic();
        m_niMovie = kNoMovie;
    }
}
