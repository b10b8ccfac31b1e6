#pragma once

#include "emulator/EmulatorStatus.h"
#include "emulator/SerialPort.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How a transfer exchanges its bytes.
enum TransferMode : int {
    MODE_WRITE = 0,
    MODE_WRITE_VERIFY = 1,
    MODE_READ = 2,
    MODE_VERIFY = 3,
};

// What happens to a transfer's data once the port is closed.
enum TransferCompletion : int {
    COMPLETION_NONE = 0,
    COMPLETION_FREE = 1,         // FreeTransferData
    COMPLETION_APPLY_PACKET = 2, // ApplyChangePacket (the read-back calibration)
    COMPLETION_SNAPSHOT = 3,     // WriteSnapshotFile
    COMPLETION_RAM_IMAGE = 4,    // the emulator RAM becomes memory 1
};

// The values the interface thread polls while the worker writes them: each is one atomic,
// read and written whole, never under a lock.
struct CTransferState {
    std::atomic<uint8_t> m_nEmulatorStatus{STATUS_IDLE};
    std::atomic<unsigned> m_nTransferTotal{1};
    std::atomic<unsigned> m_nTransferProgress{0};
    std::atomic<bool> m_bStop{false};     // set by the interface thread to end a transfer early
    std::atomic<bool> m_bFinished{false}; // set by the worker once everything is done
};

// One transfer: the port, the block fields and the data, owned by the transfer and touched
// only by the worker while it runs. The bank 0 bytes come first in m_pTransferData, the bank
// 1 bytes follow directly.
struct CTransferJob {
    std::unique_ptr<CSerialPort> m_hComPort;
    uint16_t m_nBlockAddress[2] = {0, 0};
    unsigned m_nBlockCount[2] = {0, 0};
    std::vector<uint8_t> m_pTransferData;
    TransferMode m_nTransferMode = MODE_WRITE;
    TransferCompletion m_nCompletion = COMPLETION_NONE;
    std::string m_strSnapshotPath = "shapshot.bin";

    // Results, written by the worker before it sets m_bFinished.
    unsigned m_nReceived[2] = {0, 0};     // bytes that arrived in each bank during a read
    int m_nPacketCheck = 0;               // CheckChangePacket of a read-back calibration
    std::string m_strCompletionError;     // why the snapshot file could not be written
    bool m_bSnapshotIncomplete = false;   // the snapshot did not complete
    bool m_bStrayBytes = false;           // the device sent bytes no request asked for
    uint8_t m_nFinalStatus = STATUS_IDLE; // the status the worker published last
    std::string m_strSnapshotWritten;     // the file the snapshot went to
};

// The wire commands of a bank: address-and-write mark, read mark, read request.
struct CBankCommands {
    uint8_t nWrite, nRead, nRequest;
};
constexpr CBankCommands kBankCommands[2] = {{0x80, 0x81, 0xC1}, {0x82, 0x83, 0xC3}};

// The worker's body: the passes of the mode, CloseComPort, the final status, then the part
// of the completion that needs no document (checking a read-back packet, writing the
// snapshot file). Publishes the final status once and then sets m_bFinished.
void RunTransfer(CTransferJob& job, CTransferState& state);
