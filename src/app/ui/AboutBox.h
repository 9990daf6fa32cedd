#pragma once
// The about box バージョン情報: the program's version and notice.

#include <QDialog>

// The version the about box and the start dialog show, "Version 2.00 Release 05.03": the
// project's version, which the package has too.
QString ProgramVersionText();

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// Shows the box modally over parent.
void RunAboutBox(QWidget* parent);
