/*
 * Loads the message files and pictures named by its path lists and hands them out by list index.
 * StartLoad arms two independent state machines, and each Update moves each of them at most one
 * step: request the reads, wait for them, then register. Messages are parsed on the calling
 * thread, while textures go to the LoadRequest worker, which calls execute(). The atomic texture
 * step guards what both threads touch: during Registering the texture table, paths and handles
 * belong to the worker. IsBusy turns false once both machines have finished.
 */
#include "APP/Game/Event/Layout/EventLayoutEventResource.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "APP/Game/Event/Data/ScannerBase.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"

namespace {

// Longest text kept, counted in bytes and not in characters.
constexpr std::size_t kMessageSize = 511;
constexpr std::uint32_t kRegisterFlags = 1;
constexpr int kTextureMemoryCounter = 3;

// A read counts only when it both succeeded and left data; a read still running or failed gives
// false.
bool Loaded(const Sys::File::Handle& handle) {
    return handle.result == Sys::File::Handle::kSucceeded && handle.data != nullptr;
}

}  // namespace

// Texts keep file order, so a text's position here is the message number GetMessage expects. A
// read that fails part way ends the loop and returns the texts gathered so far.
std::vector<std::string> parseEventMessages(std::span<const std::uint8_t> text) {
    ScannerBase scanner;
    scanner.SetText(text);
    scanner.SkipTo("<DATA>");
    std::vector<std::string> messages;
    while (scanner.HasBefore("<MES>", nullptr)) {
        std::string message;
        if (!scanner.ReadText(message, "<MES>", nullptr) || !scanner.SkipTo("<MES>")) {
            break;
        }
        // A 600-byte text is cut to its first 511 bytes; shorter ones pass unchanged. The text is
        // stored before the closing tag is looked for, so a last element without one is still
        // kept.
        messages.push_back(message.substr(0, kMessageSize));
        // An element that is never closed ends the file: the reader could not move on.
        if (!scanner.SkipTo("</MES>")) {
            break;
        }
    }
    return messages;
}

EventLayoutEventResource::EventLayoutEventResource() : LoadRequestExecute("EventLayoutEventResource") {
    m_textureIds.fill(-1);
}

// The worker holds a pointer to this object while it registers, so the wait comes before any
// member goes. The texture bank is not released here; ClearTextures does that.
EventLayoutEventResource::~EventLayoutEventResource() {
    DropTextureLoads();
    ClearMessages();
}

// Paths and handles grow together, so one index serves both. Each handle has its own allocation
// because a running read refers to it, and growing the vector must not move it. Repeated paths are
// accepted and get their own index. Do not call this while the worker registers, since execute()
// walks the same lists.
int EventLayoutEventResource::AddTexture(std::string_view path) {
    m_texturePaths.emplace_back(path);
    m_textureHandles.push_back(std::make_unique<Sys::File::Handle>());
    return static_cast<int>(m_texturePaths.size()) - 1;
}

int EventLayoutEventResource::AddMessageFile(std::string_view path) {
    m_messagePaths.emplace_back(path);
    m_messageHandles.push_back(std::make_unique<Sys::File::Handle>());
    return static_cast<int>(m_messagePaths.size()) - 1;
}

// Replaces the whole list; the clearing may block until the worker is done. Nothing is read until
// StartLoad and the next Update.
void EventLayoutEventResource::SetTextureList(const std::vector<std::string>& paths) {
    ClearTextures();
    for (const std::string& path : paths) {
        AddTexture(path);
    }
}

void EventLayoutEventResource::SetMessageList(const std::vector<std::string>& paths) {
    ClearMessages();
    for (const std::string& path : paths) {
        AddMessageFile(path);
    }
}

// Returns the first match, which StepTextures relies on to tell an original from a repeat. The
// comparison is exact, including case.
int EventLayoutEventResource::FindTexture(std::string_view path) const {
    const auto found = std::find(m_texturePaths.begin(), m_texturePaths.end(), path);
    return found == m_texturePaths.end() ? -1 : static_cast<int>(found - m_texturePaths.begin());
}

// Only arms the machines; the reads are requested by the next Update. The busy flags go up here
// already, so a caller that polls IsBusy before that Update does not take the load for finished.
void EventLayoutEventResource::StartLoad() {
    m_messageStep = Step::Start;
    m_bMessageBusy = true;
    m_textureStep = Step::Start;
    m_bTextureBusy = true;
}

void EventLayoutEventResource::Update() {
    StepMessages();
    StepTextures();
    // The counters belong to the main thread; the worker only adds up what it registered.
    if (const std::int64_t bytes = m_registeredBytes.exchange(0); bytes != 0) {
        Sys::Performance::AddMemory(kTextureMemoryCounter, bytes);
    }
}

void EventLayoutEventResource::StepMessages() {
    switch (m_messageStep) {
    case Step::Start:
        m_bMessageBusy = true;
        m_messageStep = Step::Loading;
        for (std::size_t file = 0; file < m_messagePaths.size(); ++file) {
            Sys::File::Load(m_messagePaths[file], *m_messageHandles[file]);
        }
        return;
    case Step::Loading:
        // An empty list has nothing loading, so it passes straight on to the next step.
        if (std::ranges::any_of(m_messageHandles, [](const auto& handle) { return Sys::File::IsLoading(*handle); })) {
            return;
        }
        for (std::size_t file = 0; file < m_messagePaths.size(); ++file) {
            if (Loaded(*m_messageHandles[file])) {
                Sys::Printf(Sys::kLogInfo, "===========================EventLayoutEventResource Load[ %s ] \n",
                            m_messagePaths[file].c_str());
            }
        }
        m_messageStep = Step::Register;
        return;
    case Step::Register: {
        const std::size_t files = std::min<std::size_t>(m_messagePaths.size(), kEventResourceEntries);
        // One list per file, even for a file that failed to load, so the file indexes given by
        // AddMessageFile still fit. With 600 files, 512 lists are made, yet all 600 handles are
        // freed below.
        m_messages.assign(files, {});
        for (std::size_t file = 0; file < m_messageHandles.size(); ++file) {
            if (file < files && Loaded(*m_messageHandles[file])) {
                m_messages[file] = parseEventMessages(m_messageHandles[file]->GetBytes());
            }
            Sys::File::FreeData(*m_messageHandles[file]);
        }
        m_messageStep = Step::Idle;
        m_bMessageBusy = false;
        return;
    }
    case Step::Idle:
    case Step::Registering:
        return;
    }
}

void EventLayoutEventResource::StepTextures() {
    const std::size_t entries = m_texturePaths.size();
    if (entries >= kEventResourceEntries) {
        Sys::Printf(Sys::kLogError, "Err size [ %d ] \n", static_cast<int>(entries));
    }
    const std::size_t held = std::min<std::size_t>(entries, kEventResourceEntries);
    switch (m_textureStep.load()) {
    case Step::Start:
        m_bTextureBusy = true;
        m_textureStep = Step::Loading;
        for (std::size_t entry = 0; entry < held; ++entry) {
            // For the paths A, B, A the table becomes 0, 1, 0 and only entries 0 and 1 are read.
            // Until execute() has run, the table holds these list indexes and not texture ids.
            const int first = FindTexture(m_texturePaths[entry]);
            m_textureIds[entry] = first;
            if (first == static_cast<int>(entry)) {
                Sys::File::Load(m_texturePaths[entry], *m_textureHandles[entry]);
            }
        }
        return;
    case Step::Loading:
        if (std::ranges::any_of(m_textureHandles, [](const auto& handle) { return Sys::File::IsLoading(*handle); })) {
            return;
        }
        for (std::size_t entry = 0; entry < held; ++entry) {
            if (Loaded(*m_textureHandles[entry])) {
                Sys::Printf(Sys::kLogInfo, "===========================EventLayoutEventResource Load[ %s ] \n",
                            m_texturePaths[entry].c_str());
            }
        }
        m_textureStep = Step::Register;
        return;
    case Step::Register: {
        LoadRequest* const service = LoadRequest::GetInstance();
        // Without a load service the registration runs right here, on the calling thread.
        if (service == nullptr) {
            execute();
            return;
        }
        if (!service->IsIdle()) {
            return;
        }
        // Set before the request, because the worker may finish execute() and store Idle before
        // Request returns; setting it afterwards would overwrite Idle and leave the load stuck. A
        // refused request goes back to Register and is tried again on the next Update.
        m_textureStep = Step::Registering;
        if (!service->Request(this)) {
            m_textureStep = Step::Register;
        }
        return;
    }
    case Step::Idle:
    case Step::Registering:
        return;
    }
}

// Turns the indexes left by StepTextures into texture ids. It must go upwards, because a repeat
// copies the id its original has already received: 0, 1, 0 becomes 0x78000000, 0x78000001,
// 0x78000000.
int EventLayoutEventResource::execute() {
    const std::size_t held = std::min<std::size_t>(m_texturePaths.size(), kEventResourceEntries);
    for (std::size_t entry = 0; entry < held; ++entry) {
        const int first = m_textureIds[entry];
        if (first != static_cast<int>(entry)) {
            // An entry still at -1, such as one added after the reads were requested, stays at -1.
            m_textureIds[entry] = first >= 0 && first < static_cast<int>(entry) ? m_textureIds[first] : -1;
            continue;
        }
        // The id is used up before the read is checked, so a missing file still has an id, but no
        // texture is registered under it. The numbering runs on until ClearTextures, so a second
        // load without clearing gets new ids.
        const std::uint32_t id = kEventTextureIdBase + m_nextTextureId++;
        m_textureIds[entry] = static_cast<int>(id);
        Sys::File::Handle& handle = *m_textureHandles[entry];
        if (!Loaded(handle)) {
            Sys::Printf(Sys::kLogInfo, "===========================EventLayoutEventResource ERR Not File ID [%d]\n",
                        static_cast<int>(entry));
            continue;
        }
        m_registeredBytes += static_cast<std::int64_t>(handle.GetBytes().size());
        Sys::Util::SysTextureLoadBank(handle.GetBytes(), id, kRegisterFlags, kEventTextureBank);
        Sys::File::FreeData(handle);
    }
    // Leaving Registering releases DropTextureLoads, after which the lists may be cleared, so this
    // comes after the last use of the table and handles.
    m_textureStep = Step::Idle;
    m_bTextureBusy = false;
    return 0;
}

int EventLayoutEventResource::GetTextureId(int entry) const {
    return entry >= 0 && entry < kEventResourceEntries ? m_textureIds[entry] : -1;
}

// Returns a copy, which stays valid after ClearMessages.
std::string EventLayoutEventResource::GetMessage(int file, int message) const {
    if (file < 0 || file >= static_cast<int>(m_messages.size())) {
        return {};
    }
    const std::vector<std::string>& messages = m_messages[file];
    return message >= 0 && message < static_cast<int>(messages.size()) ? messages[message] : std::string();
}

void EventLayoutEventResource::CopyMessages(int file, std::vector<std::string>& messages) const {
    // Cleared first, so a file index out of range leaves the caller with an empty list and not
    // with old texts.
    messages.clear();
    if (file >= 0 && file < static_cast<int>(m_messages.size())) {
        messages = m_messages[file];
    }
}

// Must not run on the worker itself, which would then wait for its own registration to end.
void EventLayoutEventResource::DropTextureLoads() {
    // The worker may still be writing the table; nothing may go before it has finished.
    while (m_textureStep.load() == Step::Registering) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& handle : m_textureHandles) {
        Sys::File::FreeData(*handle);
    }
}

// The wait comes first so that the worker cannot add a texture to the bank after its release. With
// the bank empty, the ids can start again at 0x78000000.
void EventLayoutEventResource::ClearTextures() {
    DropTextureLoads();
    Sys::Util::SysTextureReleaseBank(kEventTextureBank);
    m_texturePaths.clear();
    m_textureHandles.clear();
    m_textureIds.fill(-1);
    m_nextTextureId = 0;
    m_textureStep = Step::Idle;
    m_bTextureBusy = false;
}

void EventLayoutEventResource::ClearMessages() {
    for (const auto& handle : m_messageHandles) {
        Sys::File::FreeData(*handle);
    }
    m_messagePaths.clear();
    m_messageHandles.clear();
    m_messages.clear();
    m_messageStep = Step::Idle;
    m_bMessageBusy = false;
}
