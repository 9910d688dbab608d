// A journal of requests and responses, in "eventlog.db" of the working directory. Rows are never removed. Any thread.
#pragma once

#include <memory>
#include <string>

namespace Sys {

class EventLog {
public:
    EventLog();

    /// Needed once, before the first put; false when the table exists. Throws when the file cannot be opened.
    bool createTable();

    bool putRequest(const std::string& name);
    bool putRequest(const std::string& name, const std::string& content);
    bool putResponse(const std::string& name, const std::string& status, const std::string& content);

    /// The response of that name that was stored last. False leaves `status` and `content` untouched.
    bool getLastResponse(const std::string& name, std::string& status, std::string& content);

private:
    class Impl;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Sys
