/*
 * Shows the macro language's operators and functions in a list, with the description and example
 * of the current entry below it. List rows follow the order of MacroCommandGuides, and the row
 * number is the only link between the two. Both buttons accept the dialog; m_pasted tells them
 * apart, and Execute hands out the entry's text only when it is set.
 */
#include "mergefields/ui/wizard/MacroWizCommandForm.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/MacroCommandGuide.h"
#include "platform/Font.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Room for lines of text without scrolling.
int LinesHeight(const QFrame& frame, int lines)
{
    // The frame counts twice, for top and bottom, and 8 pixels are spare. With a line spacing of
    // 16 and a frame of 1, three lines need 48 + 2 + 8 = 58.
    return frame.fontMetrics().lineSpacing() * lines + 2 * frame.frameWidth() + 8;
}

QPlainTextEdit* NewReadOnlyMemo(const char* name)
{
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setMinimumHeight(LinesHeight(*memo, 3));
    memo->setMaximumHeight(LinesHeight(*memo, 4));
    return memo;
}

// The list texts line up their syntaxes only in a font where a double-byte character is
// exactly two single-byte ones wide.
QFont FixedPitchFont(const QFont& base)
{
    // The face may be replaced by a substitute; the fixed pitch and the style hint steer Qt to a
    // monospaced font if that one is not found either.
    QFont font(SubstituteFontFace(QStringLiteral("ＭＳ ゴシック")));
    font.setPointSizeF(base.pointSizeF());
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

TMacroWizCommandForm::TMacroWizCommandForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("マクロコマンド／加算式の参照"));
    SetStandardFormFont(this);
    ElemList = new QListWidget;
    ElemList->setObjectName(QStringLiteral("ElemList"));
    // The form font is set before this, as the list takes its size, and the list font before the
    // height, which is measured in it.
    ElemList->setFont(FixedPitchFont(font()));
    ElemList->setMinimumHeight(LinesHeight(*ElemList, 12));
    DescMemo = NewReadOnlyMemo("DescMemo");
    SampleMemo = NewReadOnlyMemo("SampleMemo");
    OkBtn = new QPushButton(QStringLiteral("貼り付け"));
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("閉じる"));
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* listLabel = new QLabel(QStringLiteral("マクロコマンド/加算式"));
    listLabel->setBuddy(ElemList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(ElemList, 1);
    layout->addWidget(CaptionedBox(QStringLiteral("説明"), DescMemo));
    layout->addWidget(CaptionedBox(QStringLiteral("例"), SampleMemo));
    layout->addLayout(buttons);

    connect(ElemList, &QListWidget::currentRowChanged, this, &TMacroWizCommandForm::ElemListClick);
    connect(OkBtn, &QPushButton::clicked, this, &TMacroWizCommandForm::OkBtnClick);
    // Closing accepts too, so Execute returns true with the text untouched. Dismissing the dialog
    // in another way, such as with Escape, rejects it and gives false.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

bool TMacroWizCommandForm::Execute(AnsiString& text)
{
    ElemList->clear();
    int widest = 0;
    // The widest row is measured in the list's own font while the rows are added.
    for (const TGuide& guide : MacroCommandGuides()) {
        ElemList->addItem(SjisToQString(guide.ListText));
        widest = std::max(widest, ElemList->fontMetrics().horizontalAdvance(ElemList->item(ElemList->count() - 1)->text()));
    }
    // Every row whole, without scrolling sideways.
    ElemList->setMinimumWidth(widest + 2 * ElemList->frameWidth() + ElemList->verticalScrollBar()->sizeHint().width() + 8);
    // Selecting the first row fires currentRowChanged, which fills both memos through
    // ElemListClick.
    ElemList->setCurrentRow(0);
    // Reset on each run, or a paste from an earlier one would count again.
    m_pasted = false;
    if (ExecuteModal(*this) != QDialog::Accepted)
        return false;
    if (m_pasted)
        text = MacroCommandGuides()[static_cast<size_t>(ElemList->currentRow())].InsertText;
    return true;
}

void TMacroWizCommandForm::ElemListClick()
{
    const int row = ElemList->currentRow();
    // The row is -1 while no entry is current, as in an empty list, and must not be used as an
    // index.
    if (row < 0)
        return;
    const TGuide& guide = MacroCommandGuides()[static_cast<size_t>(row)];
    DescMemo->setPlainText(SjisToQString(guide.Description));
    SampleMemo->setPlainText(SjisToQString(guide.Example));
}

void TMacroWizCommandForm::OkBtnClick()
{
    // Stays false without a current row, which keeps Execute from indexing the guides with -1.
    m_pasted = ElemList->currentRow() >= 0;
    accept();
}

bool ShowMacroCommandReference(AnsiString& text, QWidget* parent)
{
    TMacroWizCommandForm form(parent);
    return form.Execute(text);
}
