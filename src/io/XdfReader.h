#pragma once

#include "io/XdfModel.h"

#include <pugixml.hpp>

#include <array>
#include <functional>
#include <memory>

#include <optional>
#include <string>
#include <string_view>

// Reads UTF-8 XDF text (see XdfText.h) with the XML parser into an XdfDefinition. False,
// with the reason in strError, when the text is not well-formed XML (a truncated file among
// them), nests deeper than any definition does, or has no XDFFORMAT element.
bool ReadXdfDefinition(std::string& strText, XdfDefinition& def, std::string& strError);

enum class XdfItemFilter { All, Functions, AllButFunctions, Checksums };

// The same text parsed once, its items read one at a time: a definition of many items
// never has them all in memory at once. The text is parsed in place and must outlive it.
inline bool XdfFilterTakes(XdfItemFilter filter, XdfKind kind) {
    switch (filter) {
    case XdfItemFilter::All:
        return true;
    case XdfItemFilter::Functions:
        return kind == XdfKind::Function;
    case XdfItemFilter::AllButFunctions:
        return kind != XdfKind::Function;
    case XdfItemFilter::Checksums:
        return kind == XdfKind::Checksum;
    }
    return false;
}

class CXdfFile {
public:
    CXdfFile();
    ~CXdfFile();
    CXdfFile(const CXdfFile&) = delete;
    CXdfFile& operator=(const CXdfFile&) = delete;

    // False, with the reason, as ReadXdfDefinition.
    bool Parse(std::string& strText, std::string& strError);
    const XdfHeader& Header() const { return m_header; }
    size_t ItemCount() const;
    size_t CountOf(XdfKind kind) const { return m_nCounts[static_cast<size_t>(kind)]; }
    // fn(item, index) for the items the filter lets through, in file order; index counts
    // every item of the file.
    void ForEachItem(XdfItemFilter filter,
                     const std::function<void(const XdfItem&, size_t)>& fn) const;

private:
    std::unique_ptr<pugi::xml_document> m_pDoc;
    pugi::xml_node m_root;
    XdfHeader m_header;
    std::array<size_t, kXdfKindCount> m_nCounts{};
};

// An XDF number: the whole text one "0x" hexadecimal or decimal integer, optionally signed,
// blanks around it allowed, and inside nMin..nMax. A number of a field is read this way;
// a text that is none skips its item with the reason ("address '12abc' is not a number").
enum class XdfNumber { Ok, Blank, NotANumber, OutOfRange };
XdfNumber ParseXdfInteger(std::string_view text, long long nMin, long long nMax, long long& nValue);
// The same over the whole 64-bit range; none for anything but one number.
std::optional<long long> ParseXdfInteger(const char* pszText);
