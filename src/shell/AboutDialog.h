#pragma once

#include <QDialog>

// "About Tarvelo": the program icon and the version line.
class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* pParent = nullptr);
    static QString VersionText();
};
