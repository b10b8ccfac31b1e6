#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CSettingsStore;

// The byte pipe to the emulator, as the transfer worker uses it. Every call gives up after
// 100 ms per byte, so a silent or unplugged device never blocks the worker for longer.
class CSerialPort {
public:
    static constexpr int kByteTimeoutMs = 100;

    virtual ~CSerialPort() = default;
    virtual bool IsOpen() const = 0;
    // Sends the bytes in one call; returns how many went out before the time limit.
    virtual size_t Write(const uint8_t* pData, size_t nBytes) = 0;
    // True once the system has refused a write (the device hung up, an I/O error), as
    // opposed to a write that only ran out of time.
    virtual bool WriteRefused() const { return false; }
    // Receives up to nBytes, giving up after 100 ms per requested byte and after 100 ms
    // without a byte; returns how many arrived.
    virtual size_t Read(uint8_t* pData, size_t nBytes) = 0;
    // Bytes received and not yet read (more than the protocol asked for, when nothing was
    // asked). 0 when none or unknown.
    virtual size_t Pending() { return 0; }
    // Throws away bytes received and not yet read.
    virtual void DiscardInput() {}
    // Waits until every byte written has left, giving up when none leaves for 100 ms.
    // False when bytes were still queued then (they are discarded) or the device hung up:
    // what was written did not all reach the device.
    virtual bool Drain() { return true; }
    // Waits for the output to be sent, pauses 100 ms, drops DTR and RTS and closes. False
    // when the output could not be sent or the device had hung up by then; no effect (and
    // true) when closed.
    virtual bool Close() = 0;
};

// A serial device on POSIX termios: opened exclusively (TIOCEXCL and an advisory lock),
// 57600 baud, 8 data bits, no parity, 1 stop bit, raw, no flow control of any kind, DTR and
// RTS raised while open.
class CPosixSerialPort : public CSerialPort {
public:
    CPosixSerialPort() = default;
    ~CPosixSerialPort() override;
    CPosixSerialPort(const CPosixSerialPort&) = delete;
    CPosixSerialPort& operator=(const CPosixSerialPort&) = delete;

    // Opens an existing terminal device; on failure Error() holds the system's reason.
    bool Open(const std::string& strDevice);
    bool IsOpen() const override { return m_nFd >= 0; }
    bool WriteRefused() const override { return m_bWriteRefused; }
    size_t Write(const uint8_t* pData, size_t nBytes) override;
    size_t Read(uint8_t* pData, size_t nBytes) override;
    size_t Pending() override;
    void DiscardInput() override;
    bool Drain() override;
    bool Close() override;

    const std::string& Error() const { return m_strError; }
    // USB-serial drivers hold back short replies for their latency timer (16 ms by default)
    // unless asked for low-latency mode; with one request per byte that makes a read some
    // fifteen times slower. False when the driver refused (a pseudo-terminal always does).
    bool IsLowLatency() const { return m_bLowLatency; }
    const std::string& Device() const { return m_strDevice; }

private:
    bool Fail(const std::string& strWhat, int nErrno);
    void RequestLowLatency();
    bool IsHungUp() const;

    int m_nFd = -1;
    bool m_bLowLatency = false;
    bool m_bWriteRefused = false;
    std::string m_strDevice;
    std::string m_strError;
};

// The device path of port choice nComPort (0..3, shown as "COM1".."COM4"): the settings
// text "ComPortDevice1".."ComPortDevice4" when set, else /dev/ttyUSB0../dev/ttyUSB3.
std::string ComPortDevice(const CSettingsStore* pSettings, int nComPort);
