#pragma once

#include "views/common/DisplaySettings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Options": the two fonts, the double-buffer and start-up flags, the initial modes of
// map, function and hex views, and the device paths of the emulator ports "COM1".."COM4".
// It edits a copy; the caller applies Values() after OK.
class COptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit COptionsDialog(const CDisplaySettings& values, QWidget* pParent = nullptr);
    CDisplaySettings Values() const;

    // Sets a font record as the font chooser would (tests, and the chooser itself).
    void SetTextFont(const CFontRecord& record);
    void SetGraphicFont(const CFontRecord& record);
    QString TextFontLabel() const;
    QString GraphicFontLabel() const;

    // The standard font chooser on a copy of the record: scalable screen fonts, sizes
    // 6..36 points, no effects. True with the chosen font in the record on OK.
    static bool ChooseFont(CFontRecord& record, QWidget* pParent);
    static QString FontLabel(const CFontRecord& record);

private:
    void RefreshLabels();

    CDisplaySettings m_values;
    QLabel* m_pTextLabel;
    QLabel* m_pGraphicLabel;
    QCheckBox* m_pDoubleBuffer;
    QCheckBox* m_pNewProject;
    QButtonGroup* m_pMapGroup;
    QButtonGroup* m_pFuncGroup;
    QButtonGroup* m_pHexGroup;
    QLineEdit* m_pPort[4];
};
