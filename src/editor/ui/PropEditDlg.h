#pragma once
// "オブジェクト設定": edits one drawing object on tabbed pages of property editors. The editors
// work on a copy of the object; OK applies the properties they changed, and the "印刷しない"
// box, as one undoable step of the face.

#include "foundation/Coordinate.h"
#include "paper/PaperType.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QTabBar;
class QWidget;
class TCardEditor;
class TCardObject;
class TDrawObject;
class TPropEditor;

// A page of the dialog: its tab caption, its panel (laid into the dialog's page panel when
// shown) and the editors of its controls. A page whose first editor edits a geometry property
// has no tab while the object is locked.
struct TPropPage {
    QString Caption;
    QWidget* Panel = nullptr;
    std::vector<TPropEditor*> Editors;
};

// The pages of one kind of object; the title is its name followed by "設定".
struct TPropPageTable {
    QString Name;
    std::vector<TPropPage> Pages;
};

class TPropEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPropEditDlg(QWidget* parent = nullptr);
    ~TPropEditDlg() override;

    // Prepares the dialog for the object of the face (or of no face yet: a new object a tool
    // asks about); geometry is the face's on its paper. An object of another face raises
    // Exception "TPropEditDlg.Edit"; an editor whose property the object does not publish
    // raises Exception "Property not Published ???". Answers false.
    bool Edit(const TCoordSystem& system, TCardObject& face, TDrawObject& object, const TLabelGeometry& geometry);
    // Ends what Edit began: confirmed applies the changes; true when applied.
    bool Finish(bool confirmed);

    // A check box that makes the edited properties the class defaults on OK; shown only for
    // pages that edit such properties. None by default.
    void SetDefaultsControl(QCheckBox* control);

    QTabBar* TabControl() const { return m_tabs; }
    QWidget* Notebook() const { return m_notebook; }
    QCheckBox* NoPrintCheck() const { return m_noPrint; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    // The page shown on each tab, by index into the page table.
    const std::vector<int>& TabPages() const { return m_tabPages; }
    TDrawObject* WorkingCopy() const { return m_working.get(); }
    // For the pages: the editor's coordinate system with its origin at (0, 0), and the face's
    // width and height.
    const TCoordSystem& CoordSystem() const { return m_system; }
    const TCoordPoint& FaceSize() const { return m_faceSize; }

protected:
    // The pages for the object; none here, which leaves only "印刷しない" to edit.
    virtual TPropPageTable* GetPageTable(const TDrawObject& object);

private:
    void BuildTabs();
    void AttachEditors();
    void ShowCurrentPage();
    void CommitChanges();
    void StoreAsDefaults();
    void OkClick();
    bool OnFace() const;
    template <class F>
    void ForEachEditor(F&& f) const;

    QTabBar* m_tabs = nullptr;
    QWidget* m_notebook = nullptr;
    QCheckBox* m_noPrint = nullptr;
    QCheckBox* m_defaults = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    TCoordSystem m_system;
    TCoordPoint m_faceSize;
    TDrawObject* m_object = nullptr;
    TPropPageTable* m_table = nullptr;
    TCardObject* m_face = nullptr;
    std::unique_ptr<TDrawObject> m_working;
    std::unique_ptr<TDrawObject> m_backup;
    std::vector<int> m_tabPages;
    bool m_setAsDefault = false;
};

// Runs the dialog on an object of the editor's face, in the window placement of the
// "PropEditor" setting (written back afterwards); true when the change was applied.
bool EditObjectProperties(TPropEditDlg& dialog, TCardEditor& editor, TDrawObject& object);
