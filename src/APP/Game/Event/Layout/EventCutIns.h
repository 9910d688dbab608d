// The cut-ins that slide over the picture while an event scene or a story race runs: six event cut-ins (a face and a
// line of dialogue) and twelve race cut-ins (a face and a line, replaceable pictures, or one, two or four faces with a
// "set_selif" choice). Each movie is loaded once and reused; where a cut-in shows and how it moves is its movie's.
// Their lines are published under eight text keys, which the movies' texts show. Main thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "APP/Layout/Base/LayoutScreen.h"

class EventLayoutEventResource;

/// Publishes a line under a cut-in's text key; the movies' texts of that key show it from then on.
void SetCutInSelifText(const char* key, const std::string& text);
/// The line published under a cut-in's text key, or null.
const char* GetCutInSelifText(const char* key);
/// Installs the resolver that shows the published lines, and the menus' texts for every other key.
void InstallCutInTextResolver();
/// Drops every published line.
void ClearCutInSelifTexts();

/// Loading, and not given up: a movie whose files are missing is logged and never shows.
bool IsLayoutStillLoading(MenuLayoutStartSelFlashBase& layout);

/// What every cut-in member adds to its movie.
class EventCutInMember : public MenuLayoutStartSelFlashBase {
public:
    EventCutInMember(int number, std::string_view movie) : MenuLayoutStartSelFlashBase(movie), m_id(number) {}

    void In() override;
    void Out() override;
    void Update() override;

    bool IsStillLoading() { return IsLayoutStillLoading(*this); }
    int GetNumber() const { return m_id; }
    bool IsInFlag() const { return m_flag_in; }
    bool IsOutFlag() const { return m_flag_out; }
    /// The picture index of an image name found when the movie was made; -1 without it.
    int ImageIndex(int which) const { return which >= 0 && which < kImageCount ? m_texIndex[which] : -1; }
    /// Writes a texture id into a picture of the movie; nothing without the movie or the picture.
    void PutTexture(int imageIndex, int textureId);

    static constexpr int kImageCount = 7;

protected:
    /// Once the movie's content exists: the indices of the member's images.
    virtual void OnCreate();
    virtual std::vector<const char*> ImageNames() const = 0;

    bool m_flag_out = false;
    bool m_flag_in = false;
    int m_id = 0;
    std::array<int, kImageCount> m_texIndex{-1, -1, -1, -1, -1, -1, -1};
    const LayoutFlashDocumentAlpha* m_flashData = nullptr;  ///< The movie, once made.

private:
    bool m_bCreatedSeen = false;
};

/// A face and one line of dialogue.
class EventCutInSpeaker : public EventCutInMember {
public:
    EventCutInSpeaker(int number, std::string_view movie, const char* textKey)
        : EventCutInMember(number, movie), m_pTextKey(textKey) {}

    void Update() override;
    /// Into the picture "event_cutin_face_r000.tga"; nothing before the movie exists.
    void SetFaceTex(int textureId);
    void SetMessageList(std::vector<std::string>* list, unsigned message);
    void SelectMessage(unsigned message);
    const char* GetTextKey() const { return m_pTextKey; }

protected:
    std::vector<const char*> ImageNames() const override;
    void OnCreate() override;

private:
    void UpdateText();

    int m_faceTexIndex = -1;
    const char* m_pTextKey;
    unsigned m_messageNo = 0;
    std::vector<std::string>* m_messageList = nullptr;
    std::vector<std::string>* m_messageListSeen = nullptr;
    bool m_isTextDirty = false;
};

class EventLayoutEventCutIn_FA final : public EventCutInSpeaker {
public:
    explicit EventLayoutEventCutIn_FA(int number);

    void Draw() override;
    void DrawUpdateText() override;
};

class EventLayoutRaceCutIn_N final : public EventCutInSpeaker {
public:
    EventLayoutRaceCutIn_N(int number, std::string_view movie, const char* textKey)
        : EventCutInSpeaker(number, movie, textKey) {}

    void In() override;
};

/// Pictures to replace, no line.
class EventLayoutRaceCutIn_Tex final : public EventCutInMember {
public:
    using EventCutInMember::EventCutInMember;

    void SetFaceTex0(int textureId);
    void SetFaceTex1(int textureId);
    /// The picture of that face slot for this cut-in's number; any slot for the start name.
    void SetFaceTex(int slot, int textureId);

protected:
    std::vector<const char*> ImageNames() const override;
};

/// One, two or four faces, and the movie's "set_selif".
class EventLayoutRaceCutIn_Ex final : public EventCutInMember {
public:
    using EventCutInMember::EventCutInMember;

    void SetFaceTex0(int textureId);
    void SetFaceTex1(int textureId);
    void SetFaceTex2(int textureId);
    void SetFaceTex3(int textureId);
    void SetFaceTex(int slot, int textureId);
    void SetSelif(int value);

protected:
    std::vector<const char*> ImageNames() const override;
};

inline constexpr int kEventCutInCount = 6;
inline constexpr int kRaceCutInCount = 12;

/// The six event cut-ins, taken through the skeleton's life cycle in their numbers' order.
class EventLayoutEventCutIn final : public LayoutScreen {
public:
    EventLayoutEventCutIn();
    ~EventLayoutEventCutIn() override;

    /// Starts loading every member, its update and draw left as they are.
    void Create() override;
    /// A member whose files are missing holds nothing up.
    bool IsLoading() override;
    void SetFaceTex(const EventLayoutEventResource& resource, int entry, int number);
    void SetMessage(const EventLayoutEventResource& resource, int file, int message, int number);
    void SetEnable(bool on, int number);
    void ResetInOut();
    void In(int number);
    void Out(int number);
    /// With the texts of the published lines.
    void DrawUpdateText() override;

    EventLayoutEventCutIn_FA* Get(int number);

private:
    std::array<std::unique_ptr<EventLayoutEventCutIn_FA>, kEventCutInCount> m_members;
    std::array<std::vector<std::string>, kEventCutInCount> m_messages;
};

/// The twelve race cut-ins. They are made in the order of their table, and updated and drawn in an order of their
/// own, which is the skeleton's order of its movies.
class EventLayoutRaceCutIn final : public LayoutScreen {
public:
    EventLayoutRaceCutIn();
    ~EventLayoutRaceCutIn() override;

    /// Starts loading every member in the order of the table, its update and draw left as they are.
    void Create() override;
    /// A member whose files are missing holds nothing up.
    bool IsLoading() override;
    /// Only while every member is still being released: it answers false once any one of them has gone.
    bool IsRemoving() const override { return IsEveryMovieRemoving(); }
    void SetFaceTex(const EventLayoutEventResource& resource, int slot, int entry, int number);
    void SetMessage(const EventLayoutEventResource& resource, int file, int message, int number);
    void SetEnable(bool on, int number);
    void SetSelif(int value, int number);
    void ResetInOut();
    bool IsIn() const;
    void OutAll();
    void In(int number);
    void Out(int number);
    /// With the texts of the published lines.
    void DrawUpdateText() override;

    EventCutInMember* Get(int number);

private:
    std::array<std::unique_ptr<EventCutInMember>, kRaceCutInCount> m_members;  ///< In the order they are made.
    std::array<std::vector<std::string>, 2> m_messages;
};
