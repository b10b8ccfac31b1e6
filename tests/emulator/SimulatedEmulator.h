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
// than those written, or to take its time over every answer.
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
    // device that is unplugged mid-transfer.
    void HangUpAfter(size_t nBytes);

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
