// Turns the names of a movie and of its textures into a playing LayoutFlash, without stalling a frame.
//
//     data.CreateFromFlash(&movie);     // switches the movie's update and draw off
//     while (data.IsLoading()) {...}    // a frame at a time
//     ...switch them on; each frame Update(), DrawUpdateText() and, from a layer, Draw()...
//     data.Release();                   // the Update() that follows does it
//
// Main thread only. The loading worker registers the textures and builds the content apart from the movie, which takes
// it over in an Update; so loader and movie may be destroyed at any time, in either order.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/System/File/File.h"
#include "APP/System/File/LoadRequest.h"

/// Layouts do not release their textures: whoever owns the bank does, by its number.
inline constexpr int kLayoutTextureBank = 92;

/// The two files of a layout.
class LayoutDataObject {
public:
    ~LayoutDataObject() { Release(); }

    /// Starts both loads, in place of any earlier ones.
    void Create(const std::string& movieName, const std::string& textureName, int bank);
    /// Waits for loads that are under way.
    void Release();

    bool IsLoading() const;
    bool IsLoaded() const { return m_isCreate && !IsLoading(); }  ///< Whatever the results.
    /// Of loads that have ended. A file that could not be read is logged, once.
    bool CheckFiles();
    /// Of loads that have ended: one of the two files could not be read.
    bool HasFailed() const;

    /// Registers the textures with qoTextureLoadBank's flags, and frees their file. The thread needs a GL context.
    bool SetupTexture(std::uint32_t flags = 0);
    /// Hands the movie's file over.
    MoviePackage TakePackage();

private:
    struct Load {
        std::string path;
        Sys::File::Handle handle;
    };

    Load m_movie;
    Load m_texture;
    int m_niBank = kLayoutTextureBank;
    bool m_isCreate = false;
    bool m_bFailureLogged = false;
};

class LayoutData final : public LoadRequestExecute {
public:
    LayoutData() = default;
    ~LayoutData() override;

    /// Counts from the next Create.
    void SetBank(int bank) { m_niBank = bank; }
    /// Otherwise the movie disappears while it stands on its last frame.
    void SetKeepDrawing(bool keep) { m_bKeepDrawing = keep; }

    /// Loading starts with the next Update. Without a movie, the loader makes one of its own.
    void Create(std::string_view movieName, std::string_view textureName, LayoutFlash* movie);
    void CreateFromFlash(LayoutFlash* movie);

    /// The first Update that finds nothing under way destroys the movie's content and frees the files.
    void Release();
    bool IsReleasing() const { return m_bReleaseRequest; }
    /// The same at once, waiting for whatever is under way.
    void ReleaseNow();

    /// Takes the loading a step further, and plays a frame of the movie if its update is enabled.
    void Update();
    /// An Update that plays no frame. A file that is missing is logged, and keeps this true.
    bool IsLoading();
    /// The textures are registered and the movie is created.
    bool IsSetupDone() const { return m_bSetupDone; }
    /// Its files were read and one was missing: it stays unmade, and waiting for it would wait for ever.
    bool HasFailed() const { return m_files.IsLoaded() && m_files.HasFailed(); }

    void Draw();
    void DrawUpdateText();
    bool IsAtLastFrame() const;

    /// Null before the first Create.
    LayoutFlash* GetFlash() const { return m_Flash; }
    const std::string& GetMovieName() const { return m_movieName; }
    const std::string& GetTextureName() const { return m_textureName; }

    int execute() override;

private:
    enum class Work { None, Queued, Cancelled, Done };

    Work GetWork();
    void SetWork(Work work);
    void CancelWork();
    void StepLoading();
    void StartSetup();
    void FinishSetup();
    bool IsVisible() const;

    LayoutFlash* m_Flash = nullptr;
    std::unique_ptr<LayoutFlash> m_pOwnFlash;
    std::string m_movieName;
    std::string m_textureName;
    int m_niBank = kLayoutTextureBank;
    bool m_bKeepDrawing = false;
    bool m_bCreateRequest = false;
    bool m_bReleaseRequest = false;
    bool m_bSetupDone = false;

    // The worker's while its work is queued or cancelled.
    LayoutDataObject m_files;
    std::unique_ptr<LayoutFlashDocumentAlpha> m_pDocument;

    std::mutex m_mutex;  ///< Guards m_eWork.
    std::condition_variable m_workChanged;
    Work m_eWork = Work::None;
};
