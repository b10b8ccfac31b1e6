// The scaling part that parameters, maps and function axes share: every scaling key of a
// section reaches the same field of each holder (for a function the axis its X or Y names,
// never the other one), and maps and axes write the range keys back in their order.
#include "ResourceTestSupport.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

namespace {

// Scaling keys with values no default has; sPrefix goes before every key.
std::string ScalingKeys(const std::string& sPrefix, bool bRange) {
    std::string s;
    for (const char* line : {"TYPE 0x22", "UNITS \"rpm\"", "FORMAT \"%5.1f\"", "MATH 3",
                             "SCALE 2.5", "OFFSET -7", "ADJUST 3", "ALTADJUST 9"})
        s += sPrefix + line + "\r\n";
    if (bRange) s += sPrefix + "MIN -10\r\n" + sPrefix + "MAX 900\r\n";
    return s;
}

void ExpectScaling(const CValueDef& s) {
    EXPECT_EQ(s.m_nType, 0x22);
    EXPECT_EQ(s.m_strUnits, "rpm");
    EXPECT_EQ(s.m_strFormat, "%5.1f");
    EXPECT_EQ(s.m_nFormula, 3);
    EXPECT_DOUBLE_EQ(s.m_dScale, 2.5);
    EXPECT_DOUBLE_EQ(s.m_dOffset, -7.0);
    EXPECT_EQ(s.m_nAdjust, 3);
    EXPECT_EQ(s.m_nAltAdjust, 9);
}

void ExpectRange(const CRangedValueDef& s) {
    ExpectScaling(s);
    EXPECT_DOUBLE_EQ(s.m_dMin, -10.0);
    EXPECT_DOUBLE_EQ(s.m_dMax, 900.0);
}

TEST(ValueScaling, EveryHolderReadsEveryScalingKeyIntoItsOwnField) {
    DocFixture f;
    CParamRes param(&f.doc);
    ExpectScaling(ReadSectionText(param, "\"P\"\r\n" + ScalingKeys("", false) + "END\r\n"));

    CMapRes map(&f.doc);
    ExpectRange(ReadSectionText(map, "\"M\"\r\n" + ScalingKeys("", true) + "END\r\n"));
    EXPECT_EQ(map.m_strColUnits, ""); // COLUNITS and ROWUNITS are no UNITS
    EXPECT_EQ(map.m_strRowUnits, "");

    for (char axis : {'X', 'Y'}) {
        SCOPED_TRACE(axis);
        CFuncRes func(&f.doc);
        ReadSectionText(func, "\"F\"\r\n" + ScalingKeys(std::string(1, axis), true) + "END\r\n");
        ExpectRange(func.AxisOf(axis == 'X' ? CFuncRes::kAxisX : CFuncRes::kAxisY));
        const FuncAxis& other = func.AxisOf(axis == 'X' ? CFuncRes::kAxisY : CFuncRes::kAxisX);
        EXPECT_EQ(other.m_nType, 0x01);
        EXPECT_EQ(other.m_strUnits, "");
        EXPECT_DOUBLE_EQ(other.m_dMax, 100.0); // an axis's own default range
    }
}

TEST(ValueScaling, MapsAndAxesWriteTheRangeKeysInOneOrder) {
    DocFixture f;
    CMapRes map(&f.doc);
    ReadSectionText(map, "\"M\"\r\n" + ScalingKeys("", true) + "END\r\n");
    const std::string strMap = WrittenSection(map);
    EXPECT_NE(
        strMap.find(
            "MATH 3\r\nSCALE 2.500000\r\nOFFSET -7.000000\r\nMIN -10.000000\r\nMAX 900.000000\r\n"
            "ADJUST 3\r\nALTADJUST 9\r\n"),
        std::string::npos)
        << strMap;
    CFuncRes func(&f.doc);
    ReadSectionText(func, "\"F\"\r\n" + ScalingKeys("Y", true) + "END\r\n");
    const std::string strFunc = WrittenSection(func);
    EXPECT_NE(strFunc.find("YMATH 3\r\nYSCALE 2.500000\r\nYOFFSET -7.000000\r\nYMIN "
                           "-10.000000\r\nYMAX 900.000000\r\n"
                           "YADJUST 3\r\nYALTADJUST 9\r\n"),
              std::string::npos)
        << strFunc;
    EXPECT_EQ(strFunc.find("XMATH"), std::string::npos); // formula 0 is not written
}

} // namespace
