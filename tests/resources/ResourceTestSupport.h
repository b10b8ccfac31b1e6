#pragma once

#include "../support/HintRecorder.h"
#include "../support/TempDir.h"
#include "base/SettingsStore.h"
#include "base/TokenFile.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/Resource.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

// A document with images built in memory, a recording view, and helpers to read a section
// from text and to write one to text.
struct DocFixture {
    DocFixture() { doc.AttachView(&view); }
    ~DocFixture() { doc.DetachView(&view); }

    // Adds an image of nSize bytes, all 0 (the first one fixes the size).
    uint8_t* AddImage(int nSize) { return doc.AddImage(nSize); }
    void Poke(int nSlot, int nOffset, std::initializer_list<int> bytes) {
        for (int b : bytes)
            doc.m_Image[nSlot].m_pData.at(static_cast<size_t>(nOffset++)) = static_cast<uint8_t>(b);
    }
    int Peek(int nSlot, int nOffset) const {
        return doc.m_Image[nSlot].m_pData.at(static_cast<size_t>(nOffset));
    }

    CScriptedPrompts prompts;
    CMemorySettings settings;
    COrvelDoc doc{&prompts, &settings};
    HintRecorder view;
};

// Reads a section body (the text after "BEGIN <KIND>") into the item.
template <typename T> T& ReadSectionText(T& item, const std::string& strBody) {
    CTokenFile file;
    file.OpenBuffer(strBody);
    item.ReadDef(file);
    return item;
}

// The section the item writes, as text.
inline std::string WrittenSection(const CResource& item) {
    TempDir dir;
    CTokenFile file;
    const std::string path = dir.Path("section.rdt");
    if (!file.OpenWrite(path)) return "<cannot write>";
    item.WriteDef(file);
    file.Close();
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
