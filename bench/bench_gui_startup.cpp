// Whole processes on the offscreen platform: the desktop program's start-up to its first
// painted window beside a Qt hello-world of the same Qt (each probe reports the moment it has
// painted; what the process does on its way out is not start-up), the two compared within
// one run, and the pictures of --render (a 64 x 64 word map's grid beside the overview of an
// empty project) as whole processes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs the program with its arguments; false when it cannot be started or fails.
bool RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts a probe and returns the seconds from just before its start to the moment it reports
// on its standard output (its first painted window); none when it cannot be started, reports
// nothing or fails.
std::optional<double> TimeOneStart(const std::string& strProbe) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(strProbe.c_str()), nullptr};
    const long long nStart = MonotonicNanoseconds();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string strOut;
    char buffer[64];
    for (ssize_t n; rc == 0 && (n = read(fds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0) strOut.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    char* pEnd = nullptr;
    const long long nShown = std::strtoll(strOut.c_str(), &pEnd, 10);
    if (pEnd == strOut.c_str() || nShown < nStart) return std::nullopt;
    return static_cast<double>(nShown - nStart) / 1e9;
}

// A start-up right after another program's runs faster or slower by what that program left
// the kernel's page allocator (a hello-world right after the desktop program takes several
// milliseconds longer than after itself), so each timed start follows an untimed start of
// the same probe.
std::optional<double> TimeProbe(const std::string& strProbe) {
    if (!TimeOneStart(strProbe)) return std::nullopt;
    return TimeOneStart(strProbe);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A private settings folder, the offscreen platform and the inputs of the pictures.
struct CSetUp {
    CSetUp() {
        char pattern[] = "/tmp/tarvelo-bench-XXXXXX";
        if (const char* psz = mkdtemp(pattern)) strDir = psz;
        setenv("XDG_CONFIG_HOME", strDir.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        strImage = strDir + "/image.bin";
        std::ofstream image(strImage, std::ios::binary);
        for (int b = 0; b < 57344; ++b)
            image.put(static_cast<char>(b * 7));
        strRdt = strDir + "/map.rdt";
        std::ofstream rdt(strRdt);
        rdt << "BEGIN MAP \"Bench map\"\nID \"M\"\nADDRESS 0x2000\nTYPE 0x2\nCOLS 64\nCOLSTEP 2\n"
               "ROWS 64\nROWSTEP 128\nFORMAT \"%6.1f\"\nSCALE 0.25\nMIN 0\nMAX 16384\nEND\n";
    }
    std::string strDir, strImage, strRdt;
};

CSetUp& SetUp() {
    static CSetUp s_setUp;
    return s_setUp;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
    SetUp();
    for (auto _ : state)
        if (!RunProcess(args)) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
}

void RunProbe(benchmark::State& state, const std::string& strProbe) {
    SetUp();
    for (auto _ : state) {
        const auto seconds = TimeProbe(strProbe);
        if (!seconds) {
            state.SkipWithError(("failed: " + strProbe).c_str());
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_StartupToFirstWindowQtHelloWorld(benchmark::State& state) {
    RunProbe(state, TARVELO_HELLO_PROBE);
}
BENCHMARK(BM_StartupToFirstWindowQtHelloWorld)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StartupToFirstWindowDesktop(benchmark::State& state) {
    RunProbe(state, TARVELO_DESKTOP_PROBE);
}
BENCHMARK(BM_StartupToFirstWindowDesktop)->Unit(benchmark::kMillisecond)->UseManualTime();

// Both start-ups in turn, so that they share whatever load the machine has: the time is the
// desktop program's, the counters the medians of both and the median of the ratios of the
// pairs started one after the other (the figure that counts: the desktop program within 1.2
// times the hello-world), which a load that changes over the run moves least.
void BM_StartupDesktopAgainstQtHelloWorld(benchmark::State& state) {
    SetUp();
    std::vector<double> hello, desktop, ratios;
    for (auto _ : state) {
        const auto helloSeconds = TimeProbe(TARVELO_HELLO_PROBE);
        const auto desktopSeconds = TimeProbe(TARVELO_DESKTOP_PROBE);
        if (!helloSeconds || !desktopSeconds) {
            state.SkipWithError("a start-up probe failed");
            return;
        }
        hello.push_back(*helloSeconds);
        desktop.push_back(*desktopSeconds);
        ratios.push_back(*desktopSeconds / *helloSeconds);
        state.SetIterationTime(*desktopSeconds);
    }
    state.counters["hello_ms"] = Median(hello) * 1e3;
    state.counters["desktop_ms"] = Median(desktop) * 1e3;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_StartupDesktopAgainstQtHelloWorld)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

void BM_RenderOverviewOfAnEmptyProjectProcess(benchmark::State& state) {
    Run(state, {TARVELO_DESKTOP, "--render", "overview", "-o", SetUp().strDir + "/o.png"});
}
BENCHMARK(BM_RenderOverviewOfAnEmptyProjectProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderMapGrid64x64Process(benchmark::State& state) {
    Run(state, {TARVELO_DESKTOP, "--render", "map", "--mode", "grid", "--image", SetUp().strImage,
                "--rdt", SetUp().strRdt, "-o", SetUp().strDir + "/m.png"});
}
BENCHMARK(BM_RenderMapGrid64x64Process)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
