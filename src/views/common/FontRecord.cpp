#include "views/common/FontRecord.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace {
void PutInt(std::vector<uint8_t>& out, int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
int32_t GetInt(const std::vector<uint8_t>& in, int nAt) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(in[nAt + i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// The face to ask for. A face that is not installed makes the font system search every font
// for a stand-in, which costs as much as all the rest of opening a window; the faces of
// another system that records name, "Courier New" by default, have faces of the same
// metrics here, so one of those is asked for by name.
QString InstalledFace(const std::string& strFace) {
    struct CStandIn {
        const char* pFace;
        const char* pStandIns[2];
    };
    static constexpr CStandIn kStandIns[] = {
        {"Courier New", {"Liberation Mono", "Cousine"}},
        {"Arial", {"Liberation Sans", "Arimo"}},
        {"Times New Roman", {"Liberation Serif", "Tinos"}},
    };
    const QString face = QString::fromStdString(strFace);
    const auto* pEntry = std::find_if(std::begin(kStandIns), std::end(kStandIns),
                                      [&](const CStandIn& s) { return strFace == s.pFace; });
    if (pEntry == std::end(kStandIns) || !QGuiApplication::instance()) return face;
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(face, Qt::CaseInsensitive)) return face;
    for (const char* pStandIn : pEntry->pStandIns)
        if (installed.contains(QLatin1String(pStandIn), Qt::CaseInsensitive))
            return QLatin1String(pStandIn);
    return face;
}
} // namespace

std::optional<CFontRecord> CFontRecord::FromBytes(const std::vector<uint8_t>& data) {
    if (data.size() != kSize) return std::nullopt;
    CFontRecord r;
    r.m_nHeight = GetInt(data, 0);
    r.m_nWidth = GetInt(data, 4);
    r.m_nEscapement = GetInt(data, 8);
    r.m_nOrientation = GetInt(data, 12);
    r.m_nWeight = GetInt(data, 16);
    r.m_nItalic = data[20];
    r.m_nUnderline = data[21];
    r.m_nStrikeOut = data[22];
    r.m_nCharSet = data[23];
    r.m_nOutPrecision = data[24];
    r.m_nClipPrecision = data[25];
    r.m_nQuality = data[26];
    r.m_nPitchAndFamily = data[27];
    // The face name ends at its first zero, or at the end of its 32 bytes.
    const char* pFace = reinterpret_cast<const char*>(data.data() + 28);
    r.m_strFace.assign(pFace, strnlen(pFace, kFaceSize));
    return r;
}

std::vector<uint8_t> CFontRecord::ToBytes() const {
    std::vector<uint8_t> out;
    out.reserve(kSize);
    PutInt(out, m_nHeight);
    PutInt(out, m_nWidth);
    PutInt(out, m_nEscapement);
    PutInt(out, m_nOrientation);
    PutInt(out, m_nWeight);
    for (uint8_t b : {m_nItalic, m_nUnderline, m_nStrikeOut, m_nCharSet, m_nOutPrecision,
                      m_nClipPrecision, m_nQuality, m_nPitchAndFamily})
        out.push_back(b);
    std::string face = m_strFace.substr(0, kFaceSize - 1);
    out.insert(out.end(), face.begin(), face.end());
    out.resize(kSize, 0);
    return out;
}

CFontRecord CFontRecord::MakeDefault(int nPoints, int nDpiY) {
    CFontRecord r;
    r.m_nHeight = -((nPoints * nDpiY + 36) / 72);
    r.m_strFace = "Courier New";
    return r;
}

CFontRecord CFontRecord::FromFont(const QFont& font, int nDpiY) {
    CFontRecord r;
    const int nPixels = font.pixelSize() > 0
                            ? font.pixelSize()
                            : static_cast<int>(font.pointSizeF() * nDpiY / 72.0 + 0.5);
    r.m_nHeight = -nPixels;
    r.m_nWeight = font.weight() == QFont::Normal ? 0 : static_cast<int>(font.weight());
    r.m_nItalic = font.italic() ? 1 : 0;
    r.m_strFace = font.family().toStdString();
    return r;
}

QFont CFontRecord::ToFont() const {
    QFont font(InstalledFace(m_strFace));
    font.setStyleHint(QFont::TypeWriter);
    // A negative height is the character height in pixels; a positive one the cell height,
    // which is close enough to take as the same.
    // (Widened first: a record read from the settings may hold the most negative number.)
    const long long nHeight = m_nHeight;
    long long nPixels = nHeight < 0 ? -nHeight : nHeight;
    if (nPixels < 1 || nPixels > 500) nPixels = 13;
    font.setPixelSize(static_cast<int>(nPixels));
    if (m_nWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(m_nWeight, 1, 1000)));
    font.setItalic(m_nItalic != 0);
    return font;
}

int CFontRecord::PointSize(int nDpiY) const {
    if (nDpiY <= 0) nDpiY = 96;
    const long long h = m_nHeight < 0 ? -static_cast<long long>(m_nHeight) : m_nHeight;
    return static_cast<int>((h * 72 + nDpiY / 2) / nDpiY);
}

int ScreenDpiY() {
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nDpi = pScreen ? static_cast<int>(pScreen->logicalDotsPerInchY() + 0.5) : 96;
    return nDpi > 0 ? nDpi : 96;
}
