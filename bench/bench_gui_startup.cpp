// Whole processes, started and waited for: the desktop program to its first shown window
// beside a Qt hello-world of the same Qt, and the pictures of --render (a 64 x 64 word map's
// grid beside the overview of an empty project), each on the offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

void BM_StartupToFirstWindowQtHelloWorld(benchmark::State& state) {
    Run(state, {TARVELO_HELLO_PROBE});
}
BENCHMARK(BM_StartupToFirstWindowQtHelloWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupToFirstWindowDesktop(benchmark::State& state) {
    Run(state, {TARVELO_DESKTOP_PROBE});
}
BENCHMARK(BM_StartupToFirstWindowDesktop)->Unit(benchmark::kMillisecond)->UseRealTime();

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
