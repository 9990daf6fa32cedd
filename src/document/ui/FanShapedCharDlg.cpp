/*
 * Edits the text lines and base angle of text on an arc and, for existing text, its font name and
 * size. A creation run opens with a prompt in the text field; an edit run first calls ShowCurrent,
 * which loads the present values and adds the font controls. The OK handler checks a typed size
 * and takes the lines into m_typedLines before accepting. StoreTo copies from there, so it belongs
 * after an accepted run; a cancelled one leaves both properties as they were.
 */
#include "document/ui/FanShapedCharDlg.h"

#include "document/character/CharProperties.h"
#include "document/character/FanShapedCharProperty.h"
#include "document/ui/FanAngleDial.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyRichEdit.h"
#include "platform/TypedTextNote.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


TFanShapedCharDlg::TFanShapedCharDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("扇形文字設定"));
    SetStandardFormFont(this);
    auto* textCaption = new QLabel(QStringLiteral("文字列(&S)"), this);
    RichEdit = new TMyRichEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    textCaption->setBuddy(RichEdit);
    // Wide enough to show the prompt whole.
    RichEdit->setMinimumWidth(QFontMetrics(RichEdit->font()).horizontalAdvance(Prompt()) + 4 * TMyRichEdit::Margin);
    RichEdit->SetText(Prompt());
    // Selects the whole prompt so that typing replaces it.
    RichEdit->SetSelection(0, static_cast<int>(Prompt().size()));
    // No listener is needed: spin edit and dial follow each other by themselves, and StoreTo reads
    // the angle from the spin edit.
    const TFanAngleControls angle = NewFanAngleControls(this, nullptr);
    BaseAngleSpin = angle.BaseAngleSpin;
    PaintBox = angle.PaintBox;

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &TFanShapedCharDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(angle.Caption);
    angleRow->addWidget(BaseAngleSpin);
    angleRow->addStretch();
    // Kept in a member because AddFontControls later adds row 3 below the rows filled here.
    auto* grid = m_grid = new QGridLayout;
    grid->addWidget(textCaption, 0, 0);
    grid->addWidget(RichEdit, 1, 0);
    grid->addLayout(angleRow, 2, 0);
    grid->addWidget(PaintBox, 1, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid, 1);
    all->addLayout(buttons);
    RichEdit->setFocus();
}

TFanShapedCharDlg::~TFanShapedCharDlg() = default;

void TFanShapedCharDlg::ShowCurrent(const TFanShapedCharProperty& arc, const TStrListProperty& text, TEnviron& environ)
{
    QStringList lines;
    for (const AnsiString& line : text.Lines)
        lines.push_back(SjisToQString(line));
    // Joined with the same line feed that OKBtnClick splits on, so the lines come back in the same
    // number and order.
    const QString shown = lines.join(QLatin1Char('\n'));
    RichEdit->SetText(shown);
    // Puts the caret after the last character with nothing selected, so typing adds to the
    // existing text instead of replacing it.
    RichEdit->SetSelection(static_cast<int>(shown.size()), 0);
    BaseAngleSpin->SetValue(arc.BaseAngle);
    // The dial is set directly and does not depend on the spin edit reporting the change; if it
    // already shows this angle, the call does nothing.
    PaintBox->SetAngle(arc.BaseAngle);
    // Has to come before the two calls below, since the selectors do not exist until it has run.
    AddFontControls(environ);
    m_fontName->SetFontName(SjisToQString(arc.FontName));
    m_fontSize->SetFontSize(arc.FontSize);
}

void TFanShapedCharDlg::AddFontControls(TEnviron& environ)
{
    // The name selector doubles as the sign that the controls exist, so showing another text
    // reuses them.
    if (m_fontName)
        return;
    auto* font = new QGroupBox(QStringLiteral("フォント"), this);
    FontNameCombo = new QComboBox(font);
    FontNameCombo->setObjectName(QStringLiteral("FontNameCombo"));
    FontSizeCombo = new QComboBox(font);
    FontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
    auto* row = new QHBoxLayout(font);
    row->addWidget(FontNameCombo, 1);
    row->addWidget(FontSizeCombo);
    m_grid->addWidget(font, 3, 0, 1, 2);
    m_fontName = std::make_unique<TFontNameSelector>(FontNameCombo, environ);
    m_fontSize = std::make_unique<TFontSizeSelector>(FontSizeCombo);
    m_fontName->SetEnabled(true);
    m_fontSize->SetEnabled(true);
}

// A size typed but not yet checked is checked as on leaving the field; a refused one (the
// selector has said why) keeps the dialog open.
bool TFanShapedCharDlg::TakeTypedFontSize()
{
    // Read before ApplyText, so the comparison is with what the user typed even if the selector
    // rewrites the field.
    const QString typed = FontSizeCombo->currentText().trimmed();
    m_fontSize->ApplyText();
    bool isNumber = false;
    const int value = typed.toInt(&isNumber);
    // An empty field passes. Otherwise the text must be a whole number that the selector has
    // adopted: "24" passes if the size is now 24, while "10.5" fails the conversion and keeps the
    // dialog open.
    return typed.isEmpty() || (isNumber && value == m_fontSize->FontSize());
}

void TFanShapedCharDlg::OKBtnClick()
{
    // A creation run has no font controls, so the check is skipped and the size combo is not
    // touched.
    if (m_fontSize && !TakeTypedFontSize())
        return;
    TTypedTextNote note;
    // Splitting keeps blank lines, and an empty field still yields one empty line.
    m_typedLines = note.TakeLines(QStringLiteral("文字列"), RichEdit->Text().split(QLatin1Char('\n')));
    note.Announce();
    accept();
}

void TFanShapedCharDlg::StoreTo(TFanShapedCharProperty& arc, TStrListProperty& text) const
{
    text.Lines = m_typedLines;
    arc.BaseAngle = BaseAngleSpin->Value();
    // Without font controls, the font name and size already in the arc stay as they are.
    if (!m_fontName)
        return;
    // An empty name, or below a size that is not positive, counts as no choice and keeps the arc's
    // present setting.
    if (!m_fontName->GetFontName().isEmpty())
        arc.FontName = QStringToSjis(m_fontName->GetFontName());
    if (m_fontSize->FontSize() > 0)
        arc.FontSize = m_fontSize->FontSize();
}

bool ExecuteFanShapedCharDlg(TFanShapedCharProperty& arc, TStrListProperty& text, QWidget* parent)
{
    // Falls back to the active window so that the dialog has an owner when the caller names none.
    TFanShapedCharDlg dialog(parent ? parent : QApplication::activeWindow());
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    dialog.StoreTo(arc, text);
    return true;
}

bool ExecuteFanShapedCharEditDlg(TFanShapedCharProperty& arc, TStrListProperty& text, TEnviron& environ,
                                 QWidget* parent)
{
    TFanShapedCharDlg dialog(parent ? parent : QApplication::activeWindow());
    // Done before the dialog is shown; it also creates the selectors through which StoreTo writes
    // the font back.
    dialog.ShowCurrent(arc, text, environ);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    dialog.StoreTo(arc, text);
    return true;
}
