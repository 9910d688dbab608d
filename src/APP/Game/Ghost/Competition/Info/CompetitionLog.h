// The log lines that all classes of the competition's resource share.
#pragma once

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/System/Log/Log.h"

/// As a member, it logs the making and the end of its owner.
class LifeLog {
public:
    explicit LifeLog(const char* className) : m_pClassName(className) {
        Sys::Printf(Sys::kLogInfo, "[ %s ] :: [ %s ]\n", className, className);
    }
    ~LifeLog() { Sys::Printf(Sys::kLogInfo, "[ %s ] :: [ ~%s ]\n", m_pClassName, m_pClassName); }

private:
    const char* m_pClassName;
};

/// Answers `isThere`, and names what is missing when it is not.
inline bool RequirePart(bool isThere, const char* operation, const char* part) {
    if (!isThere) {
        Sys::Printf(Sys::kLogError, "[%s] None %s\n", operation, part);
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
