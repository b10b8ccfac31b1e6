#pragma once

#include "emulator/EmulatorStatus.h"
#include "emulator/EmulatorTransfer.h"

#include <memory>
#include <set>
#include <string>
#include <thread>

class CMemorySet;
class CSettingsStore;
class CUserPrompts;

// Results of the link operations; the operations show their own messages.
enum LinkResult {
    LINK_STARTED = 0,   // a transfer is running; poll it with PollTransfer
    LINK_CANCELLED = 1, // the user answered Cancel
    LINK_BUSY = -1,     // "Communication in progress"
    LINK_NO_PORT = -2,  // "Unable to open port"
    LINK_REFUSED = -3,  // a precondition failed and its message was shown
};

// The project's link to the memory emulator: its settings, the operations the control panel
// starts and the status it polls.
//
// Threads: every member function is for the interface thread. A transfer runs on a worker
// of its own that touches only the transfer's buffer and the three polled atomics; it never
// writes memory 1. The interface thread applies the result (a read-back calibration, the
// emulator RAM) in PollTransfer, which the panel's timer and the batch loop call, and sends
// the hints that make views show the new bytes. The destructor stops a running transfer
// within about one byte time-out and waits for the worker.
class CEmulatorLink {
public:
    static constexpr int kRamSizes[5] = {16384, 32768, 57344, 114688, 57344};
    static constexpr const char* kRamSizeNames[5] = {"16K", "32K", "56K", "112K", "56K (2nd)"};
    static constexpr const char* kComPortNames[4] = {"COM1", "COM2", "COM3", "COM4"};

    CEmulatorLink(CMemorySet& memory, CUserPrompts* pPrompts, CSettingsStore* pSettings);
    ~CEmulatorLink();
    CEmulatorLink(const CEmulatorLink&) = delete;
    CEmulatorLink& operator=(const CEmulatorLink&) = delete;

    int WriteCalibration();
    int ReadCalibration();
    int VerifyCalibration();
    int ClearCalibration();
    int ReadEmulatorRam();
    int ResetEmulator();
    int TestEmulator();
    int SnapshotEmulator();
    void ToggleVerifyWrites() { m_bVerifyWrites = !m_bVerifyWrites; }

    // True (after showing "Communication in progress") while a port is open or a finished
    // transfer's result still waits to be applied. Collects a finished transfer first.
    bool IsCommBusy();
    // Opens the chosen port; on failure shows "Unable to open port" and returns false.
    bool OpenComPort();
    // Closes a port that was opened for an operation that then did not start.
    void CloseComPort();

    // Applies the result of a finished transfer (interface thread). Returns true while a
    // transfer still runs, false once the link is idle.
    bool PollTransfer();
    // Ends a running transfer early and discards its result; returns when the worker is gone.
    void StopTransfer();
    bool IsTransferRunning() const { return m_worker.joinable(); }

    int Status() const { return m_state.m_nEmulatorStatus.load(); }
    unsigned Progress() const { return m_state.m_nTransferProgress.load(); }
    unsigned Total() const { return m_state.m_nTransferTotal.load(); }
    // The panel's status line for the current values ("Writing 42%", "Complete").
    std::string StatusText() const { return FormatEmulatorStatus(Status(), Progress(), Total()); }

    // Non-empty once per device, from the transfer on which the driver first refused
    // low-latency mode until the next transfer starts: worth a line in the status or output.
    const std::string& PortNotice() const { return m_strPortNotice; }
    // The device of the last OpenComPort and the system's reason when it failed.
    const std::string& PortDevice() const { return m_strDevice; }
    const std::string& PortError() const { return m_strPortError; }
    // Why the last transfer's result could not be kept (the snapshot file not written);
    // empty when it was, and from the start of the next transfer.
    const std::string& CompletionError() const { return m_strCompletionError; }

    // Settings, living as long as the document; not stored in the project file.
    int m_nComPort = 0;         // 0..3: "COM1".."COM4", mapped to a device by ComPortDevice
    int m_nReferenceMemory = 0; // 0..2: memory 2..4
    int m_nRamSize = 2;         // 0..4: index into kRamSizes
    bool m_bVerifyWrites = true;
    std::string m_strPortDevice; // when set, used instead of m_nComPort (batch front end)
    std::string m_strFirmwarePath = "kestromfw.bin";
    std::string m_strSnapshotPath = "shapshot.bin";

private:
    // Starts a transfer of data.size() bytes in bank 0 on the port just opened.
    void StartBank0(uint16_t nAddress, std::vector<uint8_t> data, TransferMode mode,
                    TransferCompletion completion);
    int StartPacketTransfer(TransferMode mode);
    int StartFirmwareTransfer(TransferMode mode);
    bool LoadFirmware(std::vector<uint8_t>& block);
    void StartTransfer();
    void FinishTransfer();
    void Message(const char* pText);

    CMemorySet& m_memory;
    CUserPrompts* m_pPrompts;
    CSettingsStore* m_pSettings;

    std::unique_ptr<CTransferJob> m_pJob; // from OpenComPort until the result is applied
    CTransferState m_state;
    std::thread m_worker;

    std::string m_strDevice;
    std::string m_strPortError;
    std::string m_strPortNotice;
    std::string m_strCompletionError;
    std::set<std::string> m_noticedDevices;
};
