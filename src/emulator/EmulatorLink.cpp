/*
 * Starts transfers to and from the emulator and takes in their results. A command refuses while
 * another transfer runs, opens the port, which creates m_pJob, fills in the job and hands it to a
 * worker thread through StartTransfer. The worker is given only the job and m_state. The result is
 * taken in by PollTransfer, on the thread that calls it, so commands or polls must keep coming for
 * a finished transfer to take effect. A non-null m_pJob stands for both an open port and a busy
 * link.
 */
#include "emulator/EmulatorLink.h"

#include "base/AtomicFile.h"
#include "base/MemorySet.h"
#include "base/UserPrompts.h"
#include "emulator/ChangePacket.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr uint16_t kFirmwareAddress = 0x0000;
constexpr unsigned kFirmwareBytes = 512;
constexpr uint16_t kPacketAddress = 0x0200;
constexpr uint16_t kImageAddress = 0x2000;
constexpr unsigned kBankBytes = 65536;
// 65536 - 0x2000: what a bank holds from kImageAddress to its end.
constexpr unsigned kBankImageBytes = 57344;
constexpr const char* kRamQuestion = "Calibration must be cleared using the 'Clear Calibration' "
                                     "button to accuratly read the EEC ROM";

} // namespace

CEmulatorLink::CEmulatorLink(CMemorySet& memory, CUserPrompts* pPrompts, CSettingsStore* pSettings)
    : m_memory(memory), m_pPrompts(pPrompts), m_pSettings(pSettings) {}

// Destroying a std::thread that is still joinable ends the program, and the worker uses m_state,
// so it has to be joined first.
CEmulatorLink::~CEmulatorLink() {
    StopTransfer();
}

void CEmulatorLink::Message(const char* pText) {
    if (m_pPrompts) m_pPrompts->ShowMessage(pText);
}

// Polls first, so a transfer that has ended is finished here and does not block the next command.
// The call can therefore change memory 1 and show messages.
bool CEmulatorLink::IsCommBusy() {
    PollTransfer();
    if (!m_pJob) return false;
    Message("Communication in progress");
    return true;
}

bool CEmulatorLink::OpenComPort() {
    if (m_pJob) return false; // one port, one transfer: the open one belongs to it
    m_strDevice =
        m_strPortDevice.empty() ? ComPortDevice(m_pSettings, m_nComPort) : m_strPortDevice;
    // Held locally until it is open, so a failed open leaves m_pJob null and the link free.
    auto pPort = std::make_unique<CPosixSerialPort>();
    if (!pPort->Open(m_strDevice)) {
        m_strPortError = pPort->Error();
        // The system's reason names the device: "/dev/ttyUSB0: cannot open: No such file".
        const std::string strText =
            "Unable to open port\n" + (m_strPortError.empty() ? m_strDevice : m_strPortError);
        Message(strText.c_str());
        return false;
    }
    m_strPortError.clear();
    m_strPortNotice.clear();
    // insert reports true only for a device not yet in the set, so the notice appears once per
    // device; later opens leave it empty.
    if (!pPort->IsLowLatency() && m_noticedDevices.insert(m_strDevice).second)
        m_strPortNotice =
            m_strDevice + ": the driver refused low-latency mode; transfers may be slow";
    m_pJob = std::make_unique<CTransferJob>();
    m_pJob->m_hComPort = std::move(pPort);
    return true;
}

// For a job whose thread is not running: the user cancelled, the image could not be added, or the
// thread did not start.
void CEmulatorLink::CloseComPort() {
    if (m_worker.joinable() || !m_pJob) return; // a running transfer closes its own port
    if (m_pJob->m_hComPort) m_pJob->m_hComPort->Close();
    m_pJob.reset();
}

// Needs the job filled in completely. The shared state is reset before the thread exists, as a
// reset afterwards could wipe out what the worker has already reported.
void CEmulatorLink::StartTransfer() {
    CTransferJob& job = *m_pJob;
    job.m_strSnapshotPath = m_strSnapshotPath;
    m_strCompletionError.clear();
    m_state.m_nTransferTotal.store(job.m_nBlockCount[0] + job.m_nBlockCount[1]);
    m_state.m_nEmulatorStatus.store(STATUS_INITIALIZING);
    m_state.m_nTransferProgress.store(0);
    m_state.m_bStop.store(false);
    m_state.m_bFinished.store(false);
    try {
        // The worker refers to the job that m_pJob owns, so the job may be freed only after a
        // join; PollTransfer and StopTransfer keep to that order.
        m_worker = std::thread([&job, this] { RunTransfer(job, m_state); });
    } catch (const std::system_error&) {
        // No thread: nothing was sent. The port closes and the status says so.
        CloseComPort();
        // The commands return LINK_STARTED even in this case, so the status is where the failure
        // shows.
        m_state.m_nEmulatorStatus.store(STATUS_TIMEOUT);
    }
}

// True only while the worker is still running. The call that finds it finished joins it, takes in
// the result and returns false.
bool CEmulatorLink::PollTransfer() {
    if (!m_worker.joinable()) return false;
    if (!m_state.m_bFinished.load(std::memory_order_acquire)) return true;
    // The join comes before FinishTransfer reads the job, so that everything the worker wrote
    // there is complete and visible.
    m_worker.join();
    FinishTransfer();
    return false;
}

// Gives up the transfer: the job is dropped without FinishTransfer, so nothing read so far reaches
// memory 1. The call blocks until the worker has returned.
void CEmulatorLink::StopTransfer() {
    if (!m_worker.joinable()) return;
    m_state.m_bStop.store(true);
    m_worker.join();
    m_pJob.reset();
}

void CEmulatorLink::FinishTransfer() {
    // Taking the job out first leaves the link free while messages and view updates run below; the
    // job itself is released on return.
    std::unique_ptr<CTransferJob> pJob = std::move(m_pJob);
    // Memory 1 takes what was read back only from a transfer that completed: a timeout or
    // stray bytes leave it as it was, however much of a valid packet had arrived.
    const bool bComplete = pJob->m_nFinalStatus == STATUS_COMPLETE;
    switch (pJob->m_nCompletion) {
    case COMPLETION_APPLY_PACKET:
        if (bComplete && pJob->m_nPacketCheck == PACKET_VALID) {
            // The read-back is one step of memory 1's history, taken back as a whole.
            CChangeStep step(m_memory, "Read Calibration");
            ApplyChangePacket(m_memory, pJob->m_pTransferData.data(), pJob->m_nReceived[0]);
        }
        break;
    case COMPLETION_RAM_IMAGE:
        // Memory 1 was added, zero-filled, when the transfer started and cannot be removed
        // meanwhile; the bytes read replace it and every view shows them anew.
        if (bComplete && m_memory.m_nCount >= 1 &&
            m_memory.m_Image[0].m_pData.size() == pJob->m_pTransferData.size()) {
            // The equal sizes tested above keep this copy within memory 1.
            std::copy(pJob->m_pTransferData.begin(), pJob->m_pTransferData.end(),
                      m_memory.m_Image[0].m_pData.begin());
            if (CChangeRecorder* pRecorder = m_memory.ChangeRecorder()) pRecorder->MemoryReplaced();
            m_memory.Notify(nullptr, HINT_INITIAL, nullptr);
        }
        break;
    case COMPLETION_SNAPSHOT:
        // Reported whatever the final status, unlike the two cases above, because a broken-off
        // snapshot may still have written a file.
        m_strCompletionError = pJob->m_strCompletionError;
        if (!m_strCompletionError.empty() && m_pPrompts)
            m_pPrompts->ShowMessage("Unable to write snapshot file: " + m_strCompletionError);
        else if (pJob->m_bSnapshotIncomplete && m_pPrompts)
            m_pPrompts->ShowMessage("Snapshot incomplete: the bytes read were written to " +
                                    pJob->m_strSnapshotWritten + "; " + m_strSnapshotPath +
                                    " was left as it was");
        break;
    default:
        break;
    }
}

// Needs a job from OpenComPort. Only block 0 is set; block 1 stays as the new job has it.
void CEmulatorLink::StartBank0(uint16_t nAddress, std::vector<uint8_t> data, TransferMode mode,
                               TransferCompletion completion) {
    m_pJob->m_nBlockAddress[0] = nAddress;
    // The count is taken before the move on the next line, which gives the bytes away.
    m_pJob->m_nBlockCount[0] = static_cast<unsigned>(data.size());
    m_pJob->m_pTransferData = std::move(data);
    m_pJob->m_nTransferMode = mode;
    m_pJob->m_nCompletion = completion;
    StartTransfer();
}

int CEmulatorLink::StartPacketTransfer(TransferMode mode) {
    if (IsCommBusy()) return LINK_BUSY;
    CChangePacket packet;
    // Built before the port is opened, so a refusal does not touch the device. BuildChangePacket
    // has already told the user why.
    if (BuildChangePacket(m_memory, m_nReferenceMemory, m_pPrompts, packet) != PACKET_BUILT)
        return LINK_REFUSED;
    if (!OpenComPort()) return LINK_NO_PORT;
    StartBank0(kPacketAddress, std::move(packet.m_pPacket), mode, COMPLETION_FREE);
    return LINK_STARTED;
}

int CEmulatorLink::WriteCalibration() {
    return StartPacketTransfer(m_bVerifyWrites ? MODE_WRITE_VERIFY : MODE_WRITE);
}

int CEmulatorLink::VerifyCalibration() {
    return StartPacketTransfer(MODE_VERIFY);
}

int CEmulatorLink::ReadCalibration() {
    if (IsCommBusy()) return LINK_BUSY;
    if (m_memory.m_nCount < 1) {
        Message("No memory loaded");
        return LINK_REFUSED;
    }
    if (!OpenComPort()) return LINK_NO_PORT;
    // Zero-filled, but only the bytes that arrived are ever looked at.
    StartBank0(kPacketAddress, std::vector<uint8_t>(packet::kAreaBytes, 0), MODE_READ,
               COMPLETION_APPLY_PACKET);
    return LINK_STARTED;
}

int CEmulatorLink::ClearCalibration() {
    if (IsCommBusy()) return LINK_BUSY;
    if (!OpenComPort()) return LINK_NO_PORT;
    // The ten bytes BuildChangePacket would make for two equal images: the marker, then zero
    // checksums and counts. The emulator is thus left with a packet without entries.
    StartBank0(kPacketAddress, {packet::kMarker[0], packet::kMarker[1], 0, 0, 0, 0, 0, 0, 0, 0},
               m_bVerifyWrites ? MODE_WRITE_VERIFY : MODE_WRITE, COMPLETION_NONE);
    return LINK_STARTED;
}

int CEmulatorLink::ReadEmulatorRam() {
    if (IsCommBusy()) return LINK_BUSY;
    if (m_memory.m_nCount != 0) {
        Message("Memory already loaded");
        return LINK_REFUSED;
    }
    if (!OpenComPort()) return LINK_NO_PORT;
    // Without prompts the read goes ahead unasked. The port is already open here, so each refusal
    // from this point on has to close it.
    if (m_pPrompts && !m_pPrompts->AskOkCancel(kRamQuestion)) {
        CloseComPort();
        return LINK_CANCELLED;
    }
    // Keeps the index within the table: a setting of 7 is taken as 4, a negative one as 0.
    const int nSizeIndex = std::clamp(m_nRamSize, 0, 4);
    // The count is tested again because an image may have been loaded while the question was open.
    if (m_memory.m_nCount != 0 || m_memory.AddImage(kRamSizes[nSizeIndex]) == nullptr) {
        CloseComPort();
        return LINK_REFUSED;
    }
    m_memory.m_Image[0].m_strPath = "Kestrom.bin";
    m_memory.Notify(nullptr, HINT_IMAGE_ADDED, nullptr);

    const unsigned nSize = static_cast<unsigned>(m_memory.m_nSize);
    CTransferJob& job = *m_pJob;
    job.m_nBlockAddress[0] = job.m_nBlockAddress[1] = kImageAddress;
    // At index 4 the whole image is read through the second block. Other sizes fill the first
    // block and spill over: 65536 bytes split into 57344 and 8192.
    if (nSizeIndex == 4) {
        job.m_nBlockCount[0] = 0;
        job.m_nBlockCount[1] = nSize;
    } else {
        job.m_nBlockCount[0] = std::min(nSize, kBankImageBytes);
        // The comparison keeps the unsigned subtraction from wrapping for an image smaller than
        // one bank's share.
        job.m_nBlockCount[1] = nSize > kBankImageBytes ? nSize - kBankImageBytes : 0;
    }
    // The bytes land in the transfer's own buffer; memory 1 takes them when it is done.
    job.m_pTransferData.assign(nSize, 0);
    job.m_nTransferMode = MODE_READ;
    job.m_nCompletion = COMPLETION_RAM_IMAGE;
    StartTransfer();
    return LINK_STARTED;
}

bool CEmulatorLink::LoadFirmware(std::vector<uint8_t>& block) {
    std::vector<uint8_t> file;
    std::string strReason;
    if (!ReadWholeFile(m_strFirmwarePath, file, kFirmwareBytes, &strReason, true)) {
        // The reason reads "PATH: why", so the message names the file it could not open.
        Message(("Unable to open file " + strReason).c_str());
        return false;
    }
    // A short file is padded with 0xFF, so a full block is always sent: 100 bytes from the file
    // are followed by 412 of padding. The copy relies on the size limit given to ReadWholeFile.
    block.assign(kFirmwareBytes, 0xFF);
    std::copy(file.begin(), file.end(), block.begin());
    return true;
}

int CEmulatorLink::StartFirmwareTransfer(TransferMode mode) {
    if (IsCommBusy()) return LINK_BUSY;
    std::vector<uint8_t> block;
    // The file is read before the port is opened, so a missing file leaves the device alone.
    if (!LoadFirmware(block)) return LINK_REFUSED;
    if (!OpenComPort()) return LINK_NO_PORT;
    StartBank0(kFirmwareAddress, std::move(block), mode, COMPLETION_FREE);
    return LINK_STARTED;
}

// Writes the firmware block again and verifies it regardless of m_bVerifyWrites, which only
// WriteCalibration and ClearCalibration follow.
int CEmulatorLink::ResetEmulator() {
    return StartFirmwareTransfer(MODE_WRITE_VERIFY);
}

int CEmulatorLink::TestEmulator() {
    return StartFirmwareTransfer(MODE_VERIFY);
}

// Reads both banks in full, 131072 bytes, firmware and packet area included. It needs no loaded
// image, and its completion leaves memory 1 alone.
int CEmulatorLink::SnapshotEmulator() {
    if (IsCommBusy()) return LINK_BUSY;
    if (!OpenComPort()) return LINK_NO_PORT;
    m_pJob->m_nBlockAddress[0] = m_pJob->m_nBlockAddress[1] = 0x0000;
    m_pJob->m_nBlockCount[0] = m_pJob->m_nBlockCount[1] = kBankBytes;
    m_pJob->m_pTransferData.assign(2 * kBankBytes, 0);
    m_pJob->m_nTransferMode = MODE_READ;
    m_pJob->m_nCompletion = COMPLETION_SNAPSHOT;
    StartTransfer();
    return LINK_STARTED;
}
