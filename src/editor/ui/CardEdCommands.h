#pragma once
// The editing commands of the label-face editor on its selection: clipboard, delete, stacking
// order, lock, alignment, centring and grouping, each one undoable step of the face, and
// their enabled tests. A command that does not fit the selection raises ECardEditorException
// before anything changes.

#include "editor/ui/CardEdModule.h"
#include "platform/AnsiString.h"

#include <memory>
#include <vector>

class TDrawObject;
class TDrawObjList;
class TObjectTransferManager;
struct TDroppedObjects;

class TCardEdCommands : public TCardEdOperator {
public:
    // The commands use the process's transfer manager unless given another.
    explicit TCardEdCommands(TObjectTransferManager* transfer = nullptr);

    void Cut() override;
    void Copy() override;
    void Paste() override;
    void PasteSpecial() override;
    void Clear() override;
    void UpObject() override;
    void DownObject() override;
    void MustUpObject() override;
    void MustDownObject() override;
    void Lock() override;
    void Unlock() override;
    void Grouping() override;
    void UnGrouping() override;
    void Arrange(int kind) override;
    void Centering(int flags) override;
    // The product's face-background command; nothing here.
    void BackSet() override {}

    bool CanCut() const override { return SelectedCount() >= 1; }
    bool CanCopy() const override { return SelectedCount() >= 1; }
    bool CanPaste() const override;
    bool CanUpObject() const override;
    bool CanDownObject() const override;
    bool CanMustUpObject() const override { return CanUpObject(); }
    bool CanMustDownObject() const override { return CanDownObject(); }
    bool CanLock() const override;
    bool CanUnlock() const override;
    bool CanArrange() const override { return SelectedCount() >= 2 && !SelectionHasLocked(); }
    bool CanCentering() const override { return SelectedCount() >= 1 && !SelectionHasLocked(); }
    bool CanGrouping() const override { return SelectedCount() >= 2; }
    bool CanUnGrouping() const override;

    bool SelectionHasLocked() const;
    // Clones of the selected objects in the face's order, front to back.
    std::vector<std::unique_ptr<TDrawObject>> CopySelectedObjects() const;

    // The text shown instead of copying an OLE object open for editing.
    static const AnsiString& OpenObjectMessage();

protected:
    // False when the copy was refused.
    bool SendToClipBoard();
    // Places what a paste read in the middle of the view.
    void PlacePasted(TDroppedObjects pasted);

private:
    int SelectedCount() const;
    // The selection, after the check that it holds at least min objects.
    TDrawObjList Selection(const char* refusal, int min = 1) const;
    // The smallest and largest face index of a selected object.
    bool SelectedIndexRange(int& front, int& back) const;

    TObjectTransferManager* m_transfer;
};

// Fills the editor's slots of the editing commands and the context menu, gives it the
// process's transfer manager for drags and drops, and gives the manager the paste special
// dialog and the display's answer whether clipboard data outlive the program.
void InstallEditingModules(TCardEditor& editor);
