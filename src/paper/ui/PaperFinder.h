#pragma once
// The first page of the paper dialog: papers found by product number, or by one of up to
// five categories with up to seven sub-categories each, shown as picture buttons from the
// paper data folder.

#include "paper/PaperFilter.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TPaperFinder : public QObject {
    Q_OBJECT
public:
    static constexpr int CategoryCount = 5;
    static constexpr int SubCategoriesPerCategory = 7;
    static constexpr int ButtonCount = CategoryCount * SubCategoriesPerCategory;

    struct TControls {
        QLineEdit* SearchEdit = nullptr;
        QPushButton* FindButton = nullptr;
        QPushButton* ShowAllButton = nullptr;
        QLabel* CategoryPictures[CategoryCount] = {};
        // Row by row, seven per category; a button's index is its tag.
        QToolButton* SubCategoryButtons[ButtonCount] = {};
    };

    explicit TPaperFinder(const TControls& controls, QObject* parent = nullptr);

    // Where the category pictures are (the paper data folder).
    void SetPictureFolder(const QString& folder) { m_pictureFolder = folder; }

    // Stores the table and rebuilds the buttons.
    void SetCategoryTable(const AnsiString& table);
    const std::vector<TPaperCategory>& Categories() const { return m_categories; }

    const TPaperFilter& Filter() const { return m_filter; }
    TPaperFilter& Filter() { return m_filter; }
    bool Accepts(const TPaperType& paper) const { return m_filter.Accepts(paper); }

    // Runs after every search: the find button, the show-all button or a sub-category button.
    std::function<void()> OnSearch;

    // The picture file of a category (1..5) or of one of its sub-categories (1..7).
    static QString CategoryPictureName(int category);
    static QString SubCategoryPictureName(int category, int subCategory);

private:
    void SearchTextChanged();
    void Find();
    void ShowAll();
    void ChooseSubCategory(int tag);
    void Search();

    TControls m_controls;
    QString m_pictureFolder;
    std::vector<TPaperCategory> m_categories;
    TPaperFilter m_filter;
};
