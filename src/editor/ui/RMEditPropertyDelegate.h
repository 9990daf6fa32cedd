#pragma once
// The drawing objects' property dialog as the main window installs it: a locked object is
// refused with "ロックされています"; any other object is edited in the object property dialog
// of the face editor, one dialog made at first use and kept for every later call.

#include "document/DrawObject.h"
#include "editor/ui/PropEditDlg.h"

#include <QPointer>

class QWidget;
class TCardEditor;

class TRMEditPropertyDelegate : public I_DrawObjPropertyEditor {
public:
    // The dialog is made a child of parent, which frees it.
    TRMEditPropertyDelegate(TCardEditor& editor, QWidget* parent);
    bool EditObject(TDrawObject& object) override;

    TPropEditDlg* Dialog() const { return m_dialog; }

private:
    QPointer<TCardEditor> m_editor;
    QPointer<QWidget> m_parent;
    QPointer<TPropEditDlg> m_dialog;
};
