#pragma once

#include <QString>

#include <string>

// The label reader of the map grid: hands out the labels of a "|"-separated label string
// one after the other. A label that is missing or empty reads "[i]" with i its 1-based
// index, so "A||C" yields A, [2], C, [4], [5], ... and "" yields [1], [2], ...
// Labels are cut to 31 characters.
class CLabelReader {
public:
    static constexpr int kMaxChars = 31;

    explicit CLabelReader(const std::string& strText = std::string()) { BeginLabels(strText); }
    void BeginLabels(const std::string& strText);
    QString NextLabel();
    // Reads and drops nCount labels.
    void Skip(int nCount);

private:
    std::string m_strText;
    size_t m_nCursor = 0;
    int m_nLabelIndex = 0;
};
