#pragma once
// The merge binding pop-up: a borderless panel docked at the right of the main window's object
// tabs that binds the current design to its merge data (Excel, Access, a text/CSV file or the
// design's own data sheet), with the field of the copies, the image folder and up to three
// image-link fields. Every change takes effect at once and the data grid follows. It also
// imports the source into the data sheet and releases the binding.

#include "mergefields/MergeBindingChange.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class I_CardEditorSite;
class TDataGridManager;
class TMainControl;
class TSheetObject;

class TPopupSetPutinForm : public QWidget {
    Q_OBJECT
public:
    // parent: the main window. The grid and the editor may be none.
    TPopupSetPutinForm(TMainControl& control, TDataGridManager* grid, I_CardEditorSite* editor, QWidget* parent);

    // Shows the form docked to the page control (a widget of the main window): its right edge
    // - 3 and its top - 3, 340 pixels wide; the working copy is taken from the design.
    void ShowBeside(const QWidget& pageControl);
    // Shows the form with its top-left corner at the point of the parent.
    void ShowAt(const QPoint& topLeft);
    // The grid that follows the binding (none: no grid).
    void SetGrid(TDataGridManager* grid);
    // Takes the working copy from the current design and shows it.
    void TakeWorkingCopy();
    void RefreshFieldCombos();
    const TMergeBindingCopy& WorkingCopy() const { return m_copy; }

    QRadioButton* KindButton(int kind) const;
    QLineEdit* PathEdit() const { return m_pathEdit; }
    QPushButton* PathRefButton() const { return m_pathRef; }
    QLabel* FolderOrFileLabel() const { return m_pathLabel; }
    QLabel* SheetLabel() const { return m_sheetLabel; }
    QComboBox* SheetCombo() const { return m_sheetCombo; }
    QComboBox* CountFieldCombo() const { return m_countCombo; }
    QComboBox* ImagePathCombo(int i) const { return m_imageCombos[static_cast<size_t>(i)]; }
    QLineEdit* ImageBasePathEdit() const { return m_imageFolderEdit; }
    QPushButton* ImageBasePathRefButton() const { return m_imageFolderRef; }
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* ReleaseButton() const { return m_release; }
    QPushButton* CloseButton() const { return m_close; }

    // The control handlers, as a user's changes reach them.
    void KindChosen(int kind);
    void BrowseFile();
    void PathEdited();
    void TableChosen(int index);
    void CountFieldChosen(int index);
    void ImageFieldChosen(int slot, int index);
    void ImageFolderEdited();
    void BrowseImageFolder();
    void Release();
    void Import();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QGroupBox* BuildKindGroup();
    QGroupBox* BuildPlaceGroup();
    QGroupBox* BuildOptionGroup();
    QGroupBox* BuildImportGroup();
    TSheetObject* Sheet() const;
    TPutinInfo* Binding() const;
    void UpdateControls();
    void UpdateBoundControls(const TPutinInfo& binding);
    void UpdateUnboundControls();
    // Applies the working copy; a change away from a data sheet holding data is asked first,
    // and No takes the binding's values back into the copy.
    TApplyResult ApplyWorkingCopy();
    // Applies the working copy, then shows the controls and refreshes the grid.
    void ApplyAndRefresh();
    void RefreshGrid();
    void MarkModified();
    void Changed();
    void SelectField(QComboBox& combo, const AnsiString& field);
    AnsiString ChosenField(const QComboBox& combo, int index) const;
    void SetChosenField(AnsiString& field, const QComboBox& combo, int index);

    TMainControl& m_control;
    TDataGridManager* m_grid = nullptr;
    I_CardEditorSite* m_editor;
    TMergeBindingCopy m_copy;
    bool m_updating = false;

    std::array<QRadioButton*, 4> m_kinds{};
    QLabel* m_pathLabel = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QPushButton* m_pathRef = nullptr;
    QLabel* m_sheetLabel = nullptr;
    QComboBox* m_sheetCombo = nullptr;
    QLabel* m_countLabel = nullptr;
    QComboBox* m_countCombo = nullptr;
    QLabel* m_imageFieldsLabel = nullptr;
    std::array<QLabel*, 3> m_imageLabels{};
    std::array<QComboBox*, 3> m_imageCombos{};
    QLineEdit* m_imageFolderEdit = nullptr;
    QPushButton* m_imageFolderRef = nullptr;
    QPushButton* m_import = nullptr;
    std::array<QLabel*, 2> m_importTexts{};
    QPushButton* m_close = nullptr;
    QPushButton* m_release = nullptr;
};

// A kind's file filter in Qt's form (each pattern also in lower case, as Linux names are
// case-sensitive), followed by every file.
QString PutinKindFileFilter(int kind);
