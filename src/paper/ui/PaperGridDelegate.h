#pragma once
// The rows of the paper grid: every second row tinted, and the selected row's text white
// for a built-in paper and yellow for the user's own.

#include <QStyledItemDelegate>
#include <functional>

class TPaperType;

class TPaperGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr unsigned TintRgb = 0xFAF5C7; // RGB 250, 245, 199

    // paperAt: the paper of a row, or nullptr.
    TPaperGridDelegate(std::function<const TPaperType*(int row)> paperAt, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The colours of a row (0-based data row).
    static QColor Background(int row, bool selected, const QPalette& palette);
    static QColor TextColour(bool selected, bool systemPaper);

private:
    std::function<const TPaperType*(int row)> m_paperAt;
};
