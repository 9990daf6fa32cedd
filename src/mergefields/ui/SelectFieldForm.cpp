/*
 * Runs a modal dialog with the offered fields on the left and the chosen ones on the right. The
 * comma-joined text is split into the right-hand list when the form is built, the button handlers
 * edit that list, and ResultText joins it again after OK. The list widgets themselves hold the
 * state, so there is no separate model to keep in step. UpdateButtons derives what is enabled from
 * the lists and has to run after every change to them.
 */
#include "mergefields/ui/SelectFieldForm.h"

#include "foundation/JapaneseText.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Scans from the top, so the row numbers come out ascending. BlockCanMove, MoveSelection and
// UnSelectClick rely on that order.
std::vector<int> SelectedRows(const QListWidget& list)
{
    std::vector<int> rows;
    for (int r = 0; r < list.count(); ++r) {
        if (list.item(r)->isSelected())
            rows.push_back(r);
    }
    return rows;
}

// The selection is one unbroken block that can move one place by step.
bool BlockCanMove(const QListWidget& list, int step)
{
    const std::vector<int> rows = SelectedRows(list);
    // Rows 2,3,4 span 4-2+1 = 3 places and are 3 in number, so they form a block; rows 2,4 span 3
    // but are 2, so they don't.
    if (rows.empty() || list.count() < 2 || rows.back() - rows.front() + 1 != static_cast<int>(rows.size()))
        return false;
    return step < 0 ? rows.front() > 0 : rows.back() < list.count() - 1;
}

} // namespace

TSelectFieldForm::TSelectFieldForm(const TStrings& names, const AnsiString& text, const QString& cancelCaption,
                                   QWidget* parent)
    : QDialog(parent), m_source(MultiSelectList("SrcListBox")), m_joined(MultiSelectList("DstListBox"))
{
    setWindowTitle(QStringLiteral("連結フィールドの選択"));
    SetStandardFormFont(this);
    for (const AnsiString& name : names)
        m_source->addItem(SjisToQString(name));
    // An empty text means no fields at all, so it is not given to CountFields.
    const int count = text.empty() ? 0 : CountFields(text, ",");
    // Fields are counted from 1. A name no longer offered is dropped silently, while a repeated
    // name is added each time it occurs.
    for (int i = 1; i <= count; ++i) {
        const AnsiString name = ExtractField(text, ",", i);
        if (std::find(names.begin(), names.end(), name) != names.end())
            m_joined->addItem(SjisToQString(name));
    }

    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(cancelCaption);
    LayOutListPair(this, CaptionedBox(QStringLiteral("使用できるフィールド"), m_source), CreateButtonColumn(),
                   CaptionedBox(QStringLiteral("連結されるフィールド"), m_joined), m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QListWidget* list : {m_source, m_joined})
        connect(list, &QListWidget::itemSelectionChanged, this, &TSelectFieldForm::UpdateButtons);
    // Needs the buttons made by CreateButtonColumn and both lists filled, so it comes last.
    UpdateButtons();
}

QLayout* TSelectFieldForm::CreateButtonColumn()
{
    auto* column = new QVBoxLayout;
    // The button is passed as a reference to the member pointer, so add fills in the member as
    // well as the layout. UpdateButtons follows the handler because adding an entry changes the
    // count without changing the selection, and so sends no selection signal.
    const auto add = [this, column](QPushButton*& button, const char* caption, auto handler) {
        button = new QPushButton(QString::fromUtf8(caption));
        column->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, handler] {
            handler();
            UpdateButtons();
        });
    };
    column->addStretch();
    add(m_select, "選択　→", [this] { SelectClick(); });
    add(m_selectAll, "全選択→", [this] { AllSelectClick(); });
    add(m_unselect, "解除", [this] { UnSelectClick(); });
    add(m_unselectAll, "全解除", [this] { m_joined->clear(); });
    column->addSpacing(fontMetrics().height());
    add(m_up, "↑移動", [this] { MoveSelection(-1); });
    add(m_down, "↓移動", [this] { MoveSelection(1); });
    column->addStretch();
    return column;
}

AnsiString TSelectFieldForm::ResultText() const
{
    AnsiString text;
    for (int r = 0; r < m_joined->count(); ++r)
        text += (r ? "," : "") + QStringToSjis(m_joined->item(r)->text());
    return text;
}

// The left-hand entries stay where they are, so choosing the same field twice gives it twice on
// the right.
void TSelectFieldForm::SelectClick()
{
    for (int r : SelectedRows(*m_source))
        m_joined->addItem(m_source->item(r)->text());
}

// Replaces the right-hand list instead of adding to it; earlier choices and repeats are lost.
void TSelectFieldForm::AllSelectClick()
{
    m_joined->clear();
    for (int r = 0; r < m_source->count(); ++r)
        m_joined->addItem(m_source->item(r)->text());
}

void TSelectFieldForm::UnSelectClick()
{
    const std::vector<int> rows = SelectedRows(*m_joined);
    // Works from the last row up, since taking a row out shifts those below it. takeItem gives up
    // ownership, hence the delete.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r)
        delete m_joined->takeItem(*r);
}

void TSelectFieldForm::MoveSelection(int step)
{
    if (!BlockCanMove(*m_joined, step))
        return;
    const std::vector<int> rows = SelectedRows(*m_joined);
    // The entry beside the block goes to its other end; the block keeps its selection.
    const int beside = step < 0 ? rows.front() - 1 : rows.back() + 1;
    // With rows 2,3 moving up, entry 1 is taken out, the block slides to 1,2 and the entry goes in
    // at 3. Moving down, entry 4 is taken out and put in at 2, which pushes the block to 3,4.
    const int to = step < 0 ? rows.back() : rows.front();
    m_joined->insertItem(to, m_joined->takeItem(beside));
}

void TSelectFieldForm::UpdateButtons()
{
    m_select->setEnabled(!SelectedRows(*m_source).empty());
    m_unselect->setEnabled(!SelectedRows(*m_joined).empty());
    m_up->setEnabled(BlockCanMove(*m_joined, -1));
    m_down->setEnabled(BlockCanMove(*m_joined, 1));
    // OK needs at least one entry, so the dialog is not accepted through it with an empty list.
    m_ok->setEnabled(m_joined->count() > 0);
}

bool SelectJoinedFields(const TStrings& names, AnsiString& text, QWidget* parent)
{
    return SelectFieldsCancelledBy(QStringLiteral("キャンセル"), names, text, parent);
}

bool SelectFieldsCancelledBy(const QString& cancelCaption, const TStrings& names, AnsiString& text, QWidget* parent)
{
    TSelectFieldForm form(names, text, cancelCaption, parent);
    if (ExecuteModal(form) != QDialog::Accepted)
        return false;
    // The caller's text is written here and nowhere earlier, so cancelling leaves it as it was.
    text = form.ResultText();
    return true;
}
