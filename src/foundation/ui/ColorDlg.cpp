/*
 * Builds a fixed-size modal dialog around a colour grid and returns the chosen colour. PickColor
 * creates the dialog on the stack, Execute puts the starting colour into the grid, and the grid is
 * read back only after OK.
 */
#include "foundation/ui/ColorDlg.h"

#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyColorGrid.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

TColorDlg::TColorDlg(QWidget* parent) : QDialog(parent), m_grid(new TMyColorGrid(this))
{
    setWindowTitle(QStringLiteral("色指定"));
    setFixedSize(405, 263);
    m_grid->setGeometry(8, 8, 384, 190);
    m_grid->SetGridRow(7);
    m_grid->SetVirtical(true);
    m_grid->SetShowTransparent(false);
    m_grid->SetBackgroundEnabled(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(236, 220, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(317, 220, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the fixed size set above: on a 1920 by 1080 screen at the origin, (959, 539) - (202,
    // 131) gives (757, 408).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TColorDlg::Execute(TColor color)
{
    m_grid->SetForegroundColor(color);
    return ExecuteModal(*this) == QDialog::Accepted;
}

TColor PickColor(TColor initialColor, QWidget* parent)
{
    TColorDlg dialog(parent);
    return dialog.Execute(initialColor) ? dialog.ColorGrid()->ForegroundColor() : initialColor;
}
