/*
 * Runs the dialog that edits a row of format items. m_items is the working list: the chain's
 * callbacks and the format page's editor both write into it through SetItemAt, and the chain is
 * rebuilt when the change did not come from its own cell or altered the number of cells. Whenever
 * the current cell or its content changes, ShowFormatPage parses the item, turns to the page of
 * its kind and attaches a new page editor for m_pageCell. The caller's list is replaced only after
 * OK, with the unset items left out.
 */
#include "mergefields/ui/PutinSettingsForm.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/ui/FieldDefInfo.h"
#include "mergefields/ui/FieldDefInfos.h"
#include "mergefields/ui/PutinControlText.h"
#include "mergefields/ui/PutinFormatPages.h"
#include "mergefields/ui/PutinFormatSettingsEditor.h"
#include "platform/ui/TypedTextBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The order matters: both panels must exist before the callbacks are set, and the format panel's
// height is measured while its pages are still visible, before the first FieldMoveCurrent may hide
// them.
TPutinSettingsForm::TPutinSettingsForm(const TStrings& items, const TStrings& fieldNames, QWidget* parent)
    : QDialog(parent), Clock(&Now), m_items(items), m_fieldNames(fieldNames)
{
    setObjectName(QStringLiteral("PutinSettingsForm"));
    setWindowTitle(QStringLiteral("差込オブジェクトの設定"));
    SetStandardFormFont(this);
    auto* explanation = new QLabel(QStringLiteral("差込オブジェクトに設定されている項目をつなぎ合わせたり、書式を設定します。"));
    explanation->setWordWrap(true);
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(CreateChainPanel());
    layout->addWidget(CreateFormatPanel(), 1);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_chain->OnCurrentChanged = [this](TFieldDefInfos&, int cell) { FieldMoveCurrent(cell); };
    m_chain->OnModeChanged = [this](TFieldDefInfos&, int cell) { FieldChangeMode(cell); };
    m_chain->OnValueChanged = [this](TFieldDefInfos&, int cell) { FieldChangeValue(cell); };
    // The panel keeps its size while a fixed text hides the pages.
    m_formatPanel->setMinimumHeight(m_formatPanel->sizeHint().height());
    m_chain->Rebuild();
    m_chain->SetCurrent(0);
    // Called directly so that the first page is attached whether or not SetCurrent reports cell 0
    // as a change.
    FieldMoveCurrent(0);
    // Room for the horizontal scroll bar is reserved from the start, since the vertical one is off
    // and cells under the bar could not be reached: cells of 40, a bar of 16 and a frame of 1 give
    // 40 + 16 + 2 = 58 pixels.
    const int scrollBar = m_chainScroll->horizontalScrollBar()->sizeHint().height();
    m_chainScroll->setMinimumHeight(m_chainScroll->widget()->sizeHint().height() + scrollBar +
                                    2 * m_chainScroll->frameWidth());
    // A hundred digit widths, so the width follows the form font set at the top.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 100);
}

// The child widgets are deleted only in the base class destructor, when this class's members are
// already gone. A late signal or callback would then work on a destroyed m_items or m_pageEditor.
TPutinSettingsForm::~TPutinSettingsForm()
{
    // Controls going away with the dialog report nothing to it.
    disconnect(m_pages, nullptr, this, nullptr);
    m_chain->OnCurrentChanged = m_chain->OnModeChanged = m_chain->OnValueChanged = nullptr;
    // The page editor goes while the pages it was created from still exist.
    m_pageEditor.reset();
}

QWidget* TPutinSettingsForm::CreateChainPanel()
{
    auto* container = new QWidget;
    m_chain = new TFieldDefInfos(m_items, container, m_fieldNames);
    m_chainScroll = new QScrollArea;
    m_chainScroll->setObjectName(QStringLiteral("FieldScrollBox"));
    m_chainScroll->setWidgetResizable(true);
    m_chainScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chainScroll->setWidget(container);
    auto* panel = new QGroupBox(QStringLiteral("項目のつなぎ合わせ"));
    (new QVBoxLayout(panel))->addWidget(m_chainScroll);
    return panel;
}

QWidget* TPutinSettingsForm::CreateFormatPanel()
{
    m_pages = new TPutinFormatPages;
    m_formatPanel = new QGroupBox(QStringLiteral("項目の書式"));
    (new QVBoxLayout(m_formatPanel))->addWidget(m_pages);
    connect(m_pages, &QTabWidget::currentChanged, this, &TPutinSettingsForm::PageSelected);
    return m_formatPanel;
}

// Cells that were opened but never filled are dropped here; the working list keeps them, so cell
// numbers stay valid while the dialog is open.
TStrings TPutinSettingsForm::SetItems() const
{
    TStrings set;
    for (const AnsiString& item : m_items) {
        if (!IsPutinItemUnset(item))
            set.push_back(item);
    }
    return set;
}

AnsiString TPutinSettingsForm::ItemAt(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(cell)] : AnsiString();
}

// Pads the list with empty items up to the cell: with two items, setting cell 2 appends one and
// fills it. This is how the empty last cell becomes a real item. cell must not be negative.
void TPutinSettingsForm::SetItemAt(int cell, const AnsiString& item)
{
    while (static_cast<int>(m_items.size()) <= cell)
        m_items.emplace_back();
    m_items[static_cast<size_t>(cell)] = item;
}

void TPutinSettingsForm::FieldMoveCurrent(int cell)
{
    ShowFormatPage(cell);
}

void TPutinSettingsForm::FieldChangeMode(int cell)
{
    const bool fixedText = m_chain->Cell(cell)->FixedText();
    // The cell gets an empty item of the new type, so the parse in ShowFormatPage already sees
    // text or field; the previous content and its formatting are gone.
    SetItemAt(cell, fixedText ? MakeAddedItem(AnsiString()) : MakeFieldItemFromText(AnsiString()));
    FieldMoveCurrent(cell);
}

void TPutinSettingsForm::FieldChangeValue(int cell)
{
    QComboBox* combo = m_chain->Cell(cell)->Combo();
    if (m_chain->Cell(cell)->FixedText()) {
        const AnsiString text = TakeTypedBoxText(*combo, combo->currentText());
        // One typed text may make several items. With three parts typed in cell 1, the first
        // replaces item 1, the others go in as items 2 and 3, the later items move back by two,
        // and cell becomes 1 + 3 - 1 = 3. A single part inserts nothing and needs no rebuild.
        const TStrings parts = MakeAddedItems(text);
        SetItemAt(cell, parts.front());
        m_items.insert(m_items.begin() + cell + 1, parts.begin() + 1, parts.end());
        if (parts.size() > 1) {
            // Typing goes on in the cell of the text's last part.
            cell += static_cast<int>(parts.size()) - 1;
            m_chain->Rebuild();
            m_chain->SetCurrent(cell);
            m_chain->FocusCurrent();
        }
    } else {
        // Another field starts again without formatting.
        const AnsiString name = combo->currentIndex() < 0 ? AnsiString() : QStringToSjis(combo->currentText());
        SetItemAt(cell, MakeFieldItemFromText(name));
    }
    FieldMoveCurrent(cell);
}

// The old editor is dropped before m_pageCell moves, so it cannot write its settings into the
// newly chosen cell. For a fixed text it stays null, which PageSelected relies on.
void TPutinSettingsForm::ShowFormatPage(int cell)
{
    m_pageEditor.reset();
    m_pageCell = cell;
    TPutinItemType type;
    TPutinFieldKind kind;
    AnsiString caption;
    ParsePutinFormatItem(ItemAt(cell), type, kind, caption);
    m_pages->setVisible(type == TPutinItemType::Field);
    if (type != TPutinItemType::Field)
        return;
    // The flag keeps PageSelected from attaching an editor as well while the page is turned by
    // code. The attach below is explicit because currentChanged is not sent when the right page is
    // already in front.
    m_turningPage = true;
    m_pages->setCurrentIndex(static_cast<int>(kind));
    m_turningPage = false;
    // The kind's number is also the tab index, so the order of TPutinFieldKind and of the tabs
    // must agree.
    AttachPageEditor(static_cast<int>(kind));
}

void TPutinSettingsForm::PageSelected(int page)
{
    // The item takes the page's kind only once a setting on it is changed; a fixed text has
    // no pages.
    if (!m_turningPage && page >= 0 && m_pageEditor)
        AttachPageEditor(page);
}

// The former editor is destroyed before the next is created, so the two never share the page
// controls. OnChange is set last: whatever the editor does while being created is not taken for an
// edit. Clock is read at each attach, so a replaced clock counts from the next page on.
void TPutinSettingsForm::AttachPageEditor(int kind)
{
    m_pageEditor.reset();
    m_pageEditor = m_pages->CreateEditor(static_cast<TPutinFieldKind>(kind), ItemAt(m_pageCell), m_fieldNames, Clock());
    m_pageEditor->OnChange = [this] { PageEdited(); };
}

// Runs inside the editor's own OnChange, so m_pageEditor must not be reset here: that would
// destroy the function being executed.
void TPutinSettingsForm::PageEdited()
{
    SetItemAt(m_pageCell, m_pageEditor->GetItemText());
    // The chain shows the field the page chose, and an empty cell after one set there.
    m_chain->Rebuild();
}

// Has the signature of TPutinFieldSettingsEditor and can be installed as such. items is assigned
// in the last step only, after both ways of returning false.
bool EditPutinFieldSettings(TStrings& items, const TStrings& fieldNames, QWidget* parent)
{
    TPutinSettingsForm form(items, fieldNames, parent);
    if (ExecuteModal(form) != QDialog::Accepted)
        return false;
    const TStrings set = form.SetItems();
    if (set.empty())
        return false;
    items = set;
    return true;
}
