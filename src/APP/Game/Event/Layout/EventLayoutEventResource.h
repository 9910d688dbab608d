// The texts and pictures of a scene's cut-ins: the scene's message file "Message.xmlt", read into numbered texts, and
// the face and cut-in pictures under "tex/" of the scene data, registered with the textures as ids 0x78000000 on.
// Loaded once per set of scenes and stepped once a frame. Main thread; the registration runs on the load worker.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "APP/System/File/File.h"
#include "APP/System/File/LoadRequest.h"

inline constexpr int kEventResourceEntries = 512;  ///< Of textures, and of message files.
inline constexpr std::uint32_t kEventTextureIdBase = 0x78000000;
inline constexpr int kEventTextureBank = 91;

/// Splits a message file into its texts: each "<MES>" after the first "<DATA>", up to the next "<".
std::vector<std::string> parseEventMessages(std::span<const std::uint8_t> text);

class EventLayoutEventResource final : public LoadRequestExecute {
public:
    EventLayoutEventResource();
    ~EventLayoutEventResource() override;

    int AddTexture(std::string_view path);
    int AddMessageFile(std::string_view path);
    void SetTextureList(const std::vector<std::string>& paths);
    void SetMessageList(const std::vector<std::string>& paths);
    int FindTexture(std::string_view path) const;

    void StartLoad();
    void Update();
    bool IsMessageBusy() const { return m_bMessageBusy; }
    bool IsTextureBusy() const { return m_bTextureBusy.load(); }
    bool IsBusy() const { return IsMessageBusy() || IsTextureBusy(); }

    /// -1 for an entry outside the table or not yet registered.
    int GetTextureId(int entry) const;
    /// Empty outside the lists.
    std::string GetMessage(int file, int message) const;
    void CopyMessages(int file, std::vector<std::string>& messages) const;

    void ClearTextures();
    void ClearMessages();

    int execute() override;

private:
    enum class Step { Idle, Start, Loading, Register, Registering };

    void StepMessages();
    void StepTextures();
    /// Waits for the worker and for the reads, then frees every read.
    void DropTextureLoads();

    Step m_messageStep = Step::Idle;
    bool m_bMessageBusy = false;
    std::vector<std::string> m_messagePaths;
    std::vector<std::unique_ptr<Sys::File::Handle>> m_messageHandles;
    std::vector<std::vector<std::string>> m_messages;

    std::atomic<Step> m_textureStep = Step::Idle;
    std::atomic<bool> m_bTextureBusy = false;
    std::vector<std::string> m_texturePaths;
    std::vector<std::unique_ptr<Sys::File::Handle>> m_textureHandles;
    std::array<int, kEventResourceEntries> m_textureIds;
    std::uint32_t m_nextTextureId = 0;
    std::atomic<std::int64_t> m_registeredBytes = 0;  ///< Counted by the worker, handed to the memory counter here.
};
