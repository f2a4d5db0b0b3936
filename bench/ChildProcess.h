#pragma once

#include "ProcessorUsage.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

// Benchmark runs in child processes, so each run's peak memory is its own.
struct Measure {
    double seconds;
    long peakKiB;
    // Processor time of the run (user and system): on a machine busy with other work it varies far less
    // than the wall time.
    double cpuSeconds;
    // The same apart, with the run's minor page faults.
    ProcessorUsage used;
};

// Runs the work in a child process: its wall time and its peak resident memory.
inline Measure InChild(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "run failed: %s\n", e.what());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("child run failed");
    const ProcessorUsage used = ProcessorUsage::From(usage);
    return {seconds, usage.ru_maxrss, used.User + used.System, used};
}

// The better of two measures of the same work: the shorter wall and processor time each, and the larger
// peak memory; the user and system time and the faults of the run with less processor time.
inline Measure Faster(const Measure& a, const Measure& b) {
    const Measure& lesser = a.cpuSeconds <= b.cpuSeconds ? a : b;
    return {std::min(a.seconds, b.seconds), std::max(a.peakKiB, b.peakKiB), lesser.cpuSeconds, lesser.used};
}

// The peak memory of a child that does nothing, the base the benchmarks measure memory above.
inline long IdleChildKiB() {
    return InChild([] {}).peakKiB;
}

// The machine may be busy: the fastest of three runs (wall and processor time each), and the largest peak
// memory among them. A first run longer than onceOver seconds is not repeated: its slowness is the finding.
inline Measure Fastest(const std::function<void()>& work, double onceOver = std::numeric_limits<double>::infinity()) {
    Measure best = InChild(work);
    if (best.seconds > onceOver) return best;
    for (int i = 0; i < 2; ++i) best = Faster(best, InChild(work));
    return best;
}

// Work for a child process: sqlite3 with the arguments, its standard output written to the file.
inline std::function<void()> SqliteRun(const std::string& out, const std::vector<std::string>& arguments) {
    return [out, arguments] {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) throw std::runtime_error("cannot write " + out);
        std::vector<char*> argv{const_cast<char*>("sqlite3")};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp("sqlite3", argv.data());
        throw std::runtime_error("cannot run sqlite3");
    };
}
