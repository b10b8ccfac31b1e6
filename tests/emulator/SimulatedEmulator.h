#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A memory emulator of our own on the far side of a real pseudo-terminal: two 64 KiB banks,
// the header / data phase / trailer protocol, one answer byte per read request. It can be
// told to answer only the first N requests of each block in a bank, to hold bytes other
// than those written, or to take its time over every answer; and to fail as broken devices
// do: hang up, stop reading, send more than asked for.
class CSimulatedEmulator {
public:
    struct Header {
        int nBank;
        uint16_t nAddress;
        bool bWrite;
        bool operator==(const Header&) const = default;
    };

    CSimulatedEmulator();
    ~CSimulatedEmulator();
    CSimulatedEmulator(const CSimulatedEmulator&) = delete;
    CSimulatedEmulator& operator=(const CSimulatedEmulator&) = delete;

    // The device path the link opens.
    const std::string& Device() const { return m_strDevice; }
    bool IsReady() const { return m_nMaster >= 0; }

    void SetBytes(int nBank, uint16_t nAddress, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> Bytes(int nBank, uint16_t nAddress, size_t nCount);
    // Answers at most nCount read requests per block in the bank (-1: all of them).
    void SetAnswerLimit(int nBank, int nCount);
    // The cell keeps nValue whatever is written to it.
    void SetStuck(int nBank, uint16_t nAddress, uint8_t nValue);
    void SetAnswerDelay(std::chrono::microseconds delay);
    // Hangs up (closes both ends of the terminal) once nBytes have been received, as a
    // device that is unplugged mid-transfer; 0 hangs up at the first byte, taking none.
    void HangUpAfter(size_t nBytes);
    // Takes nBytes and then no more, ever: it stops reading and holds the terminal's output
    // (as a device whose buffer is full), so the link's writes are refused from then on.
    void StopReadingAfter(size_t nBytes);
    // Every answer is followed by nExtra bytes nValue, sent with it in one write.
    void SetExtraAnswerBytes(int nExtra, uint8_t nValue);
    // After the header of every read block, these bytes come ahead of the first answer (in
    // the same write), as a device that sends something nobody asked for.
    void SetStrayAfterHeader(const std::vector<uint8_t>& bytes);

    // Waits until every byte sent so far has been handled.
    void Settle();
    // Everything received so far, the headers parsed and the trailers seen (each settles first).
    std::vector<uint8_t> Received();
    std::vector<Header> Headers();
    int Trailers();
    int Requests(); // read requests received
    void ClearRecord();

private:
    void Serve();
    void Take(uint8_t b);
    void Answer();
    void HangUp();
    void HoldLine();

    enum State {
        IDLE,
        SYNC1,
        SYNC2,
        ADDR_LO,
        ADDR_W,
        ADDR_HI,
        MARK,
        WRITE_DATA,
        WRITE_MARK,
        READ,
        TRAILER
    };

    int m_nMaster = -1;
    int m_nSlave = -1;
    std::string m_strDevice;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;

    std::mutex m_mutex; // guards everything below
    std::array<std::vector<uint8_t>, 2> m_banks;
    std::map<std::pair<int, uint16_t>, uint8_t> m_stuck;
    std::array<int, 2> m_nAnswerLimit{-1, -1};
    size_t m_nHangUpAfter = SIZE_MAX;
    size_t m_nStopReadingAfter = SIZE_MAX;
    bool m_bHeld = false;
    int m_nExtraAnswerBytes = 0;
    uint8_t m_nExtraValue = 0;
    std::vector<uint8_t> m_stray;
    bool m_bStrayDue = false;
    std::chrono::microseconds m_delay{0};
    std::vector<uint8_t> m_received;
    std::vector<Header> m_headers;
    int m_nTrailers = 0;
    int m_nRequests = 0;

    State m_state = IDLE;
    int m_nBank = 0;
    uint16_t m_nAddress = 0;
    uint8_t m_nData = 0;
    int m_nZeros = 0;
    int m_nAnswered = 0; // in the current block
};
