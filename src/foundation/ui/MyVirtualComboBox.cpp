/*
 * Keeps a combo box's settings in a light widget and moves them into a real QComboBox and back.
 * While m_real is set, the getters and setters work on it; otherwise they use the stored members.
 * Realize builds the real box over the placeholder, Unrealize copies its state back and deletes
 * it, and RealizeVirtualComboBoxes switches a whole group through the shared list of placeholders.
 */
#include "foundation/ui/MyVirtualComboBox.h"

#include <QLineEdit>
#include <algorithm>

namespace {

std::vector<TMyVirtualComboBox*>& Placeholders()
{
    static std::vector<TMyVirtualComboBox*> all;
    return all;
}

} // namespace

TMyVirtualComboBox::TMyVirtualComboBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Placeholders().push_back(this);
}

TMyVirtualComboBox::~TMyVirtualComboBox()
{
    auto& all = Placeholders();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The real box is a child of the placeholder's parent, so it must be freed here. If the parent
    // deleted it first, the QPointer is null and the delete does nothing.
    delete m_real.data();
}

const std::vector<TMyVirtualComboBox*>& TMyVirtualComboBox::All()
{
    return Placeholders();
}

bool TMyVirtualComboBox::Editable() const
{
    return m_real ? m_real->isEditable() : m_editable;
}

void TMyVirtualComboBox::SetEditable(bool editable)
{
    m_editable = editable;
    if (m_real)
        m_real->setEditable(editable);
}

QStringList TMyVirtualComboBox::Items() const
{
    if (!m_real)
        return m_items;
    QStringList items;
    for (int i = 0; i < m_real->count(); ++i)
        items << m_real->itemText(i);
    return items;
}

void TMyVirtualComboBox::SetItems(const QStringList& items)
{
    if (m_real) {
        m_real->clear();
        m_real->addItems(items);
    } else {
        m_items = items;
    }
}

void TMyVirtualComboBox::Clear()
{
    SetItems({});
}

int TMyVirtualComboBox::ItemIndex() const
{
    return m_real ? m_real->currentIndex() : m_itemIndex;
}

void TMyVirtualComboBox::SetItemIndex(int index)
{
    if (m_real)
        m_real->setCurrentIndex(index);
    else
        m_itemIndex = index;
}

QString TMyVirtualComboBox::Text() const
{
    return m_real ? m_real->currentText() : m_text;
}

void TMyVirtualComboBox::SetText(const QString& text)
{
    if (!m_real) {
        m_text = text;
    } else if (m_real->isEditable()) {
        m_real->setEditText(text);
    } else {
        // A text that is not in the list gives -1, which leaves nothing selected.
        m_real->setCurrentIndex(m_real->findText(text));
    }
}

QSize TMyVirtualComboBox::sizeHint() const
{
    return m_real ? m_real->sizeHint() : Probe()->sizeHint();
}

QSize TMyVirtualComboBox::minimumSizeHint() const
{
    return m_real ? m_real->minimumSizeHint() : Probe()->minimumSizeHint();
}

std::unique_ptr<QComboBox> TMyVirtualComboBox::Probe() const
{
    auto probe = std::make_unique<QComboBox>();
    // The probe has no parent to inherit a font from.
    probe->setFont(font());
    probe->setEditable(m_editable);
    probe->addItems(m_items);
    return probe;
}

void TMyVirtualComboBox::moveEvent(QMoveEvent*)
{
    // Both widgets have the same parent, so geometry() fits the real box unchanged.
    if (m_real)
        m_real->setGeometry(geometry());
}

void TMyVirtualComboBox::resizeEvent(QResizeEvent*)
{
    if (m_real)
        m_real->setGeometry(geometry());
}

void TMyVirtualComboBox::Realize()
{
    // A box that is already there is stored and freed first, so a second Realize rebuilds it from
    // its current state.
    Unrealize();
    auto* combo = new QComboBox(parentWidget());
    combo->setObjectName(QStringLiteral("VCB_") + objectName());
    combo->setGeometry(geometry());
    combo->setEditable(m_editable);
    // Typed text never becomes an entry of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(m_items);
    // Adding items to an empty box selects the first one, so the stored index must be set
    // afterwards.
    combo->setCurrentIndex(m_itemIndex);
    // Must follow the index, because setting -1 empties the edit field.
    if (m_editable && m_itemIndex < 0)
        combo->setEditText(m_text);
    // activated and textEdited come from the user alone, so the setters do not fire OnChange.
    connect(combo, &QComboBox::activated, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    if (combo->lineEdit())
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] {
            if (OnChange)
                OnChange(this);
        });
    combo->show();
    m_real = combo;
}

void TMyVirtualComboBox::StoreFromReal()
{
    m_editable = m_real->isEditable();
    // Items() still reads the real box here, as m_real is set until the delete.
    m_items = Items();
    m_itemIndex = m_real->currentIndex();
    m_text = m_real->currentText();
}

void TMyVirtualComboBox::Unrealize()
{
    if (!m_real)
        return;
    StoreFromReal(); // the user's choice must survive a change of page
    // The delete also nulls the QPointer, which turns the accessors back to the stored members.
    delete m_real.data();
}

void RealizeVirtualComboBoxes(QWidget* group)
{
    const std::vector<TMyVirtualComboBox*> all = TMyVirtualComboBox::All();
    for (TMyVirtualComboBox* placeholder : all) {
        if (placeholder->parentWidget() == group)
            placeholder->Realize();
        else
            placeholder->Unrealize();
    }
}
