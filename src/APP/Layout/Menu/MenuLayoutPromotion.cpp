/*
 * Turns a compressed file of pictures into textures for the promotion movie and times the change
 * from one picture to the next. Create starts both loads; when IsLoading turns false, Build takes
 * the file and sets the picture count and the frames for each, which ModeCycle then counts
 * against. The start and end steps fall back to idle by themselves, while the cycle runs only
 * after a caller asks for it through Go.
 */
#include "APP/Layout/Menu/MenuLayoutPromotion.h"

#include <exception>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Network/Store/Contents.h"
#include "APP/System/Data/Gzip.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/File/FileTypes.h"

namespace {

constexpr std::uint32_t kTextureFlags = 32;

}  // namespace

const MenuLayoutPromotion::Steps::Row MenuLayoutPromotion::kStepRows[] = {
    {kStart, &MenuLayoutPromotion::ModeStart},
    {kEnd, &MenuLayoutPromotion::ModeEnd},
    {kIdle, &MenuLayoutPromotion::ModeIdle},
    {kCycle, &MenuLayoutPromotion::ModeCycle},
};

MenuLayoutPromotion::MenuLayoutPromotion()
    : m_steps(*this, "MenuLayoutPromotion", kStepRows, kStart), m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutPromotion::~MenuLayoutPromotion() = default;

void MenuLayoutPromotion::Create(std::uint32_t seconds) {
    // Kept for Build, since the time for each picture depends on a count that is known only after
    // decoding.
    m_uiSeconds = seconds;
    // It has no texture set of its own: its pictures are those that Build registers.
    m_movie.SetNames("PROMO/PROMO_B041_01_SEL00", kDummyLayoutName);
    Sys::Contents::load_async(kContentType, m_file);
    CreateMovies(true);
}

bool MenuLayoutPromotion::IsLoading() {
    // Asked first and stored, so that a busy file does not short-circuit the base class's check.
    const bool loading = LayoutScreen::IsLoading();
    return m_file.IsBusy() || loading;
}

void MenuLayoutPromotion::Reset() {
    menu::SetInt(m_movie, "screen_select00", 0);
    SetEnd(false);
}

// The common exit for each way of having nothing to show. With the count at 0, ModeCycle never
// sends a change to the movie.
int MenuLayoutPromotion::NoPictures() {
    m_uiPicture = 0;
    m_uiPictures = 0;
    menu::SetInt(m_movie, "screen_select00", 0);
    m_uiFramesPerPicture = 0;
    return 0;
}

int MenuLayoutPromotion::Build() {
    if (const std::int32_t result = m_file.State(); result != Sys::Qo::File::Descriptor::kIdle) {
        if (result == QO::File::NO_SUCH_FILE) {
            if (Mode::GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode()) {
                Sys::Printf(Sys::kLogWarning, "Warning: can't reload texture file in MenuLayoutPromotion::Build()\n");
            } else {
                // The reload does not help this call, which still answers 0.
                Sys::Contents::reload(kContentType);
            }
        } else {
            Sys::Printf(Sys::kLogInfo, "MenuLayoutPromotion::Build(). result[ 0x%x ]\n", static_cast<unsigned>(result));
        }
        return NoPictures();
    }
    if (!Sys::Contents::is_valid(kContentType, &m_file)) {
        Sys::Printf(Sys::kLogInfo, "MenuLayoutPromotion::Build(). num[ %d ]\n", 0);
        m_file.Reset();
        return NoPictures();
    }
    int count = 0;
    try {
        Gzip::String pictures;
        if (Gzip::Decompress(pictures, m_file.Buffer())) {
            // Only a view of `pictures`, so the textures must be loaded before that string goes
            // out of scope.
            const common::ByteSpan image(reinterpret_cast<const std::uint8_t*>(pictures.data()), pictures.size());
            count = Sys::Util::SysTextureLoadBank(image, 0, kTextureFlags, kLayoutTextureBank);
        }
    } catch (const std::exception& error) {
        Sys::Printf(Sys::kLogError, "%s: can't load texture in MenuLayoutPromotion::Build()\n", error.what());
        count = 0;
    }
    Sys::Printf(Sys::kLogInfo, "MenuLayoutPromotion::Build(). num[ %d ]\n", count);
    m_file.Reset();
    // Also keeps a zero count away from the division below.
    if (count <= 0) {
        return NoPictures();
    }
    m_uiPicture = 0;
    m_uiPictures = static_cast<std::uint32_t>(count);
    menu::SetInt(m_movie, "screen_select00", count);
    // Rounded down: 700 frames over 3 pictures give 233 each.
    m_uiFramesPerPicture = m_uiSeconds * menu::kFramesPerSecond / m_uiPictures;
    return count;
}

void MenuLayoutPromotion::ModeStart() {
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Go(kIdle);
}

void MenuLayoutPromotion::ModeEnd() {
    SetEnd(true);
    Go(kIdle);
}

void MenuLayoutPromotion::ModeCycle() {
    // Counts before comparing, so a value of 150 changes the picture on the 151st call.
    if (++m_uiFrames > m_uiFramesPerPicture) {
        m_uiFrames = 0;
        // Three pictures get two changes, for index 1 and 2; after that the index passes the last
        // picture and the movie is left alone.
        if (++m_uiPicture < m_uiPictures) {
            menu::SetInt(m_movie, "next_screen00", 1);
        }
    }
}
