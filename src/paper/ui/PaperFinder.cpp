/*
 * Turns the input of the search page into a TPaperFilter and reports each search through OnSearch;
 * it lists no papers itself. The find button, the show-all button and the sub-category buttons set
 * the filter's mode and fields first and go through Search last, so a listener can read the filter
 * as soon as it is called. The category table decides both what the picture buttons show and, by
 * the same index arithmetic, what a click on them selects. The picture folder has to be set before
 * the table, because the pictures are loaded while the table is stored.
 */
#include "paper/ui/PaperFinder.h"

#include "foundation/JapaneseText.h"
#include "paper/ui/PaperUiText.h"
#include "platform/TypedTextNote.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace {

QString Hex2(int n)
{
    // Two digits are the minimum width, filled with a zero and in capitals: 10 gives "0A".
    return QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TPaperFinder::TPaperFinder(const TControls& controls, QObject* parent)
    : QObject(parent), m_controls(controls)
{
    connect(m_controls.SearchEdit, &QLineEdit::textChanged, this, &TPaperFinder::SearchTextChanged);
    connect(m_controls.FindButton, &QPushButton::clicked, this, &TPaperFinder::Find);
    connect(m_controls.ShowAllButton, &QPushButton::clicked, this, &TPaperFinder::ShowAll);
    for (int tag = 0; tag < ButtonCount; ++tag)
        connect(m_controls.SubCategoryButtons[tag], &QToolButton::clicked, this,
                [this, tag] { ChooseSubCategory(tag); });
    // Sets the find button for the text the edit already holds, as no change signal has come yet.
    SearchTextChanged();
}

QString TPaperFinder::CategoryPictureName(int category)
{
    return QStringLiteral("L") + Hex2(category) + QStringLiteral(".png");
}

QString TPaperFinder::SubCategoryPictureName(int category, int subCategory)
{
    // Both numbers count from 1, so sub-category 7 of category 2 is "0207.png".
    return Hex2(category) + Hex2(subCategory) + QStringLiteral(".png");
}

void TPaperFinder::SetCategoryTable(const AnsiString& table)
{
    m_categories = ParseCategoryTable(table);
    const QDir folder(m_pictureFolder);
    // Goes through all the labels, not just the table's rows, so that a shorter table stored later
    // blanks the labels it no longer fills.
    for (int k = 0; k < CategoryCount; ++k) {
        QLabel* picture = m_controls.CategoryPictures[k];
        const bool exists = k < static_cast<int>(m_categories.size());
        const QString name = exists ? ToUiText(m_categories[static_cast<size_t>(k)].Name) : QString();
        const QPixmap pixmap(folder.filePath(CategoryPictureName(k + 1)));
        picture->setToolTip(name);
        if (exists && !pixmap.isNull())
            picture->setPixmap(pixmap);
        else
            picture->setText(name); // no picture in the data folder: the name stands in
    }
    for (int i = 0; i < ButtonCount; ++i) {
        QToolButton* button = m_controls.SubCategoryButtons[i];
        // Undoes the row-by-row numbering: button 16 gives 16 / 7 = 2 and 16 % 7 = 2, the third
        // sub-category of the third category.
        const size_t category = static_cast<size_t>(i / SubCategoriesPerCategory);
        const size_t sub = static_cast<size_t>(i % SubCategoriesPerCategory);
        const bool shown = category < m_categories.size() && m_categories[category].SubCategories.size() > sub;
        button->setVisible(shown);
        if (!shown)
            continue;
        const QString name = ToUiText(m_categories[category].SubCategories[sub]);
        button->setToolTip(name);
        const QPixmap pixmap(folder.filePath(SubCategoryPictureName(int(category) + 1, int(sub) + 1)));
        // An empty icon removes the one an earlier table may have left.
        button->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
        button->setText(name);
        button->setToolButtonStyle(pixmap.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
}

void TPaperFinder::SearchTextChanged()
{
    // Half-width and full-width blanks alike are no search text.
    m_controls.FindButton->setEnabled(!m_controls.SearchEdit->text().trimmed().isEmpty());
}

void TPaperFinder::Find()
{
    TTypedTextNote note;
    m_filter.SearchText = note.Take(QStringLiteral("品番"), m_controls.SearchEdit->text());
    note.Announce();
    m_filter.Mode = TPaperFinderMode::ProductNumber;
    Search();
}

void TPaperFinder::ShowAll()
{
    // Only the mode changes; the search text and category of an earlier search stay in the filter.
    m_filter.Mode = TPaperFinderMode::AllPapers;
    Search();
}

void TPaperFinder::ChooseSubCategory(int tag)
{
    const size_t category = static_cast<size_t>(tag / SubCategoriesPerCategory);
    const size_t sub = static_cast<size_t>(tag % SubCategoriesPerCategory);
    m_filter.Mode = TPaperFinderMode::Category;
    // Emptied first, so a tag outside the table searches with empty names and not with those of
    // the previous click.
    m_filter.Category.clear();
    m_filter.SubCategory.clear();
    if (category < m_categories.size() && sub < m_categories[category].SubCategories.size()) {
        m_filter.Category = m_categories[category].Name;
        m_filter.SubCategory = m_categories[category].SubCategories[sub];
    }
    Search();
}

void TPaperFinder::Search()
{
    if (OnSearch)
        OnSearch();
}
