// Runs one program and writes what it cost, for the benchmark driver:
//
//   measure_run OUTPUT PROGRAM [ARGUMENTS...]
//
// OUTPUT gets one line "EXIT WALL USER SYSTEM PEAK_KIB SWITCHES" (seconds to
// the microsecond). A small program of its own, because a child forked from
// a large one (the Python driver) reports that one's size as its peak: the
// kernel keeps the high-water mark of the image replaced by exec.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

double Seconds(const timeval& value) {
    return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: measure_run OUTPUT PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("measure_run: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("measure_run: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("measure_run: wait4");
        return 2;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double wall = static_cast<double>(end.tv_sec - start.tv_sec) +
                        static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror("measure_run: output");
        return 2;
    }
    std::fprintf(out, "%d %.6f %.6f %.6f %ld %ld\n", code, wall, Seconds(usage.ru_utime),
                 Seconds(usage.ru_stime), usage.ru_maxrss, usage.ru_nvcsw + usage.ru_nivcsw);
    return std::fclose(out) == 0 ? code : 2;
}
