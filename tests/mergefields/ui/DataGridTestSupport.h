#pragma once
// What the data grid and binding pop-up tests share: a design of the product's sheet class
// bound through the pop-up's own apply step, a main control whose window services are
// recorded, a face editor stand-in with a selection, a merge object kind and CSV files in a
// private folder.

#include "app/AppTestSupport.h"
#include "document/DrawRectShape.h"
#include "document/SheetTestSupport.h"
#include "editor/CardEditorSite.h"
#include "mergedata/RMSheetObject.h"
#include "mergefields/DataGridModel.h"
#include "mergefields/MergeBindingChange.h"
#include "mergefields/ui/DataGridManager.h"
#include "mergefields/ui/DataGridView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A property of the merge binding's class name, so that an object carrying it counts as a
// merge object.
class TTestMergeProperty : public TObjProperty {
public:
    const char* ClassName() const override { return "TPutinProperty"; }
    std::unique_ptr<TObjProperty> Create() const override { return std::make_unique<TTestMergeProperty>(); }
    void Assign(const TObjProperty& source) override { CheckAssignSource(source); }
    void LoadFromStream(TStream&, TRecordSharedList&) override {}
    void SaveToStream(TStream&, TRecordSharedList&) const override {}
};

class TTestMergeBox : public TDrawRectShape {
    RM_DRAW_OBJECT_CLASS(TTestMergeBox)
public:
    TTestMergeBox() : m_merge(std::make_unique<TTestMergeProperty>()) {}

protected:
    void ListProperties(TPropertyList& list) const override
    {
        TDrawRectShape::ListProperties(list);
        list.push_back(m_merge.get());
    }

private:
    std::unique_ptr<TTestMergeProperty> m_merge;
};

// The face editor as far as the grid looks at it: its selection and the cancelled gestures.
class TFakeEditorSite : public I_CardEditorSite {
public:
    const TCoordSystem& GetCoordSystem() const override;
    TCardObject* GetCard() const override { return Card; }
    void ShowRulerMarkers(const TPoint&, TRulerMarkers) override {}
    void GhostChanged() override {}
    TPoint GetClientSize() const override { return {}; }
    TPoint GetVirtualExtent() const override { return {}; }
    TPoint GetPageSize() const override { return {}; }
    TPoint GetPageOrigin() const override { return {}; }
    const TDrawObjList& GetSelection() const override { return Selection; }
    void AddSelection(TDrawObject* object) override
    {
        if (!Selection.Contains(object))
            Selection.Insert(0, object);
    }
    void RemoveSelection(TDrawObject* object) override
    {
        if (Selection.Contains(object))
            Selection.Delete(Selection.IndexOf(object));
    }
    void ClearSelection() override
    {
        Selection.Clear();
        ++Cleared;
    }
    void ResetSelection() override { Selection.Clear(); }
    void SnapPoint(const TPoint&, bool, TPoint&, TPoint&) override {}
    TPoint SnapRect(const TRect&, const TRect&, const TPoint&) override { return {}; }
    bool GetGridSnap() const override { return false; }
    bool GetGuideSnap() const override { return false; }
    void HideMousePosition() override {}
    TRubberBandMode GetRubberBandMode() const override { return TRubberBandMode::Intersect; }
    I_DragRunner* GetDragRunner() const override { return nullptr; }
    I_ObjectTransfer* GetObjectTransfer() const override { return nullptr; }
    void CancelOperation() override { ++Cancelled; }
    void Clear() override {}
    void AddGuide(bool, int32_t) override {}

    TDrawObjList Selection;
    TCardObject* Card = nullptr;
    int Cancelled = 0;
    int Cleared = 0;
};

class DataGridTest : public SheetFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A CSV file of the private folder (Shift-JIS bytes as given).
    AnsiString WriteCsv(const std::string& name, const std::string& bytes) const;
    AnsiString Folder() const { return PathToModel(csvFolder.path()); }
    // Binds the design to the folder's file through the pop-up's apply step.
    void BindCsv(const std::string& name, const AnsiString& quantityField = {});
    void BindDataSheet();
    TPutinInfo* Binding() const { return RM().PutinExt().PutinInfo(); }
    TRMSheetObject& RM() const { return dynamic_cast<TRMSheetObject&>(*sheet); }
    // The grid shown at its size with the design, refreshed.
    void ShowGrid(bool reset = true);
    TDataGridModel& Model() const { return *grid->Model(); }
    int32_t ShownLabel() const { return control.GetDrawingContext().ItemNumber; }
    TTestMergeBox* AddMergeBox(TCardObject& face);

    TTestMainControl control;
    TFakeEditorSite editor;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TDataGridManager> grid;
    TSheetObject* sheet = nullptr; // the open-sheet list's current design
    QTemporaryDir csvFolder;
};

// The same design printing through the process's real printers (the built-in PDF printer and
// the test CUPS queues), whatever back end an earlier case left.
class DataGridPrintTest : public DataGridTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A workbook of one sheet 名簿 holding rows (a Python list of tuples, first the field names),
// written by python3-xlwt.
void WriteRosterWorkbook(const QString& path, const QString& rows);
