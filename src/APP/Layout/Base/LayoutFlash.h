// One playing layout movie, and what a screen does with it. A LayoutData loads and feeds it; most screens take both at
// once from ScreenMovies.h. Main thread only.
//
// Everything may be called at any time: until the movie has content, queries give 0 and the rest does nothing.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "ostrel/Content.h"
#include "ostrel/Value.h"

class LayoutFlashController {
public:
    virtual ~LayoutFlashController() = default;

    virtual void SetUpdateEnable(bool enable) = 0;
    virtual void SetDrawEnable(bool enable) = 0;
    virtual bool IsUpdateEnable() const = 0;
    virtual bool IsDrawEnable() const = 0;

    // The root clip, in pixels and percent. Without content the outputs keep their values.
    virtual void GetPosition(float& x, float& y) const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void GetScale(float& x, float& y) const = 0;
    virtual void SetScale(float x, float y) = 0;
    virtual void SetAlpha(int percent) = 0;
    virtual int GetCurrentFrame() const = 0;  ///< From 1.
    virtual int GetTotalFrames() const = 0;
    virtual void Restart() = 0;

    /// Creating the content replaces it, so ask again each time.
    virtual LayoutFlashDocumentAlpha& GetDocument() = 0;

    // These always play. Without a bank, a tone is a SystemTone; a loop that is running keeps its tone.
    virtual void PlaySE(int tone) = 0;
    virtual bool PlaySEOfBank(int bank, int tone) = 0;
    virtual bool PlaySELoop(int tone, int loopIndex) = 0;
    virtual bool PlaySELoopOfBank(int bank, int tone, int loopIndex) = 0;
    virtual bool StopSELoop(int loopIndex) = 0;
    virtual void PlaySEDecide() = 0;
    virtual void PlaySECancel() = 0;
    virtual void PlaySEMove() = 0;

    /// For the effects that the scripts of all movies ask for. Creating any movie switches them on again.
    virtual bool IsSEEnable() const = 0;
    virtual void SetSEEnable(bool enable) = 0;

    /// A static text is looked up and printed once: after its key has been given another text, call this.
    virtual void CleanFontCache() = 0;

    /// The team fonts of the texts named "_TS...". The values stay the caller's.
    virtual void SetUserValueTable(std::span<const int> values) = 0;
};

class LayoutFlash : public LayoutFlashController {
public:
    LayoutFlash();
    ~LayoutFlash() override;

    /// Below "sim:/data/Flash/" and without extension, as "COM/CMN_DUMMY00". They count from the next loading.
    void SetNames(std::string_view movie, std::string_view texture);
    void SetNames(std::string_view both) { SetNames(both, both); }
    const std::string& GetMovieName() const { return m_movieName; }
    const std::string& GetTextureName() const { return m_textureName; }

    /// Replaces any content. A damaged movie is logged and answers false; it then counts as created, but is empty.
    bool CreateContent(MoviePackage package);
    /// The same with a document that has been opened beforehand, on whichever thread.
    void AdoptDocument(std::unique_ptr<LayoutFlashDocumentAlpha> document);
    void DestroyContent();
    bool IsCreated() const { return m_bCreated; }

    /// Null until the movie is created.
    ostrel::Content* GetContent() const { return m_pDocument->GetInstance().getContent().get(); }

    // The movie's `_global` variables, and the functions that it has published.
    void SetVariable(const char* name, const ostrel::Value& value);
    ostrel::Value GetVariable(const char* name) const;
    int GetInt(const char* name) const { return GetVariable(name).as_int(); }

    template <class... Arguments>
    ostrel::Value Call(const char* name, const Arguments&... arguments) {
        ostrel::Content* content = GetContent();
        return content != nullptr ? content->call_variable(name, arguments...) : ostrel::Value();
    }

    /// The global texture index of each picture, which may be overwritten; see GetMovieImageIndex.
    std::span<std::uint32_t> GetTextureTable() const { return m_pDocument->GetInstance().getImageTable(); }
    /// Shows a texture in place of the picture of that name. False when the movie has none.
    bool SetImage(std::string_view bitmapName, std::uint32_t texture);

    /// Calls the movie's "flash_function", then plays one frame.
    virtual void Update();
    /// Inside a draw list.
    virtual void Draw();
    /// Once a frame, from anywhere before the glyph cache's scene has been drawn: has the movie's new texts printed
    /// there. Without that scene they go on being printed glyph by glyph.
    virtual void draw_update_text();

    void SetUpdateEnable(bool enable) override { m_bUpdateEnable = enable; }
    void SetDrawEnable(bool enable) override { m_bDrawEnable = enable; }
    bool IsUpdateEnable() const override { return m_bUpdateEnable; }
    bool IsDrawEnable() const override { return m_bDrawEnable; }
    void GetPosition(float& x, float& y) const override;
    void SetPosition(float x, float y) override;
    void GetScale(float& x, float& y) const override;
    void SetScale(float x, float y) override;
    void SetAlpha(int percent) override;
    int GetCurrentFrame() const override;
    int GetTotalFrames() const override;
    void Restart() override;
    LayoutFlashDocumentAlpha& GetDocument() override { return *m_pDocument; }
    void PlaySE(int tone) override;
    bool PlaySEOfBank(int bank, int tone) override;
    bool PlaySELoop(int tone, int loopIndex) override;
    bool PlaySELoopOfBank(int bank, int tone, int loopIndex) override;
    bool StopSELoop(int loopIndex) override;
    void PlaySEDecide() override;
    void PlaySECancel() override;
    void PlaySEMove() override;
    bool IsSEEnable() const override;
    void SetSEEnable(bool enable) override;
    void CleanFontCache() override;
    void SetUserValueTable(std::span<const int> values) override;

protected:
    /// At the end of every creation.
    virtual void OnCreate(const MoviePackage& /*package*/) {}

private:
    /// A frame that is dropped loses what was printed in it, so a cleaning is repeated until four have been shown.
    enum FontClean : int { kCleanIdle, kCleanPrint, kCleanWait1, kCleanWait2, kCleanWait3, kCleanDone };

    static void RunTextUpdates();
    void StepFontClean(bool printed);
    Sys::Flash::Content& GetTextCache() { return m_pDocument->GetInstance().getContent(); }

    std::unique_ptr<LayoutFlashDocumentAlpha> m_pDocument;  ///< Never null.
    std::string m_movieName = "EVENT_FONT00";
    std::string m_textureName = "EVENT_FONT00";
    FontClean m_eFontClean = kCleanIdle;
    bool m_bUpdateEnable = true;
    bool m_bDrawEnable = true;
    bool m_bCreated = false;
    bool m_bTextUpdateQueued = false;
};
