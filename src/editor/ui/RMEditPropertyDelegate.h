#pragma once
// The drawing objects' property dialog as the main window installs it: a locked object is
// refused with "ロックされています"; an arc text is edited in its own dialog ("扇形文字設定",
// filled with its current settings); any other object in the object property dialog of the
// face editor, one dialog made at first use and kept for every later call. OK applies the
// change as one undoable step.

#include "document/DrawObject.h"
#include "editor/ui/PropEditDlg.h"

#include <QPointer>

class QWidget;
class TCardEditor;
class TDrawFanShapedChar;
class TEnviron;

class TRMEditPropertyDelegate : public I_DrawObjPropertyEditor {
public:
    // The dialog is made a child of parent, which frees it; environ keeps the font history.
    TRMEditPropertyDelegate(TCardEditor& editor, TEnviron& environ, QWidget* parent);
    bool EditObject(TDrawObject& object) override;

    TPropEditDlg* Dialog() const { return m_dialog; }

private:
    bool EditArcText(TDrawFanShapedChar& object);

    QPointer<TCardEditor> m_editor;
    TEnviron& m_environ;
    QPointer<QWidget> m_parent;
    QPointer<TPropEditDlg> m_dialog;
};
