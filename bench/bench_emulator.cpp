// The emulator link's cost per exchanged byte against the simulated device on a
// pseudo-terminal, where the wire itself costs nothing: what is measured is the program's
// own overhead (and the simulated device's turnaround). At 57600 baud one request and answer
// takes about 347 us on the wire; the overhead must stay under 35 us per exchange.
#include "base/MemorySet.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "emulator/ChangePacket.h"
#include "emulator/EmulatorLink.h"
#include "emulator/EmulatorTransfer.h"

// The simulated device of the tests, compiled into this program.
#include "../tests/emulator/SimulatedEmulator.cpp"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Keeps one real port open across iterations, so that the 100 ms pause of closing the port
// is not counted as per-byte cost.
class CKeptOpenPort : public CSerialPort {
public:
    explicit CKeptOpenPort(CPosixSerialPort& port) : m_port(port) {}
    bool IsOpen() const override { return m_port.IsOpen(); }
    size_t Write(const uint8_t* p, size_t n) override { return m_port.Write(p, n); }
    size_t Read(uint8_t* p, size_t n) override { return m_port.Read(p, n); }
    bool Close() override { return true; }

private:
    CPosixSerialPort& m_port;
};

void RunJob(benchmark::State& state, TransferMode mode, unsigned nBytes, unsigned nExchanges) {
    CSimulatedEmulator sim;
    CPosixSerialPort port;
    if (!port.Open(sim.Device())) {
        state.SkipWithError(port.Error().c_str());
        return;
    }
    std::vector<uint8_t> data(nBytes, 0x5A);
    for (auto _ : state) {
        CTransferJob job;
        job.m_hComPort = std::make_unique<CKeptOpenPort>(port);
        job.m_nBlockAddress[0] = mode == MODE_READ ? 0x2000 : 0x0200;
        job.m_nBlockCount[0] = nBytes;
        job.m_pTransferData = data;
        job.m_nTransferMode = mode;
        CTransferState status;
        RunTransfer(job, status);
        if (status.m_nEmulatorStatus.load() != STATUS_COMPLETE)
            state.SkipWithError("transfer failed");
    }
    // Seconds per exchanged byte (a request and its answer, or a data byte and its mark).
    state.counters["per_byte"] = benchmark::Counter(
        nExchanges, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A 16 KiB read: 16384 request / answer exchanges.
void BM_Read16K(benchmark::State& state) {
    RunJob(state, MODE_READ, 16384, 16384);
}
BENCHMARK(BM_Read16K)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same request / answer exchange written as the plainest loop of system
// calls (write, then a blocking read) on the same simulated device. What the link spends
// beyond this per byte is its own overhead.
void BM_BareRoundTrip16K(benchmark::State& state) {
    CSimulatedEmulator sim;
    int fd = ::open(sim.Device().c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &tio);
    const uint8_t header[7] = {0x41, 0x41, 0x40, 0x00, 0x80, 0x20, 0x81};
    const uint8_t trailer[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        (void)!::write(fd, header, sizeof header);
        for (int i = 0; i < 16384; ++i) {
            uint8_t q = 0xC1, b = 0;
            (void)!::write(fd, &q, 1);
            if (::read(fd, &b, 1) != 1) state.SkipWithError("no answer");
        }
        (void)!::write(fd, trailer, sizeof trailer);
    }
    ::close(fd);
    state.counters["per_byte"] = benchmark::Counter(
        16384, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareRoundTrip16K)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest calibration, 2556 entries (7678 bytes), written without and with verify.
void BM_WriteCalibration2556(benchmark::State& state) {
    RunJob(state, MODE_WRITE, 7678, 7678);
}
BENCHMARK(BM_WriteCalibration2556)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteVerifyCalibration2556(benchmark::State& state) {
    RunJob(state, MODE_WRITE_VERIFY, 7678, 2 * 7678);
}
BENCHMARK(BM_WriteVerifyCalibration2556)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole operation through the link as the panel starts it: packet built, port opened,
// written, verified, port closed (with its 100 ms pause), result polled.
void BM_LinkWriteCalibration2556(benchmark::State& state) {
    CSimulatedEmulator sim;
    CMemorySet memory;
    memory.AddImage(0x1C000);
    memory.AddImage(0x1C000);
    for (int i = 0; i < 2556; ++i)
        memory.m_Image[0].m_pData[i * 40] = 1;
    CScriptedPrompts prompts;
    CMemorySettings settings;
    CEmulatorLink link(memory, &prompts, &settings);
    link.m_strPortDevice = sim.Device();
    for (auto _ : state) {
        if (link.WriteCalibration() != LINK_STARTED) state.SkipWithError("not started");
        while (link.PollTransfer())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (link.Status() != STATUS_COMPLETE) state.SkipWithError(link.StatusText().c_str());
    }
    state.counters["per_byte"] = benchmark::Counter(
        2 * 7678, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LinkWriteCalibration2556)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the largest packet from a 112 KiB pair.
void BM_BuildChangePacket2556(benchmark::State& state) {
    CMemorySet memory;
    memory.AddImage(0x1C000);
    memory.AddImage(0x1C000);
    for (int i = 0; i < 2556; ++i)
        memory.m_Image[0].m_pData[i * 40] = 1;
    CChangePacket packet;
    for (auto _ : state) {
        BuildChangePacket(memory, 0, nullptr, packet);
        benchmark::DoNotOptimize(packet.m_pPacket.data());
    }
}
BENCHMARK(BM_BuildChangePacket2556)->Unit(benchmark::kMicrosecond);

} // namespace
