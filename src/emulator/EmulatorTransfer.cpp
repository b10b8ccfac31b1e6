#include "emulator/EmulatorTransfer.h"

#include "base/AtomicFile.h"
#include "emulator/ChangePacket.h"

namespace {

constexpr uint8_t kTrailer[4] = {0x00, 0x00, 0x00, 0x00};

class CPassRunner {
public:
    CPassRunner(CTransferJob& job, CTransferState& state) : m_job(job), m_state(state) {}

    void WritePass() {
        size_t nPos = 0;
        for (int nBank = 0; nBank < 2 && !Stopped(); ++nBank) {
            const unsigned nCount = m_job.m_nBlockCount[nBank];
            if (nCount == 0) continue;
            const uint8_t nW = kBankCommands[nBank].nWrite;
            bool bSent = SendHeader(nBank, nW);
            for (unsigned i = 0; i < nCount && bSent && !Stopped(); ++i) {
                m_state.m_nTransferProgress.fetch_add(1, std::memory_order_relaxed);
                bSent = Send(&m_job.m_pTransferData[nPos++], 1) && Send(&nW, 1);
            }
            EndBlock();
        }
    }

    // A read (bCompare false) stores the bytes; a verify counts those that differ.
    void ReadPass(bool bCompare) {
        for (int nBank = 0; nBank < 2 && !Stopped(); ++nBank) {
            const unsigned nCount = m_job.m_nBlockCount[nBank];
            if (nCount == 0) continue;
            size_t nPos = nBank == 0 ? 0 : m_job.m_nBlockCount[0];
            const uint8_t nQ = kBankCommands[nBank].nRequest;
            // Nothing from before this block answers its requests.
            m_job.m_hComPort->DiscardInput();
            const bool bSent = SendHeader(nBank, kBankCommands[nBank].nRead);
            for (unsigned i = 0; i < nCount && bSent && !Stopped(); ++i, ++nPos) {
                m_state.m_nTransferProgress.fetch_add(1, std::memory_order_relaxed);
                uint8_t nByte = 0;
                if (!Send(&nQ, 1) || m_job.m_hComPort->Read(&nByte, 1) != 1) {
                    // Ends this bank's data phase only: the other bank is still exchanged.
                    m_bTimeout = true;
                    break;
                }
                // One byte answers one request: a second one waiting means the device sent
                // more than asked for, and every byte from here on would be misplaced.
                if (m_job.m_hComPort->Pending() > 0) break;
                if (bCompare) {
                    m_nDifferences += nByte != m_job.m_pTransferData[nPos];
                } else {
                    m_job.m_pTransferData[nPos] = nByte;
                    ++m_job.m_nReceived[nBank];
                }
            }
            EndBlock();
        }
    }

    bool Stopped() const { return m_state.m_bStop.load(std::memory_order_relaxed); }
    bool m_bTimeout = false;
    bool m_bStrayBytes = false; // the device sent bytes no request asked for
    unsigned m_nDifferences = 0;

private:
    // Writes are never acknowledged, but one the system refuses (the device hung up, an I/O
    // error) or one that cannot be sent within its time limit (a device that no longer takes
    // bytes) means the block did not reach the device: the data phase ends as a timeout.
    bool Send(const uint8_t* pData, size_t nBytes) {
        if (m_job.m_hComPort->Write(pData, nBytes) == nBytes && !m_job.m_hComPort->WriteRefused())
            return true;
        m_bTimeout = true;
        return false;
    }

    // The trailer, and the block's bytes must have left: the system's buffer takes them
    // whether or not the device reads them. Nothing may be left to read when a block ends.
    void EndBlock() {
        if (m_job.m_hComPort->Pending() > 0) {
            m_bStrayBytes = true;
            m_job.m_hComPort->DiscardInput();
        }
        if (Send(kTrailer, sizeof kTrailer) && !m_job.m_hComPort->Drain()) m_bTimeout = true;
    }

    bool SendHeader(int nBank, uint8_t nMark) {
        const uint16_t nAddress = m_job.m_nBlockAddress[nBank];
        const uint8_t header[7] = {0x41,
                                   0x41,
                                   0x40,
                                   static_cast<uint8_t>(nAddress & 0xFF),
                                   kBankCommands[nBank].nWrite,
                                   static_cast<uint8_t>(nAddress >> 8),
                                   nMark};
        return Send(header, sizeof header);
    }

    CTransferJob& m_job;
    CTransferState& m_state;
};

// "dir/shapshot.bin" -> "dir/shapshot-incomplete.bin".
std::string IncompleteSnapshotPath(const std::string& strPath) {
    const size_t slash = strPath.rfind('/');
    const size_t dot = strPath.rfind('.');
    const size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                            ? dot
                            : strPath.size();
    return strPath.substr(0, stem) + "-incomplete" + strPath.substr(stem);
}

// Completion of a snapshot: both banks as received (never as half a file: through a
// temporary file and a rename). One that did not complete goes beside the last good
// snapshot instead of over it.
void WriteSnapshotFile(CTransferJob& job, bool bComplete) {
    job.m_bSnapshotIncomplete = !bComplete;
    job.m_strSnapshotWritten =
        bComplete ? job.m_strSnapshotPath : IncompleteSnapshotPath(job.m_strSnapshotPath);
    WriteFileAtomic(job.m_strSnapshotWritten, job.m_pTransferData.data(),
                    job.m_pTransferData.size(), &job.m_strCompletionError);
}

bool DataFitsBlocks(const CTransferJob& job) {
    return job.m_hComPort && job.m_hComPort->IsOpen() &&
           job.m_pTransferData.size() >=
               static_cast<size_t>(job.m_nBlockCount[0]) + job.m_nBlockCount[1];
}

} // namespace

void RunTransfer(CTransferJob& job, CTransferState& state) {
    CPassRunner runner(job, state);
    // A job whose data does not cover its blocks is a programming error; it sends nothing.
    const bool bRun = DataFitsBlocks(job);
    const TransferMode mode = job.m_nTransferMode;
    if (bRun && (mode == MODE_WRITE || mode == MODE_WRITE_VERIFY)) {
        state.m_nEmulatorStatus.store(STATUS_WRITING);
        runner.WritePass();
    }
    if (bRun && mode == MODE_READ) {
        state.m_nEmulatorStatus.store(STATUS_READING);
        runner.ReadPass(false);
    }
    if (bRun && (mode == MODE_WRITE_VERIFY || mode == MODE_VERIFY) && !runner.Stopped()) {
        state.m_nTransferProgress.store(0);
        state.m_nEmulatorStatus.store(STATUS_VERIFY);
        runner.ReadPass(true);
    }
    // The device must still be there once the last bytes have gone.
    if (job.m_hComPort && !job.m_hComPort->Close() && bRun) runner.m_bTimeout = true;
    job.m_bStrayBytes = runner.m_bStrayBytes;

    uint8_t nStatus = STATUS_COMPLETE;
    // A stopped transfer did not complete; it ends as one the device stopped answering.
    // Bytes no request asked for leave no read or verify to be trusted.
    if (runner.m_bTimeout || runner.m_bStrayBytes || !bRun || runner.Stopped()) {
        nStatus = STATUS_TIMEOUT;
    } else if (runner.m_nDifferences > 0) {
        nStatus = STATUS_VERIFY_ERROR;
        state.m_nTransferProgress.store(runner.m_nDifferences);
    }
    // A stopped transfer belongs to a document that is going away: nothing more is done.
    if (!runner.Stopped()) {
        if (job.m_nCompletion == COMPLETION_APPLY_PACKET) {
            job.m_nPacketCheck = CheckChangePacket(job.m_pTransferData.data(), job.m_nReceived[0]);
            // A packet cut short by a timeout stays a "Timeout"; a damaged one is reported,
            // and so is one the device sent more bytes of than were asked for.
            if (job.m_nPacketCheck == PACKET_CORRUPT) nStatus = STATUS_CORRUPT_CALIBRATION;
            if (job.m_nPacketCheck == PACKET_BAD_CHECKSUM) nStatus = STATUS_BAD_CHECKSUM;
            if (job.m_nPacketCheck == PACKET_TRUNCATED && nStatus != STATUS_TIMEOUT)
                nStatus = STATUS_CORRUPT_CALIBRATION;
            if (runner.m_bStrayBytes) nStatus = STATUS_CORRUPT_CALIBRATION;
        } else if (job.m_nCompletion == COMPLETION_SNAPSHOT) {
            WriteSnapshotFile(job, nStatus == STATUS_COMPLETE);
        }
    }
    job.m_nFinalStatus = nStatus;
    state.m_nEmulatorStatus.store(nStatus);
    state.m_bFinished.store(true, std::memory_order_release);
}
