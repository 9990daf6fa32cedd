#include "app/ui/NumberCombo.h"

#include <QListView>
#include <QProxyStyle>

void TNumberListModel::SetCount(int count)
{
    beginResetModel();
    m_count = count;
    endResetModel();
}

int TNumberListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant TNumberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::number(index.row() + 1);
}

namespace {

// The list drops below the box instead of opening over it as a menu: a menu-like list is
// measured row by row, every one of a million, each time it opens.
class TDropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TNumberCombo::TNumberCombo(QWidget* parent) : QComboBox(parent), m_numbers(new TNumberListModel(this))
{
    setModel(m_numbers);
    // Sized by the widest number it can show rather than by measuring every item.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(7);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    auto* style = new TDropDownListStyle;
    style->setParent(this);
    setStyle(style);
}

void TNumberCombo::ShowNumbers(int count, int current)
{
    if (m_numbers->Count() != count)
        m_numbers->SetCount(count);
    setCurrentIndex(current);
}
