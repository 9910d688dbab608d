// Requests to the platform's scheduling daemon: the process never changes a thread's scheduling itself.
//
// Every request answers 0 when it was written, -1 when no daemon listens and -2 after a short write. None blocks.
// Policies are SCHED_OTHER and SCHED_RR of <sched.h>; of a name the first 16 characters are sent.
#pragma once

#include <cstdint>

enum class qoSchedulingCommand : std::int32_t {
    SetScheduling = 30,  ///< The words are the policy and the priority.
    OneArgument = 40,    ///< The daemon's other two commands, which the game never sends.
    TwoArguments = 50,
};

/// The calling thread's kernel id.
int qoThreadGetId();

int qoThreadRequestPriority(int threadId, qoSchedulingCommand command, int first, int second, const char* name);

int qoThreadSetPriority(int threadId, int policy, int priority, const char* name);
int qoThreadSetSelfPriority(int policy, int priority, const char* name);

/// The weight runs from 0, the policy's lowest priority, to 1, its highest.
int qoThreadSetPriorityWeight(int threadId, int policy, float weight, const char* name);
int qoThreadSetSelfPriorityWeight(int policy, float weight, const char* name);

/// Names another pipe than "/var/schedprd/pipe". Call it before any thread starts; the text must stay valid.
void qoThreadSetDaemonPipe(const char* path);
