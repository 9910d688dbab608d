// Plays the vector-animation test movies of one folder, each a movie file and its pictures: Up and Down choose, Enter
// plays, the exit chord unloads and, from the list, leaves. A movie may load further movies of the folder by name and
// call the native "flash_callback". Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "APP/Layout/Player/Document.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/File/File.h"

namespace Mode {

/// One movie: the image of its movie file, and its name.
class FlashInstance final : public Sys::Flash::Instance {
public:
    FlashInstance() = default;
    explicit FlashInstance(void* image) : m_pImage(image) {}
    ~FlashInstance() override;

    /// The file image becomes this instance's, and is freed with it.
    void TakeImage(void* image);
    void SetName(std::string name) { m_name = std::move(name); }

    const std::uint8_t* getMovieData() const override;
    std::span<std::uint32_t> getImageTable() const override;
    std::span<const std::uint32_t> getSoundTable() const override;
    const char* getName() const override { return m_name.c_str(); }

private:
    void* m_pImage = nullptr;
    std::string m_name;
};

/// The player context of the test, its main movie and the movies that the movies load.
class FlashDocument final : public Sys::Flash::Document {
public:
    static constexpr const char* kFolder = "sim:/data/TEST/tovrin/flash/";
    static constexpr int kTextureBank = 90;

    ~FlashDocument() override;

    FlashInstance& GetMain() { return m_main; }
    std::size_t GetSubMovieCount() const { return m_subMovies.size(); }
    /// Of each loaded movie, to draw their texts.
    void UpdateTextCaches();

    /// The name of the test movie that a url asks for: its file's base name, without extension, upper-cased. Only
    /// the base name counts, so that no url reaches beyond the folder.
    static std::string MovieName(std::string_view url);

    bool load_movie(Sys::Flash::Instance* instance, const char* url, ostrel::abstract::LoadEvent& event) override;
    void unload_movie(Sys::Flash::Instance* instance) override;
    bool play_sound(int, int, int) override { return true; }
    bool stop_sound(int, int) override { return true; }
    bool stop_all_sounds() override { return true; }

private:
    FlashInstance m_main;
    std::map<std::string, std::unique_ptr<FlashInstance>> m_subMovies;
};

class DebugFlashTest final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(36);

    enum State : int { kList, kLoading, kPlaying, kUnloading };
    static constexpr int kWindowRows = 20;
    static constexpr int kLeavingFrames = 4;
    static constexpr std::uint32_t kFontCacheTexture = 0x76543210;

    DebugFlashTest();
    ~DebugFlashTest() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetState() const { return m_niState; }
    int GetCursor() const { return m_niCursor; }
    int GetFirstRow() const { return m_niFirstRow; }
    const std::vector<std::string>& GetNames() const { return m_names; }
    /// For tests: the names of the list, as the folder's search would give them.
    void SetNames(std::vector<std::string> names) { m_names = std::move(names); }
    /// Calls of "flash_callback" since the program began.
    static int GetCallCount();

private:
    void StepList(const PadWords& words);
    void FinishLoading();

    int m_niState = kList;
    int m_niStateCopy = kList;
    int m_niCursor = 0;
    int m_niFirstRow = 0;
    bool m_bLoadMeter = true;
    bool m_bFontCacheView = false;
    int m_niLeaving = 0;  ///< Frames since the chord; 0 while not leaving.
    Sys::File::Handle m_movieFile;
    Sys::File::Handle m_textureFile;
    std::unique_ptr<FlashDocument> m_pDocument;
    std::vector<std::string> m_names;
    bool m_bOwnFontCache = false;  ///< The cache's texture was made here, and goes with the mode.
};

}  // namespace Mode
