#pragma once
// The transfer manager: puts copies of drawing objects on the clipboard and reads objects
// back from the clipboard and from drops. It reads the first format it knows: the program's
// own data give the objects back (from the live data object itself within this process, from
// the object data otherwise), text and pictures of other programs become new objects of the
// kind registered for their flavour. One per process.

#include "editor/DataFlavor.h"
#include "editor/ObjectTransfer.h"

#include <functional>
#include <memory>
#include <vector>

class TSendMimeData;

class TObjectTransferManager : public I_ObjectTransfer {
public:
    TObjectTransferManager();
    ~TObjectTransferManager() override;

    // The flavours. The descriptor leads every offer; the object data are offered, never read
    // on their own.
    const TDataFlavor& FormatFlavor() const { return *m_format; }
    const TDataFlavor& DataFlavor() const { return *m_data; }
    const TDataFlavor& TextFlavor() const { return *m_text; }
    const TDataFlavor& PictureFlavor() const { return *m_picture; }

    // Read flavours make new objects of their class; the text flavour makes text objects from
    // the start. Registering a flavour again changes its class.
    void RegisterFlavor(const TDataFlavor& flavor, const TDrawObjClass& objectClass);

    // The flavour data are read in: the descriptor when offered, else the first registered
    // flavour in the data's own order. None when nothing is readable.
    const TDataFlavor* FindFlavor(const QMimeData& data) const;
    // Raises the reading errors; the answer holds nothing when the flavour gives nothing.
    TDroppedObjects ReadFlavor(const QMimeData& data, const TDataFlavor& flavor);

    // --- the clipboard (errors of reading are shown; the answer then holds nothing)
    bool CanPaste() const;
    void CopyToClipboard(std::vector<std::unique_ptr<TDrawObject>> objects, const TCoordSystem& system);
    TDroppedObjects Paste();
    // The registered flavours of the clipboard with a format name, in its order.
    std::vector<const TDataFlavor*> PasteSpecialEntries() const;
    // Lets the user choose among the entries: the index chosen, or -1 when cancelled. The
    // widget library installs the dialog.
    using TPasteSpecialChooser = std::function<int(const std::vector<const TDataFlavor*>&)>;
    void SetPasteSpecialChooser(TPasteSpecialChooser chooser) { m_chooser = std::move(chooser); }
    TDroppedObjects PasteSpecial();

    // Asked when the program is about to end: false means do not end. With the program's data
    // on the clipboard the user chooses whether they stay for other programs.
    bool QueryFlushClipboard();
    // Whether a clipboard manager will keep data once the program has ended; the program
    // start installs the platform's answer.
    void SetClipboardKeeperProbe(std::function<bool()> probe) { m_keeperProbe = std::move(probe); }

    // --- drags and drops (I_ObjectTransfer)
    std::unique_ptr<QMimeData> MakeData(const TDrawObjList& objects, const TCoordSystem& system) override;
    bool CanRead(const QMimeData& data) const override;
    TDroppedObjects Read(const QMimeData& data) override;

    // --- the live data objects of this process
    void AddLive(TSendMimeData* data);
    void RemoveLive(TSendMimeData* data);
    bool IsLiveIdentity(uint32_t identity) const;
    // The live data object the clipboard holds; none when it holds another.
    TSendMimeData* LiveClipboardData() const;

private:
    struct TRegistered {
        const TDataFlavor* Flavor;
        const TDrawObjClass* Class;
    };
    const TDrawObjClass* ClassOf(const TDataFlavor& flavor) const;
    TDroppedObjects ReadOwnData(const QMimeData& data) const;
    // Reads with the flavour; shows the error and answers nothing on failure.
    TDroppedObjects ReadShowingErrors(const QMimeData& data, const TDataFlavor& flavor);

    std::unique_ptr<TDataFlavor> m_format;
    std::unique_ptr<TDataFlavor> m_data;
    std::unique_ptr<TDataFlavor> m_text;
    std::unique_ptr<TDataFlavor> m_picture;
    std::unique_ptr<TDataFlavor> m_oleDescriptor;
    std::unique_ptr<TDataFlavor> m_oleEmbedded;
    std::vector<TRegistered> m_registered;
    std::vector<TSendMimeData*> m_live;
    TPasteSpecialChooser m_chooser;
    std::function<bool()> m_keeperProbe;
};

// The process's manager, made on first use.
TObjectTransferManager& ObjectTransferManager();
