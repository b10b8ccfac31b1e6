#include "emulator/SerialPort.h"

#include "base/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#if defined(__linux__)
#include <linux/serial.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until tDeadline, at least 0, for poll().
int MsLeft(Clock::time_point tDeadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(tDeadline - Clock::now()).count();
    // Round up so that a wait of a fraction of a millisecond is not taken as "expired".
    return static_cast<int>(std::max<long long>(left + 1, 0));
}

// The time limit of an exchange of nBytes bytes: 100 ms each.
Clock::time_point ByteDeadline(Clock::time_point tFrom, size_t nBytes) {
    return tFrom +
           std::chrono::milliseconds(CSerialPort::kByteTimeoutMs * static_cast<long long>(nBytes));
}

bool WaitFor(int nFd, short nEvents, Clock::time_point tDeadline) {
    for (;;) {
        if (Clock::now() >= tDeadline) return false;
        pollfd pfd{nFd, nEvents, 0};
        int n = ::poll(&pfd, 1, MsLeft(tDeadline));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A hang-up or error without data ends the wait: the caller's next call fails.
        return (pfd.revents & nEvents) != 0;
    }
}

} // namespace

CPosixSerialPort::~CPosixSerialPort() {
    Close();
}

bool CPosixSerialPort::Fail(const std::string& strWhat, int nErrno) {
    m_strError =
        m_strDevice + ": " + strWhat + (nErrno ? std::string(": ") + std::strerror(nErrno) : "");
    if (m_nFd >= 0) ::close(m_nFd);
    m_nFd = -1;
    return false;
}

bool CPosixSerialPort::Open(const std::string& strDevice) {
    Close();
    m_strDevice = strDevice;
    m_strError.clear();
    m_bLowLatency = false;
    m_bWriteRefused = false;
    // Non-blocking so that neither the open (waiting for carrier) nor a write to a stalled
    // device can block; every wait below has its own time limit.
    m_nFd = ::open(strDevice.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_nFd < 0) return Fail("cannot open", errno);
    if (!::isatty(m_nFd)) return Fail("not a serial device", 0);
    if (::ioctl(m_nFd, TIOCEXCL) != 0) return Fail("cannot get exclusive use", errno);
    // TIOCEXCL only keeps out later opens; the lock also catches a program that opened the
    // device before us and locks it as well.
    if (::flock(m_nFd, LOCK_EX | LOCK_NB) != 0) return Fail("in use by another program", errno);

    termios tio{};
    if (::tcgetattr(m_nFd, &tio) != 0) return Fail("cannot read settings", errno);
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNPAR | PARMRK |
                                          IGNBRK | BRKINT);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // HUPCL: should the program die with the port open, the last close still drops DTR/RTS.
    tio.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B57600) != 0 || ::cfsetospeed(&tio, B57600) != 0 ||
        ::tcsetattr(m_nFd, TCSANOW, &tio) != 0)
        return Fail("cannot set 57600 8N1", errno);

    // Not every device has modem lines (a pseudo-terminal has none); that is no failure.
    int nLines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(m_nFd, TIOCMBIS, &nLines);
    RequestLowLatency();
    ::tcflush(m_nFd, TCIOFLUSH); // nothing left over from before belongs to this transfer
    return true;
}

void CPosixSerialPort::RequestLowLatency() {
#if defined(__linux__) && defined(TIOCGSERIAL) && defined(ASYNC_LOW_LATENCY)
    serial_struct ss{};
    if (::ioctl(m_nFd, TIOCGSERIAL, &ss) != 0) return;
    if (ss.flags & ASYNC_LOW_LATENCY) {
        m_bLowLatency = true;
        return;
    }
    ss.flags |= ASYNC_LOW_LATENCY;
    m_bLowLatency = ::ioctl(m_nFd, TIOCSSERIAL, &ss) == 0;
#endif
}

size_t CPosixSerialPort::Write(const uint8_t* pData, size_t nBytes) {
    if (m_nFd < 0) return 0;
    const auto tDeadline = ByteDeadline(Clock::now(), nBytes);
    size_t nDone = 0;
    while (nDone < nBytes) {
        ssize_t n = ::write(m_nFd, pData + nDone, nBytes - nDone);
        if (n > 0) {
            nDone += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_bWriteRefused = true;
            break;
        }
        if (!WaitFor(m_nFd, POLLOUT, tDeadline)) break;
    }
    return nDone;
}

size_t CPosixSerialPort::Read(uint8_t* pData, size_t nBytes) {
    if (m_nFd < 0) return 0;
    const auto tStart = Clock::now();
    const auto tTotal = ByteDeadline(tStart, nBytes);
    auto tInterval = ByteDeadline(tStart, 1);
    size_t nDone = 0;
    // An answer is read right after its request, so it is waited for first: trying the
    // read before it can have arrived would cost a system call on every exchange.
    while (nDone < nBytes) {
        if (!WaitFor(m_nFd, POLLIN, std::min(tTotal, tInterval))) break;
        ssize_t n = ::read(m_nFd, pData + nDone, nBytes - nDone);
        if (n > 0) {
            nDone += static_cast<size_t>(n);
            tInterval = ByteDeadline(Clock::now(), 1);
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) break;
    }
    return nDone;
}

size_t CPosixSerialPort::Pending() {
    int nQueued = 0;
    if (m_nFd < 0 || ::ioctl(m_nFd, FIONREAD, &nQueued) != 0) return 0;
    return static_cast<size_t>(std::max(nQueued, 0));
}

void CPosixSerialPort::DiscardInput() {
    if (m_nFd >= 0) ::tcflush(m_nFd, TCIFLUSH);
}

bool CPosixSerialPort::IsHungUp() const {
    pollfd pfd{m_nFd, POLLOUT, 0};
    if (::poll(&pfd, 1, 0) < 0) return false;
    return (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool CPosixSerialPort::Drain() {
    if (m_nFd < 0) return false;
    // The driver's count of bytes still to send. A pseudo-terminal counts none: what its
    // peer has not read yet sits in the peer's buffer, out of sight of this end.
    int nQueued = 0;
    if (::ioctl(m_nFd, TIOCOUTQ, &nQueued) != 0) {
        if (errno == EIO) m_bWriteRefused = true;
        return !m_bWriteRefused && !IsHungUp();
    }
    // At 57600 baud a byte takes well under a millisecond: a queue that does not shrink
    // for the time limit of one byte belongs to a device that no longer takes them.
    auto tDeadline = ByteDeadline(Clock::now(), 1);
    while (nQueued > 0 && Clock::now() < tDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int nBefore = nQueued;
        if (::ioctl(m_nFd, TIOCOUTQ, &nQueued) != 0) {
            m_bWriteRefused = true;
            break;
        }
        if (nQueued < nBefore) tDeadline = ByteDeadline(Clock::now(), 1);
    }
    if (nQueued > 0) ::tcflush(m_nFd, TCOFLUSH);
    return nQueued == 0 && !m_bWriteRefused && !IsHungUp();
}

bool CPosixSerialPort::Close() {
    if (m_nFd < 0) return true;
    const bool bSent = Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A device that hung up while the last bytes were on their way did not take them all.
    const bool bThere = !IsHungUp();
    int nLines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(m_nFd, TIOCMBIC, &nLines);
    (void)::ioctl(m_nFd, TIOCNXCL);
    ::close(m_nFd);
    m_nFd = -1;
    return bSent && bThere;
}

std::string ComPortDevice(const CSettingsStore* pSettings, int nComPort) {
    const int n = std::clamp(nComPort, 0, 3);
    if (pSettings) {
        auto text = pSettings->GetText("ComPortDevice" + std::to_string(n + 1));
        if (text && !text->empty()) return *text;
    }
    return "/dev/ttyUSB" + std::to_string(n);
}
