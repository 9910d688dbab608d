// The files that a car loader wants, read in the background one at a time and handed over in order. Main thread only.
#pragma once

#include <deque>
#include <functional>

#include "APP/Game/Car/Loading/ConvFileData.h"

class CarFileQueue {
public:
    /// By which the loader knows a request again. The files of one request share it.
    struct Key {
        int kind = 0;
        int subject = 0;
        int detail = 0;

        bool operator==(const Key&) const = default;
    };

    struct Read {
        Key key;
        std::string path;
        std::function<void(ConvFileData&)> consume;  ///< Not called for a file that cannot be read.
        std::function<bool()> isWanted = {};         ///< If set, asked when the file's turn comes.
    };

    /// The loader's lines when it ends with reads still queued: the count once, then each dropped read's number.
    struct TermTexts {
        const char* count;
        const char* dropped;
    };

    explicit CarFileQueue(const TermTexts& texts) : m_termTexts(texts) {}

    bool contains(const Key& key) const;
    bool isEmpty() const { return m_reads.empty(); }

    /// The read starts at once when nothing is ahead of it.
    void push(Read read);

    /// Once a frame: hands over the file that has arrived and starts the next. True when nothing is left.
    bool update();

    /// Waits for the read that is under way, and drops all.
    void term();

private:
    void startNext();

    TermTexts m_termTexts;
    std::deque<Read> m_reads;
    ConvFileData m_file;  ///< While in use, the front's.
};
