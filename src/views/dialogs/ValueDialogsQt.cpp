/*
 * Modal dialogs that ask the user for numbers, and the adapter through which the resources run
 * them. Each CQtValueDialogs call builds a dialog from the caller's values, runs it with exec()
 * and writes back through the reference only after OK; Cancel returns false and leaves the
 * argument as it was. Dialogs with typed numbers override accept(): they read every field first,
 * store nothing until all are good, and only then close. Blend and Copy From have no typed fields,
 * so their Request() reads the controls instead. Smooth also remembers its weights between calls,
 * in a static and in the settings.
 */
#include "views/dialogs/ValueDialogsQt.h"

#include "views/common/NumberField.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using NumberField::FormatReal;
using NumberField::TakeReal;

namespace {
// The connections name QDialog's virtual accept(), so OK reaches the override of the dialog that
// was passed in, and its field checks run before anything closes.
QDialogButtonBox* OkCancel(QDialog* pDialog) {
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                          Qt::Vertical, pDialog);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
    // As the default button, OK also answers Enter pressed in a line edit.
    pButtons->button(QDialogButtonBox::Ok)->setDefault(true);
    return pButtons;
}

// The control number becomes the object name, so 1091 gives "ctl1091". The minimum width is
// measured in the edit's own font, to leave room for a sign and a long run of decimals.
QLineEdit* NumberEdit(double dValue, int nId, QWidget* pParent) {
    auto* pEdit = new QLineEdit(FormatReal(dValue), pParent);
    pEdit->setObjectName(QString("ctl%1").arg(nId));
    pEdit->setMinimumWidth(pEdit->fontMetrics().horizontalAdvance("-0.000000000000000") + 8);
    return pEdit;
}

// Asked anew for each dialog, so the dialog is modal over the window in use at that moment. It is
// null when no window of the application is active, and the dialog then has no parent.
QWidget* Owner() {
    return QApplication::activeWindow();
}

// The text can be selected with the mouse, so a name or a limit can be copied out of it.
QLabel* ValueLabel(const QString& strLabel, QWidget* pParent) {
    auto* pLabel = new QLabel(strLabel, pParent);
    pLabel->setObjectName("valueLabel");
    pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return pLabel;
}

// The weights as the settings keep them: nine numbers separated by spaces.
const char* const kSmoothKey = "Smooth/Weights";

// Row by row, the order WeightsFromText expects. 17 significant digits are enough for a double to
// come back exactly as it was.
QString WeightsText(const SmoothRequest& request) {
    QStringList numbers;
    for (const auto& row : request.dWeight)
        for (double w : row)
            numbers << QString::number(w, 'g', 17);
    return numbers.join(' ');
}

// Accepts just what CSmoothDialog::accept() would: nine numbers, none negative, not all 0.
// Anything else gives nullopt as a whole, never a partly filled request, and Smooth then starts
// from the caller's weights.
std::optional<SmoothRequest> WeightsFromText(const QString& strText) {
    const QStringList numbers = strText.split(' ', Qt::SkipEmptyParts);
    if (numbers.size() != 9) return std::nullopt;
    SmoothRequest request;
    double total = 0.0;
    for (int i = 0; i < 9; ++i) {
        bool bOk = false;
        const double w = numbers[i].toDouble(&bOk);
        if (!bOk || !std::isfinite(w) || w < 0) return std::nullopt;
        // The flat index splits into row and column: number 5 goes to row 1, column 2.
        request.dWeight[i / 3][i % 3] = w;
        total += w;
    }
    if (total <= 0) return std::nullopt;
    return request;
}
} // namespace

// --- Enter New Value -----------------------------------------------------------------------

CValueDialog::CValueDialog(int nDialogId, double dValue, const QString& strLabel, QWidget* pParent)
    : QDialog(pParent), m_dValue(dValue) {
    setWindowTitle("Enter New Value");
    setObjectName(QString("dialog%1").arg(nDialogId));
    m_pLabel = ValueLabel(strLabel, this);
    m_pEdit = NumberEdit(dValue, 1091, this);
    m_pLabel->setBuddy(m_pEdit);
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(m_pLabel);
    pLeft->addWidget(m_pEdit);
    pLeft->addStretch(1);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(OkCancel(this));
    m_pEdit->selectAll();
}

QString CValueDialog::LabelText() const {
    return m_pLabel->text();
}

// When the field yields no number, returning without QDialog::accept() keeps the dialog open and
// m_dValue unchanged. Value() therefore gives the starting value until a good number is confirmed.
void CValueDialog::accept() {
    const auto d = TakeReal(m_pEdit);
    if (!d) return;
    m_dValue = *d;
    QDialog::accept();
}

CPointDialog::CPointDialog(double dX, double dY, const QString& strLabel, QWidget* pParent)
    : QDialog(pParent), m_dX(dX), m_dY(dY) {
    setWindowTitle("Enter New Value");
    setObjectName("dialog168");
    QLabel* pLabel = ValueLabel(strLabel, this);
    m_pY = NumberEdit(dY, 1089, this);
    m_pX = NumberEdit(dX, 1088, this);
    auto* pFields = new QGridLayout;
    auto* pYLabel = new QLabel("Y", this);
    auto* pXLabel = new QLabel("X", this);
    pYLabel->setBuddy(m_pY);
    pXLabel->setBuddy(m_pX);
    pFields->addWidget(pYLabel, 0, 0);
    pFields->addWidget(pXLabel, 0, 1);
    pFields->addWidget(m_pY, 1, 0);
    pFields->addWidget(m_pX, 1, 1);
    pFields->setRowStretch(2, 1);
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pLabel);
    pLeft->addLayout(pFields, 1);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(OkCancel(this));
    // The constructor takes X first, but Y stands in the left column, so Tab goes from Y to X.
    setTabOrder(m_pY, m_pX);
    // Typing replaces the first value at once, as in the other value dialogs.
    m_pY->selectAll();
}

// Both fields are read before either member is written, so a good Y beside a bad X does not leave
// a half-changed point.
void CPointDialog::accept() {
    const auto y = TakeReal(m_pY);
    if (!y) return;
    const auto x = TakeReal(m_pX);
    if (!x) return;
    m_dX = *x;
    m_dY = *y;
    QDialog::accept();
}

// --- Scale Data --------------------------------------------------------------------------

CScaleDialog::CScaleDialog(const ScaleRequest& request, QWidget* pParent)
    : QDialog(pParent), m_request(request) {
    setWindowTitle("Scale Data");
    setObjectName("dialog175");
    m_pMultiply = NumberEdit(request.dMultiply, 1097, this);
    m_pAdd = NumberEdit(request.dAdd, 1098, this);
    m_pPivot = NumberEdit(request.dPivot, 1015, this);
    m_pCopy = new QCheckBox("&Copy before scale", this);
    m_pCopy->setObjectName("ctl1124");
    m_pCopy->setChecked(request.bCopyBefore);
    auto* pForm = new QFormLayout;
    pForm->addRow("&Multiply", m_pMultiply);
    pForm->addRow("&Add", m_pAdd);
    pForm->addRow("&Pivot", m_pPivot);
    auto* pLeft = new QVBoxLayout;
    pLeft->addLayout(pForm);
    // The rule is shown to the user only; nothing is scaled here. With Pivot 4, Mul 2 and Add 1,
    // an old value of 10 becomes (10 - 4) * 2 + 1 + 4 = 17, and the pivot itself moves only by
    // Add.
    pLeft->addWidget(new QLabel("New = ( Old - Pivot ) * Mul + Add + Pivot", this));
    pLeft->addWidget(m_pCopy);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(OkCancel(this));
    m_pMultiply->selectAll();
}

// The fields are read from top to bottom and the first without a number ends the attempt.
// m_request, the check box included, changes only once all three are good.
void CScaleDialog::accept() {
    const auto m = TakeReal(m_pMultiply);
    if (!m) return;
    const auto a = TakeReal(m_pAdd);
    if (!a) return;
    const auto p = TakeReal(m_pPivot);
    if (!p) return;
    m_request.dMultiply = *m;
    m_request.dAdd = *a;
    m_request.dPivot = *p;
    m_request.bCopyBefore = m_pCopy->isChecked();
    QDialog::accept();
}

// --- Blend -------------------------------------------------------------------------------

namespace {
// Object names of the dialogs' controls: the first four memories keep the numbers they have
// always had, memories 5 to 8 follow in a range of their own.
QString BlendSliderName(int k) {
    // k counts from 0: memories 1 to 4 get ctl1100 to ctl1103, and memory 5 (k = 4) starts the
    // second range at ctl1140.
    return QString("ctl%1").arg(k < 4 ? 1100 + k : 1140 + k - 4);
}
QString BlendShareName(int k) {
    return QString("ctl%1").arg(k < 4 ? 1104 + k : 1150 + k - 4);
}
QString CopyFromRadioName(int k) {
    // The first three numbers follow no sequence and so are listed. From k = 3, which is memory 5,
    // they run on from ctl1160.
    static const int nFirst[3] = {1126, 1111, 1112};
    return QString("ctl%1").arg(k < 3 ? nFirst[k] : 1160 + k - 3);
}
} // namespace

CBlendDialog::CBlendDialog(const BlendRequest& request, QWidget* pParent)
    : QDialog(pParent), m_request(request) {
    setWindowTitle("Blend");
    setObjectName("dialog176");
    auto* pGrid = new QGridLayout;
    for (int k = 0; k < kSlots; ++k) {
        auto* pLabel = new QLabel(QString("Memory &%1").arg(k + 1), this);
        m_pSlider[k] = new QSlider(Qt::Horizontal, this);
        m_pSlider[k]->setObjectName(BlendSliderName(k));
        m_pSlider[k]->setRange(0, 100);
        m_pSlider[k]->setPageStep(10);
        // The dialog opens with memory 1 at 100 and the others at 0, whatever weights the request
        // carries.
        m_pSlider[k]->setValue(k == 0 ? 100 : 0);
        m_pSlider[k]->setMinimumWidth(160);
        pLabel->setBuddy(m_pSlider[k]);
        m_pShare[k] = new QLabel("100.0", this);
        m_pShare[k]->setObjectName(BlendShareName(k));
        // A fixed minimum for the widest text keeps the column from shifting while a slider moves.
        m_pShare[k]->setMinimumWidth(m_pShare[k]->fontMetrics().horizontalAdvance("100 %") + 6);
        m_pShare[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Every loaded memory takes part; the row of a slot that holds no image is left out
        // (and dead, so no key reaches it).
        const bool bLoaded = request.nImages >= k + 1;
        // Widgets are made for empty slots too and only hidden, because RefreshShares and Request
        // go through all kSlots pointers.
        for (QWidget* pWidget : {static_cast<QWidget*>(pLabel), static_cast<QWidget*>(m_pSlider[k]),
                                 static_cast<QWidget*>(m_pShare[k])}) {
            pWidget->setEnabled(bLoaded);
            pWidget->setVisible(bLoaded);
        }
        pGrid->addWidget(pLabel, k, 0);
        pGrid->addWidget(m_pSlider[k], k, 1);
        pGrid->addWidget(m_pShare[k], k, 2);
        // Connected only after the range and value are set. A signal from setValue() during this
        // loop would run RefreshShares while the sliders of later slots do not exist yet.
        connect(m_pSlider[k], &QSlider::valueChanged, this, &CBlendDialog::RefreshShares);
    }
    m_pCopy = new QCheckBox("&Copy before blend", this);
    m_pCopy->setObjectName("ctl1124");
    m_pCopy->setChecked(request.bCopyBefore);
    auto* pLeft = new QVBoxLayout;
    pLeft->addLayout(pGrid);
    pLeft->addWidget(m_pCopy);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(OkCancel(this));
    // The sliders got their values before they were connected, so the labels need this first fill.
    RefreshShares();
}

// The shares depend on all the weights together, so moving one slider rewrites the label of each
// slot.
void CBlendDialog::RefreshShares() {
    int nWeight[kSlots];
    for (int k = 0; k < kSlots; ++k)
        nWeight[k] = m_pSlider[k]->value();
    const std::vector<std::string> texts = BlendShareTexts(nWeight);
    // Bounded by the number of texts as well; a shorter list would leave the remaining labels as
    // they are.
    for (int k = 0; k < kSlots && k < static_cast<int>(texts.size()); ++k)
        m_pShare[k]->setText(QString::fromStdString(texts[k]));
}

QString CBlendDialog::ShareText(int k) const {
    return m_pShare[k]->text();
}

// Starts from the request as given, so members without a control pass through unchanged. The sum
// is rebuilt from the sliders: 100, 50 and the rest 0 give nSum 150.
BlendRequest CBlendDialog::Request() const {
    BlendRequest r = m_request;
    r.nSum = 0;
    for (int k = 0; k < kSlots; ++k) {
        r.nWeight[k] = m_pSlider[k]->value();
        r.nSum += r.nWeight[k];
    }
    r.bCopyBefore = m_pCopy->isChecked();
    return r;
}

// --- Copy From ---------------------------------------------------------------------------

CCopyFromDialog::CCopyFromDialog(const CopyFromRequest& request, QWidget* pParent)
    : QDialog(pParent), m_request(request) {
    setWindowTitle("Copy From");
    setObjectName("dialog178");
    auto* pLeft = new QVBoxLayout;
    for (int k = 0; k < kSources; ++k) {
        // k is the source index kept in nSource. Memory 1 is the target and is not offered, so k =
        // 0 is memory 2.
        m_pRadio[k] = new QRadioButton(QString("Memory &%1").arg(k + 2), this);
        m_pRadio[k]->setObjectName(CopyFromRadioName(k));
        // Every loaded reference is offered; a slot that holds no image is left out.
        const bool bLoaded = request.nImages >= k + 2;
        m_pRadio[k]->setEnabled(bLoaded);
        m_pRadio[k]->setVisible(bLoaded);
        pLeft->addWidget(m_pRadio[k]);
    }
    m_pPaste = new QCheckBox("&Paste after copy", this);
    m_pPaste->setObjectName("ctl1128");
    m_pPaste->setChecked(request.bPaste);
    pLeft->addWidget(m_pPaste);
    auto* pButtons = OkCancel(this);
    m_pOk = pButtons->button(QDialogButtonBox::Ok);
    // An index outside the radio buttons falls back to the first, so it cannot reach past the
    // array below.
    const int nSource = request.nSource >= 0 && request.nSource < kSources ? request.nSource : 0;
    // With fewer than two images there is nothing to copy from: no button is checked and OK is
    // disabled.
    if (request.nImages < 2) {
        m_pOk->setEnabled(false);
        m_pRadio[0]->setChecked(false);
    } else {
        // A remembered source may no longer be loaded. With nSource 4 (memory 6) and three images,
        // 4 + 2 exceeds 3, so memory 2 is checked instead.
        m_pRadio[nSource + 2 <= request.nImages ? nSource : 0]->setChecked(true);
    }
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(pButtons);
}

// Radio buttons under one parent exclude each other, so at most one is checked. With none checked,
// nSource stays as the request had it.
CopyFromRequest CCopyFromDialog::Request() const {
    CopyFromRequest r = m_request;
    for (int k = 0; k < kSources; ++k)
        if (m_pRadio[k]->isChecked()) r.nSource = k;
    r.bPaste = m_pPaste->isChecked();
    return r;
}

// --- Smooth ------------------------------------------------------------------------------

CSmoothDialog::CSmoothDialog(const SmoothRequest& request, QWidget* pParent)
    : QDialog(pParent), m_request(request) {
    setWindowTitle("Smooth");
    setObjectName("dialogSmooth");
    auto* pGrid = new QGridLayout;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* pEdit = new QLineEdit(FormatReal(request.dWeight[r][c]), this);
            pEdit->setObjectName(QString("weight%1%2").arg(r).arg(c));
            pEdit->setMaximumWidth(pEdit->fontMetrics().horizontalAdvance("0000.000") + 12);
            pGrid->addWidget(pEdit, r, c);
            m_pWeight[r][c] = pEdit;
        }
    auto* pEqual = new QPushButton("&Equal Weights", this);
    pEqual->setObjectName("equalWeights");
    // Changes the texts only; the weights still go through accept(), so Cancel discards them.
    connect(pEqual, &QPushButton::clicked, this, [this] {
        for (auto& row : m_pWeight)
            for (QLineEdit* pEdit : row)
                pEdit->setText("1");
    });
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(new QLabel("Weights of each cell (middle) and its neighbours;\n"
                                "a function's points take the middle row.",
                                this));
    pLeft->addLayout(pGrid);
    pLeft->addWidget(pEqual, 0, Qt::AlignLeft);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(OkCancel(this));
    m_pWeight[1][1]->setFocus();
    m_pWeight[1][1]->selectAll();
}

// Weights are numbers of 0 or more, not all 0: a mean needs something to weigh.
void CSmoothDialog::accept() {
    // Weights collect in a local request, and m_request is replaced in one step after all nine and
    // their sum have passed.
    SmoothRequest request;
    double total = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const auto w = TakeReal(m_pWeight[r][c]);
            if (!w) return;
            if (*w < 0) {
                NumberField::Refuse(m_pWeight[r][c], "A weight cannot be below 0.");
                return;
            }
            request.dWeight[r][c] = *w;
            total += *w;
        }
    // No single cell is to blame for a sum of 0, so the refusal is placed on the middle one.
    if (total <= 0) {
        NumberField::Refuse(m_pWeight[1][1], "At least one weight must be above 0.");
        return;
    }
    m_request = request;
    QDialog::accept();
}

// --- The interface the resources use -----------------------------------------------------

bool CQtValueDialogs::EnterValue(int nDialogId, double& dValue, const std::string& strLabel) {
    CValueDialog dialog(nDialogId, dValue, QString::fromStdString(strLabel), Owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    dValue = dialog.Value();
    return true;
}

bool CQtValueDialogs::EnterPoint(double& dX, double& dY, const std::string& strLabel) {
    CPointDialog dialog(dX, dY, QString::fromStdString(strLabel), Owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    dX = dialog.m_dX;
    dY = dialog.m_dY;
    return true;
}

bool CQtValueDialogs::Scale(ScaleRequest& request) {
    CScaleDialog dialog(request, Owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    request = dialog.Request();
    return true;
}

bool CQtValueDialogs::Blend(BlendRequest& request) {
    CBlendDialog dialog(request, Owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    request = dialog.Request();
    return true;
}

bool CQtValueDialogs::CopyFrom(CopyFromRequest& request) {
    CCopyFromDialog dialog(request, Owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    request = dialog.Request();
    return true;
}

bool CQtValueDialogs::Smooth(SmoothRequest& request) {
    // Lives as long as the program. The settings are read only while no valid set is known, so
    // after the first OK this copy is the one used.
    static std::optional<SmoothRequest> s_last;
    if (!s_last)
        s_last = WeightsFromText(QSettings("ZOLK", "Tarvelo").value(kSmoothKey).toString());
    // Remembered weights take precedence over those the caller passes in, which serve only when
    // nothing valid is stored.
    CSmoothDialog dialog(s_last.value_or(request), Owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    request = dialog.Request();
    // Reached only after OK, so a cancelled dialog changes neither the copy in memory nor the
    // settings.
    s_last = request;
    QSettings("ZOLK", "Tarvelo").setValue(kSmoothKey, WeightsText(request));
    return true;
}

// Borrows the single-number dialog. Its constructor sets a name from the number 0 and a general
// title, and both are replaced before exec() shows it.
bool CQtValueDialogs::ChangeValues(ValueChangeRequest& request) {
    CValueDialog dialog(0, request.dValue, QString::fromStdString(request.strLabel), Owner());
    dialog.setObjectName("dialogChange");
    dialog.setWindowTitle(ValueChangeTitle(request.change));
    if (dialog.exec() != QDialog::Accepted) return false;
    request.dValue = dialog.Value();
    return true;
}
