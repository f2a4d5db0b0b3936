#pragma once

#include <sys/resource.h>

// The user and system time and the minor page faults (pages faulted in without reading a file) the system counted
// for a process or a thread: memory handed back to the system and asked for again shows in the last two.
struct ProcessorUsage {
    double User = 0;
    double System = 0;
    long Faults = 0;

    static ProcessorUsage From(const rusage& usage) {
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        return {seconds(usage.ru_utime), seconds(usage.ru_stime), usage.ru_minflt};
    }
    // This thread's so far.
    static ProcessorUsage OfThisThread() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return From(usage);
    }
    ProcessorUsage operator-(const ProcessorUsage& earlier) const {
        return {User - earlier.User, System - earlier.System, Faults - earlier.Faults};
    }
    ProcessorUsage& operator+=(const ProcessorUsage& more) {
        User += more.User;
        System += more.System;
        Faults += more.Faults;
        return *this;
    }
};
