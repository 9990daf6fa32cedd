#pragma once
// An embedded object as a design keeps it. There is no object server here: the item keeps
// the stored compound file byte for byte, so designs from elsewhere save unchanged, and
// draws the picture the object cached in it. Nothing embedded is ever run; the one verb
// that does anything opens a copy of a package's file, through the opener the window
// installs (OleDocumentOpener), for data types only.
// OLE stream of an item (little-endian):
//   long  signature 434F4442 ("BDOC")
//   long  draw aspect (1 content, 4 icon)
//   long  N, the size of the compound file
//   N     the compound file

#include "document/ObjProperty.h"
#include "document/ole/OleStorage.h"
#include "foundation/GraphicsElement.h"
#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <functional>
#include <memory>
#include <vector>

RM_DECLARE_EXCEPTION(EOleError, Exception);
RM_DECLARE_EXCEPTION(EOleClientException, Exception);

class TGraphic;

struct TOleVerb {
    AnsiString Name;
    int32_t Verb = 0;
};

enum class TOleState { Empty = 0, Loaded = 1, Running = 2, Open = 3 };

// The clipboard formats of embedded objects: the descriptor names the object's class and
// type, the embedded object carries its OLE stream.
inline constexpr const char* OleObjectDescriptorFormat = "Object Descriptor";
inline constexpr const char* OleEmbeddedObjectFormat = "Embedded Object";

struct TOleObjectDescriptor {
    TOleClassId ClassId{};
    uint32_t MiscStatus = 0;
    AnsiString UserTypeName;
};

class I_OleClientItem : public I_RefGraphic, public I_RecordShared {
public:
    virtual TOleState GetState() const = 0;
    virtual const std::vector<TOleVerb>& GetVerbs() const = 0;
    virtual AnsiString GetUserTypeName() const = 0;
    // HIMETRIC (0.01 mm); (0, 0) without a presentation.
    virtual void GetExtent(int32_t& width, int32_t& height) const = 0;
    virtual void DoVerb(int32_t index) = 0;
    virtual TOleObjectDescriptor GetObjectDescriptorData() const = 0;
    // Asks for a file (the installed chooser) and embeds it; false when none was chosen.
    virtual bool InsertObjectDialog() = 0;
    // Embeds the file as a package; load errors pass on and leave the item as it was.
    virtual void CreateFromFile(const AnsiString& path, bool asIcon) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    virtual void LoadFromStream(TStream& stream) = 0;
    // From the bytes of the clipboard's embedded-object format (an OLE stream).
    virtual void CreateFromData(const std::vector<uint8_t>& embeddedObject) = 0;
    // The bytes of the embedded-object format; only that format with the flag set, anything
    // else raises EOleClientException "SaveToStgMedium".
    virtual std::vector<uint8_t> SaveToStgMedium(const std::string& format, bool flag) = 0;
    virtual void RegisterUpdateViewHandler(const void* identifier, std::function<void()> handler) = 0;
    // Raises Exception "TOleClientItem.UnRegisterUpdateViewHandler" for an unknown identifier.
    virtual void UnRegisterUpdateViewHandler(const void* identifier) = 0;
    virtual std::shared_ptr<I_OleClientItem> Clone() const = 0;
    // Ends an open copy, taking its changes back.
    virtual void Close() = 0;
    // The kept compound file (empty for an empty item).
    virtual const TOleBytes& StorageBytes() const = 0;
};

std::shared_ptr<I_OleClientItem> NewOleClientItem();

// Answers the container document's name for the object's server; the main window installs
// it (the default answers an empty text).
class TOleClientManager {
public:
    std::function<AnsiString()> ContainerName = [] { return AnsiString(); };
};
TOleClientManager& OleClientManager();

// What opening a package's copy needs from the window: the session of one open copy.
class I_OleOpenCopy {
public:
    virtual ~I_OleOpenCopy() = default;
    // The copy's bytes now (changed by the user's program or not).
    virtual TOleBytes CurrentBytes() = 0;
};
// Opens the package's file; none when it was refused or declined (the opener said why).
using TOleDocumentOpener = std::function<std::unique_ptr<I_OleOpenCopy>(const AnsiString& label, const TOleBytes& contents)>;
// The installed opener; empty means packages are not opened here.
TOleDocumentOpener& OleDocumentOpener();

// Asks for the file a new embedded object is made from: its path, empty when cancelled. The
// window installs its file dialog.
using TOleFileChooser = std::function<AnsiString()>;
TOleFileChooser& OleInsertFileChooser();

// The cached picture of a presentation: metafile bits through the metafile player, DIBs
// through the bitmap reader; none when it does not decode or exceeds the size limits.
std::unique_ptr<TGraphic> DecodeOlePresentation(uint32_t format, const TOleBytes& data, int32_t width, int32_t height);
