#pragma once

#include "resources/ResourceDialogs.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

// "Enter New Value" with one number, for a parameter or a map cell, under a label that names
// the item, the cell, the units and the values it can store. Set Value, Add and Multiply by %
// use it with their own title.
class CValueDialog : public QDialog {
    Q_OBJECT
public:
    CValueDialog(int nDialogId, double dValue, const QString& strLabel, QWidget* pParent = nullptr);
    double Value() const { return m_dValue; }
    QString LabelText() const;
    void accept() override;

private:
    QLabel* m_pLabel;
    QLineEdit* m_pEdit;
    double m_dValue;
};

// "Enter New Value" of a function point: Y on the left, X on the right, under the point's
// label.
class CPointDialog : public QDialog {
    Q_OBJECT
public:
    CPointDialog(double dX, double dY, const QString& strLabel, QWidget* pParent = nullptr);
    double m_dX;
    double m_dY;
    void accept() override;

private:
    QLineEdit* m_pX;
    QLineEdit* m_pY;
};

// "Scale Data".
class CScaleDialog : public QDialog {
    Q_OBJECT
public:
    explicit CScaleDialog(const ScaleRequest& request, QWidget* pParent = nullptr);
    ScaleRequest Request() const { return m_request; }
    void accept() override;

private:
    ScaleRequest m_request;
    QLineEdit* m_pMultiply;
    QLineEdit* m_pAdd;
    QLineEdit* m_pPivot;
    QCheckBox* m_pCopy;
};

// "Blend": one slider per loaded memory and the share of each in percent.
class CBlendDialog : public QDialog {
    Q_OBJECT
public:
    explicit CBlendDialog(const BlendRequest& request, QWidget* pParent = nullptr);
    BlendRequest Request() const;
    QSlider* Slider(int k) const { return m_pSlider[k]; }
    QString ShareText(int k) const;

private:
    void RefreshShares();

    static constexpr int kSlots = BlendRequest::kSlots;
    BlendRequest m_request;
    QSlider* m_pSlider[kSlots];
    QLabel* m_pShare[kSlots];
    QCheckBox* m_pCopy;
};

// "Copy From": the memory to copy from (any loaded reference) and whether to paste
// afterwards.
class CCopyFromDialog : public QDialog {
    Q_OBJECT
public:
    explicit CCopyFromDialog(const CopyFromRequest& request, QWidget* pParent = nullptr);
    CopyFromRequest Request() const;
    QRadioButton* Radio(int k) const { return m_pRadio[k]; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    static constexpr int kSources = CMemorySet::kMaxImages - 1; // memories 2..8
    CopyFromRequest m_request;
    QRadioButton* m_pRadio[kSources];
    QCheckBox* m_pPaste;
    QPushButton* m_pOk;
};

// "Smooth": the 3 x 3 weights, the smoothed cell in the middle.
class CSmoothDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSmoothDialog(const SmoothRequest& request, QWidget* pParent = nullptr);
    SmoothRequest Request() const { return m_request; }
    QLineEdit* Weight(int r, int c) const { return m_pWeight[r][c]; }
    void accept() override;

private:
    SmoothRequest m_request;
    QLineEdit* m_pWeight[3][3];
};

// The value dialogs as the resources ask for them. The Smooth weights given last are kept
// for the next Smooth, in this run and in the settings.
class CQtValueDialogs : public ValueDialogs {
public:
    bool EnterValue(int nDialogId, double& dValue, const std::string& strLabel) override;
    bool EnterPoint(double& dX, double& dY, const std::string& strLabel) override;
    bool Scale(ScaleRequest& request) override;
    bool Blend(BlendRequest& request) override;
    bool CopyFrom(CopyFromRequest& request) override;
    bool Smooth(SmoothRequest& request) override;
    bool ChangeValues(ValueChangeRequest& request) override;
};
