/*
 * Lets the user pick one of the offered clipboard formats and reports it as an index into the
 * caller's vector. Rows are added in the order of that vector, so a row number serves as the index
 * for the result text, for enabling OK and for the answer. Choose runs the dialog and reads the
 * answer while the dialog still exists.
 */
#include "editor/ui/PasteSpecialDialog.h"

#include "editor/DataFlavor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TPasteSpecialDialog::TPasteSpecialDialog(const std::vector<const TDataFlavor*>& entries, QWidget* parent)
    : QDialog(parent), m_entries(entries), m_list(new QListWidget(this)), m_result(new QLabel(this))
{
    setWindowTitle(QString::fromUtf8("形式を選択して貼り付け"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("貼り付ける形式:"), this));
    for (const TDataFlavor* flavor : m_entries)
        m_list->addItem(SjisToQString(flavor->FormatName()));
    layout->addWidget(m_list);
    layout->addWidget(m_result);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Connected before the first row is selected below, so that this selection already fills in
    // the result text.
    connect(m_list, &QListWidget::currentRowChanged, this, [this, buttons](int row) {
        const bool valid = row >= 0 && row < static_cast<int>(m_entries.size());
        m_result->setText(valid ? QString::fromUtf8("結果: ") + SjisToQString(m_entries[row]->ResultText()) : QString());
        buttons->button(QDialogButtonBox::Ok)->setEnabled(valid);
    });
    m_list->setCurrentRow(m_entries.empty() ? -1 : 0);
}

int TPasteSpecialDialog::ChosenIndex() const
{
    // The list keeps its current row after Cancel, so the dialog's result has to be asked first.
    return result() == QDialog::Accepted ? m_list->currentRow() : -1;
}

QPoint TPasteSpecialDialog::PlaceOnScreen(const QRect& screen, const QSize& window)
{
    // A 400 x 300 window on a 1920 x 1080 screen at 0, 0 opens at 760, 260.
    return {screen.left() + (screen.width() - window.width()) / 2,
            screen.top() + (screen.height() - window.height()) / 3};
}

void TPasteSpecialDialog::showEvent(QShowEvent* event)
{
    // QDialog places itself here too, so it runs first and the move below has the last word.
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(PlaceOnScreen(screen->geometry(), frameGeometry().size()));
}

int TPasteSpecialDialog::Choose(const std::vector<const TDataFlavor*>& entries)
{
    TPasteSpecialDialog dialog(entries, QApplication::activeWindow());
    dialog.exec();
    return dialog.ChosenIndex();
}
