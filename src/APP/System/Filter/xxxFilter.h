// The word filter: judges the texts that players type against the dictionaries of one language. Main thread only.
//
// It reads its dictionaries in the background and runs one check at a time on a thread of its own, driven by the
// update manager. Dropping the last handle first completes every queued check.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "APP/System/Filter/Normalize.h"

namespace Sys::xxxFilter {

struct Result {
    bool done = false;
    bool acceptable = false;  ///< Meaningful once done.
};

class xxxFilter {
public:
    static std::shared_ptr<xxxFilter> Create(Language language);

    virtual ~xxxFilter() = default;

    /// Each queues a text and answers a result to be tested once a frame.
    std::shared_ptr<Result> Check(std::wstring text);
    std::shared_ptr<Result> Check(std::string_view sjisText);
    std::shared_ptr<Result> CheckUtf8(std::string_view text);

    /// Each waits for the dictionaries and judges the text on the calling thread. True when it is acceptable.
    bool CheckBlocking(std::wstring_view text);
    bool CheckBlocking(std::string_view sjisText);
    bool CheckBlockingUtf8(std::string_view text);

    /// All dictionaries are read.
    bool IsReady() const;

private:
    class impl;

    explicit xxxFilter(std::shared_ptr<impl> implementation) : m_spImpl(std::move(implementation)) {}

    std::shared_ptr<impl> m_spImpl;
};

}  // namespace Sys::xxxFilter
