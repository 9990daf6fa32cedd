#pragma once
// The replaceable parts of the label-face editor. The editor attaches each module after
// creating or receiving it and detaches it (SetEditor with none) before freeing it; the main
// window may put product subclasses into the slots. The slots of the editing commands, the
// context menu and the in-process drag of controls are filled by their own units: until
// then the editor's commands that reach them do nothing.

#include <QMenu>
#include <QPoint>
#include <typeinfo>

class QDragMoveEvent;
class QDropEvent;
class TCardEditor;

class TCardEdModule {
public:
    virtual ~TCardEdModule() = default;
    virtual void SetEditor(TCardEditor* editor) { m_editor = editor; }
    TCardEditor* Editor() const { return m_editor; }

private:
    TCardEditor* m_editor = nullptr;
};

// The editing commands on the selection, each one undoable step, and their enabled tests.
class TCardEdOperator : public TCardEdModule {
public:
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void PasteSpecial() = 0;
    virtual void Clear() = 0;
    virtual void UpObject() = 0;
    virtual void DownObject() = 0;
    virtual void MustUpObject() = 0;
    virtual void MustDownObject() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void Grouping() = 0;
    virtual void UnGrouping() = 0;
    // Kinds 0 .. 7: left, right, top, bottom, horizontal and vertical spacing, vertical and
    // horizontal arrangement.
    virtual void Arrange(int kind) = 0;
    // Flags: 1 vertical, 2 horizontal, 3 both.
    virtual void Centering(int flags) = 0;
    virtual void BackSet() = 0;

    virtual bool CanCut() const = 0;
    virtual bool CanCopy() const = 0;
    virtual bool CanPaste() const = 0;
    virtual bool CanUpObject() const = 0;
    virtual bool CanDownObject() const = 0;
    virtual bool CanMustUpObject() const = 0;
    virtual bool CanMustDownObject() const = 0;
    virtual bool CanLock() const = 0;
    virtual bool CanUnlock() const = 0;
    virtual bool CanArrange() const = 0;
    virtual bool CanCentering() const = 0;
    virtual bool CanGrouping() const = 0;
    virtual bool CanUnGrouping() const = 0;
};

// The editor's context menu.
class TCardEdPopupMenu : public TCardEdModule {
public:
    virtual QMenu* Menu() = 0;
};

// The in-process drag of controls (faces, library entries) over the editor.
class TInternalDragDrop : public TCardEdModule {
public:
    // Whether the dragged source may be dropped at the point.
    virtual bool DragOver(QObject* source, const QPoint& point) = 0;
    virtual void DragDrop(QObject* source, const QPoint& point) = 0;
};

// Per-object-kind command sets (text, shapes, images, numbering); the editor owns them.
class TCardEdExtension {
public:
    virtual ~TCardEdExtension() = default;
    virtual void SetEditor(TCardEditor* editor) { m_editor = editor; }
    TCardEditor* Editor() const { return m_editor; }
    // True when other is an instance of this extension's class (or of a descendant).
    // Declared by RM_CARD_ED_EXTENSION in every extension class.
    virtual bool IsClassOf(const TCardEdExtension& other) const = 0;
    virtual const std::type_info& DeclaredClass() const = 0;

private:
    TCardEditor* m_editor = nullptr;
};

#define RM_CARD_ED_EXTENSION(ClassName)                                                \
public:                                                                                \
    bool IsClassOf(const TCardEdExtension& other) const override                       \
    {                                                                                  \
        return dynamic_cast<const ClassName*>(&other) != nullptr;                      \
    }                                                                                  \
    const std::type_info& DeclaredClass() const override { return typeid(ClassName); } \
                                                                                       \
private:
