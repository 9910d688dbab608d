// The log lines that all classes of the competition's resource share.
#pragma once

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/System/Log/Log.h"

/// As a member, it logs the making and the end of its owner: `line` with `name`, then with `endName`.
class LifeLog {
public:
    LifeLog(const char* line, const char* name, const char* endName) : m_pLine(line), m_pEndName(endName) {
        Sys::Printf(Sys::kLogInfo, line, name);
    }
    ~LifeLog() { Sys::Printf(Sys::kLogInfo, m_pLine, m_pEndName); }

private:
    const char* m_pLine;
    const char* m_pEndName;
};

/// Answers `isThere`; when it is not, logs `missing`, the line that names what is missing, with the operation.
inline bool RequirePart(bool isThere, const char* missing, const char* operation) {
    if (!isThere) {
        Sys::Printf(Sys::kLogError, missing, operation);
    }
    return isThere;
}

inline bool RequireLoadType(GHOST_COMPETITION_LOAD_TYPE loadType, const char* operation,
                            GHOST_COMPETITION_LOAD_TYPE last = kCompetitionLoadAwards) {
    if (loadType > last) {
        Sys::Printf(Sys::kLogError, "[%s] None LoadType:%d\n", operation, static_cast<int>(loadType));
    }
    return loadType <= last;
}
