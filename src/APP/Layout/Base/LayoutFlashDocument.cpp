/*
 * Opens a movie package for the player: checks the container, points spans at its movie, image and
 * sound entries and has the content created from them. The image span looks into the package's own
 * bytes, so a texture put in there overwrites the package's table; a copy made at opening tells
 * which entries are unchanged. The document creates its context before the instance opens in it,
 * and closes the two in reverse order. The name and the user values outlast a Close.
 */
#include "APP/Layout/Base/LayoutFlashDocument.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MovieHostFunctions.h"
#include "APP/System/Log/Log.h"
#include "common/Xmd/Xmd.h"
#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Format/Resource.h"

namespace {

enum PackageEntry : std::uint32_t { kMovieEntry, kImageEntry, kSoundEntry, kEntryCount };

LayoutFlashDocumentAlpha::EventBGM g_eventBgm;

// These tables are read in place as 32-bit words, so 12 bytes pass as three words and 10 are
// refused. An empty table passes at any address.
bool IsWordTable(const void* package, PackageEntry entry) {
    const std::uint32_t size = XmdGetSize(package, entry);
    const auto address = reinterpret_cast<std::uintptr_t>(XmdGetData(package, entry));
    return size == 0 || (size % sizeof(std::uint32_t) == 0 && address % alignof(std::uint32_t) == 0);
}

template <class Element>
std::span<Element> GetEntry(void* package, PackageEntry entry) {
    const size_t count = XmdGetSize(package, entry) / sizeof(Element);
    return count != 0 ? std::span(static_cast<Element*>(XmdGetData(package, entry)), count) : std::span<Element>();
}

}  // namespace

bool LayoutFlashInstanceAlpha::Open(ostrel::Context* context, const MoviePackage& package) {
    Close();
    m_package = package;
    void* const container = package.bytes.data();
    if (container == nullptr || !XmdSetup(container, package.bytes.size()) || XmdGetCount(container) < kEntryCount ||
        !IsWordTable(container, kImageEntry) || !IsWordTable(container, kSoundEntry)) {
        return false;
    }
    m_movie = GetEntry<std::uint8_t>(container, kMovieEntry);
    m_images = GetEntry<std::uint32_t>(container, kImageEntry);
    m_ownImages.assign(m_images.begin(), m_images.end());
    m_sounds = GetEntry<std::uint32_t>(container, kSoundEntry);
    return create(context, m_movie.size(), false);
}

void LayoutFlashInstanceAlpha::Close() {
    // The content goes first, since it was made over these bytes; the package goes last, since
    // dropping its owner may free them.
    destroy();
    m_movie = {};
    m_images = {};
    m_ownImages.clear();
    m_sounds = {};
    m_package = {};
}

bool LayoutFlashInstanceAlpha::isOwnImage(std::uint32_t imageId) const {
    // In a table of {7, 9} whose second entry is set to 40, image 0 is own and image 1 is not. An
    // id past the table is not own either.
    return imageId < m_images.size() && m_images[imageId] == m_ownImages[imageId];
}

void LayoutFlashInstanceAlpha::SetUserValueTable(std::span<const int> values) {
    m_settings.userValues = values;
    m_settings.useOwnValues = false;
}

void LayoutFlashInstanceAlpha::SetRaceCarUserValues() {
    for (int slot = 0; slot < Mode::kRaceSlotCount; ++slot) {
        const Mode::RaceCarInfo info = Mode::GameInfo::GetInstance().GetRaceCarInfo(slot);
        m_settings.ownValues.at(slot) = static_cast<int>(info.car.team_sticker_font());
    }
    m_settings.useOwnValues = true;
}

int LayoutFlashInstanceAlpha::getUserValue(int index) const {
    const std::span<const int> values = m_settings.useOwnValues ? m_settings.ownValues : m_settings.userValues;
    // The cast turns -1 into a huge number, so one comparison refuses negative indices as well as
    // those past the end.
    return static_cast<size_t>(index) < values.size() ? values[index] : 0;
}

void LayoutFlashDocumentAlpha::SetEventBGMVolume(float volume, float step) {
    g_eventBgm = {volume, step};
}

LayoutFlashDocumentAlpha::EventBGM LayoutFlashDocumentAlpha::GetEventBGMVolume() {
    return g_eventBgm;
}

bool LayoutFlashDocumentAlpha::Open(const MoviePackage& package, const std::string& name) {
    if (!create() || !m_instance.Open(getContext().get(), package)) {
        Sys::Printf(Sys::kLogError, "LayoutFlash::CreateContent() : the movie %s is damaged\n", name.c_str());
        return false;
    }
    InstallMovieHostFunctions(*getContext().get());
    return true;
}

void LayoutFlashDocumentAlpha::Close() {
    m_instance.Close();
    destroy();
}

int GetMovieImageIndex(const LayoutFlashDocumentAlpha& document, std::string_view bitmapName) {
    const LayoutFlashInstanceAlpha& instance = document.GetInstance();
    const ostrel::Content* content = instance.getContent().get();
    if (content == nullptr) {
        return -1;
    }
    // Of two equal strings the last one counts.
    const auto symbols = content->get_symbols();
    // Starts one past the last symbol, which stands for a name that is missing. With the symbols
    // a, b, a, looking for a gives 2, and the image whose name is 2 is then searched for.
    size_t name = symbols.size();
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i].text == bitmapName) {
            name = i;
        }
    }
    for (const ostrel::ImageResource& image : content->get_image_resources()) {
        if (image.name == name) {
            return image.id < instance.getImageTable().size() ? static_cast<int>(image.id) : -1;
        }
    }
    return -1;
}
