// Every text that a screen shows, in UTF-8, by its message id. Main thread only.
//
// The texts are data: one that takes arguments goes through common::FormatMessageText, never through printf.
#pragma once

#include <cstdint>

#include "APP/System/Message/MessageDataBase.h"

namespace Sys {

/// A message id read as the decimal digits TTSSNNNN.
struct MessageIDInfo {
    std::uint8_t table;
    std::uint8_t section;
    std::uint16_t number;
};

class MessageDBManagerInterface {
public:
    virtual ~MessageDBManagerInterface() = default;

    /// Either path may be null. Ignored unless the database is new or released; ready after three updates.
    virtual void LoadMessageDataBase(const char* residentPath, const char* sectionPath) = 0;
    virtual void ReleaseMessageDataBase() = 0;

    /// A second table, for the ids that the resident one lacks.
    virtual void LoadSectionMessageDataBase(const char* sectionPath) = 0;
    virtual void ReleaseSectionMessageDataBase() = 0;

    /// Once a frame.
    virtual void Update() = 0;

    /// True before any load and after a finished one. A file that cannot be read never finishes.
    virtual bool IsReady() const = 0;

    virtual MessageIDInfo GetMessageIDInfo(std::int32_t id) const = 0;

    /// Never null: " " for an id without a text, "@" for a negative one. Valid until the table is released.
    virtual const char* GetMessageText(std::int32_t id) const = 0;
    virtual bool ExistMessage(std::int32_t id) const = 0;
};

class MessageDBManager final : public MessageDBManagerInterface {
public:
    static constexpr const char* kResidentTablePath = "sim:data/MsgDB/MsgDB.lua";

    /// Both create the instance when there is none.
    static MessageDBManager& GetInstance();
    static void Initialize();
    static void Finalize();

    MessageDBManager();
    ~MessageDBManager() override;

    void LoadMessageDataBase(const char* residentPath, const char* sectionPath) override;
    void ReleaseMessageDataBase() override;
    void LoadSectionMessageDataBase(const char* sectionPath) override;
    void ReleaseSectionMessageDataBase() override;
    void Update() override;
    bool IsReady() const override;
    MessageIDInfo GetMessageIDInfo(std::int32_t id) const override;
    const char* GetMessageText(std::int32_t id) const override;
    bool ExistMessage(std::int32_t id) const override;

private:
    MessageDataBase m_dataBase;
};

}  // namespace Sys
