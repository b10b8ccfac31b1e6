#pragma once
// A 256 KiB image whose six banks each carry a balancing word sum (the stored word ten bytes
// into its bank), all holding: what the correction and the checksum view are timed on.
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"

#include <array>
#include <memory>

constexpr int kBankImageSize = 256 * 1024;
// First and last offset of each bank: two of 64 KiB, four of 32 KiB.
constexpr std::array<std::array<int, 2>, 6> kBanks = {{{0x00000, 0x0FFFF},
                                                       {0x10000, 0x1FFFF},
                                                       {0x20000, 0x27FFF},
                                                       {0x28000, 0x2FFFF},
                                                       {0x30000, 0x37FFF},
                                                       {0x38000, 0x3FFFF}}};

inline std::unique_ptr<COrvelDoc> MakeBankProject() {
    auto pDoc = std::make_unique<COrvelDoc>();
    uint8_t* p = pDoc->AddImage(kBankImageSize);
    for (int i = 0; i < kBankImageSize; ++i)
        p[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    for (const auto& bank : kBanks) {
        CChecksumRes* c = pDoc->AddChecksum();
        c->m_strName = "Bank";
        c->m_nBegin = bank[0];
        c->m_nEnd = bank[1];
        c->m_nAddress = bank[0] + 0x0A;
        c->m_nElemType = c->m_nChkType = CChecksumRes::kChkIntelWord;
        c->m_bStepWords = true;
        c->m_bBalance = true;
    }
    pDoc->CorrectChecksums(nullptr, false);
    return pDoc;
}
