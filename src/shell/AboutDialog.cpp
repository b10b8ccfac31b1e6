#include "shell/AboutDialog.h"

#include "shell/Artwork.h"
#include "shell/CaptionWidth.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#ifndef TARVELO_VERSION
#define TARVELO_VERSION "0.1"
#endif

CAboutDialog::CAboutDialog(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle("About Tarvelo");
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* pText = new QLabel(VersionText(), this);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pIcon);
    pRow->addSpacing(12);
    pRow->addWidget(pText, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRow);
    pLayout->addWidget(pButtons);
    setFixedSize(sizeHint().expandedTo(QSize(CaptionWidth(windowTitle()), 0)));
}

QString CAboutDialog::VersionText() {
    return QString("Tarvelo Version ") + TARVELO_VERSION;
}
