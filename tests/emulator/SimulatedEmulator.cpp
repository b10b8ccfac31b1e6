/*
 * Plays the device end of a serial link: a worker thread reads what arrives at the terminal's
 * master end and feeds it byte by byte to a state machine, which stores written cells and answers
 * read requests on the same descriptor. One mutex guards the banks, the settings, the record and
 * the parser state. The worker holds it while it reads and handles a batch, so tests can change
 * settings during a transfer. The functions that report results first wait for the queue to drain,
 * then take the lock themselves.
 */
#include "SimulatedEmulator.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Each pair is indexed by bank: kW marks the address and written cells, kR opens a read block, kQ
// requests one byte.
constexpr uint8_t kW[2] = {0x80, 0x82};
constexpr uint8_t kR[2] = {0x81, 0x83};
constexpr uint8_t kQ[2] = {0xC1, 0xC3};
} // namespace

CSimulatedEmulator::CSimulatedEmulator() {
    // With 65536 cells, any uint16_t address is in range, and an increment past 0xFFFF wraps to 0.
    m_banks[0].assign(65536, 0);
    m_banks[1].assign(65536, 0);
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&m_nMaster, &m_nSlave, name, &raw, nullptr) != 0) {
        m_nMaster = m_nSlave = -1;
        return;
    }
    // Programs the tests start must not inherit the device's ends: a copy of the master
    // elsewhere would keep the terminal up after a hang-up.
    fcntl(m_nMaster, F_SETFD, FD_CLOEXEC);
    fcntl(m_nSlave, F_SETFD, FD_CLOEXEC);
    // The slave end stays open here too, so the master never sees a hang-up between two
    // transfers.
    m_strDevice = name;
    // Started last, because the worker uses the descriptors at once. If openpty failed there is no
    // thread, hence the joinable() check in the destructor.
    m_thread = std::thread([this] { Serve(); });
}

CSimulatedEmulator::~CSimulatedEmulator() {
    // The worker must have ended before the descriptors are closed, since it polls the master
    // without the lock.
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_nMaster >= 0) close(m_nMaster);
    if (m_nSlave >= 0) close(m_nSlave);
}

void CSimulatedEmulator::Serve() {
    uint8_t buf[4096];
    while (!m_bStop) {
        bool bIdle = m_nMaster < 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bIdle = bIdle || m_bHeld;
        }
        if (bIdle) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd pfd{m_nMaster, POLLIN, 0};
        // The 10 ms limit bounds how long a stop request goes unnoticed on a quiet line.
        if (poll(&pfd, 1, 10) <= 0 || !(pfd.revents & POLLIN)) continue;
        // Read under the lock, so that Settle() sees every byte either queued or handled.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Checked before reading, for a limit of 0 or one set below the count already received. It
        // also keeps the subtractions below from wrapping.
        if (m_received.size() >= m_nHangUpAfter) {
            HangUp();
            continue;
        }
        if (m_received.size() >= m_nStopReadingAfter) {
            HoldLine();
            continue;
        }
        // Never more than the device is still willing to take.
        const size_t nWilling = std::min({sizeof buf, m_nHangUpAfter - m_received.size(),
                                          m_nStopReadingAfter - m_received.size()});
        // With a limit of 100 and 90 bytes received, at most 10 are read. A failed read gives -1
        // and the loop handles nothing.
        ssize_t n = read(m_nMaster, buf, nWilling);
        for (ssize_t i = 0; i < n; ++i)
            Take(buf[i]);
        // A limit reached by this batch acts now, without waiting for another byte; hanging up
        // wins if both are reached.
        if (m_received.size() >= m_nHangUpAfter)
            HangUp();
        else if (m_received.size() >= m_nStopReadingAfter)
            HoldLine();
    }
}

// The caller holds the lock. The -1 values make the worker idle, end a wait in Settle() and keep
// the destructor from closing the descriptors twice.
void CSimulatedEmulator::HangUp() {
    close(m_nMaster);
    close(m_nSlave);
    m_nMaster = m_nSlave = -1;
}

void CSimulatedEmulator::HoldLine() {
    m_bHeld = true;
    // The terminal's output stays stopped: a write to it is refused at once, and the
    // bytes already queued are never read.
    tcflow(m_nSlave, TCOOFF);
}

void CSimulatedEmulator::HangUpAfter(size_t nBytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compared with the size of m_received, so ClearRecord() restarts the count.
    m_nHangUpAfter = nBytes;
}

void CSimulatedEmulator::StopReadingAfter(size_t nBytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nStopReadingAfter = nBytes;
    if (m_received.size() >= nBytes) HoldLine();
}

void CSimulatedEmulator::SetExtraAnswerBytes(int nExtra, uint8_t nValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nExtraAnswerBytes = nExtra;
    m_nExtraValue = nValue;
}

void CSimulatedEmulator::SetStrayAfterHeader(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stray = bytes;
}

// Called with the lock held. A request beyond the limit is still counted, but the address stays
// put.
void CSimulatedEmulator::Answer() {
    ++m_nRequests;
    const int nLimit = m_nAnswerLimit[m_nBank];
    if (nLimit >= 0 && m_nAnswered >= nLimit) return; // silent from here on in this block
    ++m_nAnswered;
    // Sleeps with the lock held, so Settle() cannot return before the answer is written.
    if (m_delay.count() > 0) std::this_thread::sleep_for(m_delay);
    std::vector<uint8_t> out;
    if (m_bStrayDue) out = m_stray;
    m_bStrayDue = false;
    out.push_back(m_banks[m_nBank][m_nAddress++]);
    out.insert(out.end(), static_cast<size_t>(m_nExtraAnswerBytes), m_nExtraValue);
    (void)!write(m_nMaster, out.data(), out.size());
}

// Called with the lock held; records even the bytes the parser rejects. For example 41 41 40 34 80
// 12 80 (hex) opens a write block in bank 0 at 0x1234: low address byte, bank mark, high address
// byte, then the mark that chooses writing.
void CSimulatedEmulator::Take(uint8_t b) {
    m_received.push_back(b);
    switch (m_state) {
    case IDLE:
        m_state = b == 0x41 ? SYNC1 : IDLE;
        break;
    case SYNC1:
        m_state = b == 0x41 ? SYNC2 : IDLE;
        break;
    case SYNC2:
        m_state = b == 0x40 ? ADDR_LO : IDLE;
        break;
    case ADDR_LO:
        m_nAddress = b;
        m_state = ADDR_W;
        break;
    case ADDR_W:
        m_nBank = b == kW[1] ? 1 : 0;
        m_state = (b == kW[0] || b == kW[1]) ? ADDR_HI : IDLE;
        break;
    case ADDR_HI:
        m_nAddress = static_cast<uint16_t>(m_nAddress | b << 8);
        m_state = MARK;
        break;
    case MARK:
        // The answer limit applies per block, so each new header starts the count again.
        m_nAnswered = 0;
        if (b == kW[m_nBank] || b == kR[m_nBank])
            m_headers.push_back({m_nBank, m_nAddress, b == kW[m_nBank]});
        m_state = b == kW[m_nBank] ? WRITE_DATA : b == kR[m_nBank] ? READ : IDLE;
        m_bStrayDue = m_state == READ && !m_stray.empty();
        break;
    case WRITE_DATA:
        m_nData = b;
        m_state = WRITE_MARK;
        break;
    case WRITE_MARK:
        if (b == kW[m_nBank]) {
            auto it = m_stuck.find({m_nBank, m_nAddress});
            m_banks[m_nBank][m_nAddress] = it == m_stuck.end() ? m_nData : it->second;
            ++m_nAddress;
            m_state = WRITE_DATA;
        } else if (m_nData == 0 && b == 0) {
            // The first trailer zero was taken as data and the second stands where the bank mark
            // belongs, so two are already in. A zero followed by the mark is an ordinary written
            // 0.
            m_nZeros = 2;
            m_state = TRAILER;
        } else {
            m_state = IDLE;
        }
        break;
    case READ:
        if (b == kQ[m_nBank]) {
            Answer();
        } else if (b == 0) {
            // Here the first zero cannot be mistaken for data, so the count starts at 1.
            m_nZeros = 1;
            m_state = TRAILER;
        } else {
            m_state = IDLE;
        }
        break;
    case TRAILER:
        if (b != 0) {
            m_state = IDLE;
        } else if (++m_nZeros == 4) {
            ++m_nTrailers;
            m_state = IDLE;
        }
        break;
    }
}

void CSimulatedEmulator::SetBytes(int nBank, uint16_t nAddress, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (uint8_t b : bytes)
        m_banks[nBank][nAddress++] = b;
}

std::vector<uint8_t> CSimulatedEmulator::Bytes(int nBank, uint16_t nAddress, size_t nCount) {
    // Must come before the lock: Settle() takes the same mutex, which is not recursive.
    Settle();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < nCount; ++i)
        out.push_back(m_banks[nBank][nAddress++]);
    return out;
}

void CSimulatedEmulator::SetAnswerLimit(int nBank, int nCount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nAnswerLimit[nBank] = nCount;
}

void CSimulatedEmulator::SetStuck(int nBank, uint16_t nAddress, uint8_t nValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stuck[{nBank, nAddress}] = nValue;
    // Set at once too, so a read before any write already sees the stuck value.
    m_banks[nBank][nAddress] = nValue;
}

void CSimulatedEmulator::SetAnswerDelay(std::chrono::microseconds delay) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delay = delay;
}

std::vector<uint8_t> CSimulatedEmulator::Received() {
    Settle();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

std::vector<CSimulatedEmulator::Header> CSimulatedEmulator::Headers() {
    Settle();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headers;
}

int CSimulatedEmulator::Trailers() {
    Settle();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nTrailers;
}

int CSimulatedEmulator::Requests() {
    Settle();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nRequests;
}

// Does not settle first, so bytes still queued land in the new record. The parser state is kept,
// and a block in progress carries on.
void CSimulatedEmulator::ClearRecord() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
    m_headers.clear();
    m_nTrailers = 0;
    m_nRequests = 0;
}

// An empty queue seen under the lock means everything was handled, because the worker reads and
// parses under that lock. After 5 seconds it returns regardless.
void CSimulatedEmulator::Settle() {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < tEnd) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            int nQueued = 0;
            // A device that stopped reading leaves its queue as it is.
            if (m_bHeld || ioctl(m_nMaster, FIONREAD, &nQueued) != 0 || nQueued == 0) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
