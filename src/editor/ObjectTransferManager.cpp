/*
 * Moves drawing objects between the editor and the clipboard or drags, in the program's own
 * format, text, pictures and embedded objects. Outgoing objects are wrapped in a TSendMimeData;
 * incoming data go through FindFlavor, which picks a format, and ReadFlavor, which builds the
 * objects. Data sent by this process and still alive are found in m_live and cloned instead of
 * decoded. The constructor also hands its flavors to the document classes through static pointers,
 * which the destructor takes back.
 */
#include "editor/ObjectTransferManager.h"

#include "document/DrawRectShape.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/ole/DrawOleObject.h"
#include "editor/OleFlavors.h"
#include "editor/SendMimeData.h"
#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"
#include "platform/MessageService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace {

QClipboard* Clipboard()
{
    // Without a GUI application object there is no clipboard to ask for. The null result makes
    // copying do nothing and pasting find nothing.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

TDroppedObjects OneObject(std::unique_ptr<TDrawObject> object)
{
    TDroppedObjects dropped;
    // The type is tested before release gives up ownership, so the object has an owner on both
    // paths.
    if (dynamic_cast<TDrawRectShape*>(object.get()))
        dropped.Shape.reset(static_cast<TDrawRectShape*>(object.release()));
    else
        dropped.Objects.push_back(std::move(object));
    return dropped;
}

// Every format the data object gives, rendered now, so that the data outlive the program.
std::unique_ptr<QMimeData> RenderedCopy(const QMimeData& data)
{
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : data.formats()) {
        const QByteArray bytes = data.data(format);
        // A format that yields no bytes is dropped, so the copy does not offer what it cannot
        // deliver.
        if (!bytes.isEmpty())
            copy->setData(format, bytes);
    }
    return copy;
}

} // namespace

TObjectTransferManager::TObjectTransferManager()
    : m_format(std::make_unique<TDataFlavor>(QString::fromLatin1(ClipFormatSignature), AppTitle + Sjis("形式"),
                                             AppTitle + Sjis("のｵﾌﾞｼﾞｪｸﾄあるいはｵﾌﾞｼﾞｪｸﾄ群"))),
      m_data(std::make_unique<TDataFlavor>(QString::fromLatin1(ClipDataSignature), AnsiString(), AnsiString())),
      m_text(std::make_unique<TTextFlavor>()), m_picture(std::make_unique<TPictureFlavor>()),
      m_oleDescriptor(std::make_unique<TObjectDescriptorFlavor>()), m_oleEmbedded(std::make_unique<TEmbeddedObjectFlavor>())
{
    // These are plain pointers to flavors this manager owns, so they must not outlive it.
    TDrawCharacter::TextFlavor = m_text.get();
    TIllustProperty::PictureFlavor = m_picture.get();
    TOleProperty::DescriptorFlavor = m_oleDescriptor.get();
    TOleProperty::EmbeddedFlavor = m_oleEmbedded.get();
    // The order counts: when one offered format suits several flavors, FindFlavor takes the one
    // registered first.
    RegisterFlavor(*m_text, TDrawCharacter::StaticClass());
    RegisterFlavor(*m_picture, TDrawIllust::StaticClass());
    RegisterFlavor(*m_oleEmbedded, TDrawOleObject::StaticClass());
}

TObjectTransferManager::~TObjectTransferManager()
{
    // A pointer is cleared only while it still names this manager's flavor; if another manager has
    // set its own since, that one stays.
    if (TDrawCharacter::TextFlavor == m_text.get())
        TDrawCharacter::TextFlavor = nullptr;
    if (TIllustProperty::PictureFlavor == m_picture.get())
        TIllustProperty::PictureFlavor = nullptr;
    // The constructor sets both OLE pointers together, so the test of one decides for both.
    if (TOleProperty::EmbeddedFlavor == m_oleEmbedded.get()) {
        TOleProperty::DescriptorFlavor = nullptr;
        TOleProperty::EmbeddedFlavor = nullptr;
    }
}

void TObjectTransferManager::RegisterFlavor(const TDataFlavor& flavor, const TDrawObjClass& objectClass)
{
    // Registering a flavor again replaces its class but keeps its place in the list, and so its
    // priority.
    for (TRegistered& r : m_registered)
        if (r.Flavor == &flavor) {
            r.Class = &objectClass;
            return;
        }
    m_registered.push_back({&flavor, &objectClass});
}

const TDrawObjClass* TObjectTransferManager::ClassOf(const TDataFlavor& flavor) const
{
    for (const TRegistered& r : m_registered)
        if (r.Flavor == &flavor)
            return r.Class;
    return nullptr;
}

const TDataFlavor* TObjectTransferManager::FindFlavor(const QMimeData& data) const
{
    // The X clipboard puts text targets of its own before the program's; the descriptor wins.
    if (m_format->IsOffered(data))
        return m_format.get();
    // The source's order of formats decides first, the order of registration second.
    for (const QString& format : data.formats())
        for (const TRegistered& r : m_registered)
            if (r.Flavor->Accepts(format))
                return r.Flavor;
    return nullptr;
}

TDroppedObjects TObjectTransferManager::ReadOwnData(const QMimeData& data) const
{
    const QByteArray head = data.data(m_format->MimeType());
    if (head.isEmpty())
        throw Exception(Sjis("データを取得できません"));
    const TClipDescriptor descriptor = DecodeClipDescriptor(head);
    TDroppedObjects dropped;
    // The whole descriptor is compared, so an equal Identity with another creation time does not
    // match. A match returns fresh clones, which leaves the live data whole for the next paste,
    // and skips the version check and the decoding.
    for (const TSendMimeData* live : m_live)
        if (live->Descriptor() == descriptor) {
            dropped.Objects = live->CloneObjects();
            return dropped;
        }
    // The version is checked before the body is even fetched, so records of an unknown version are
    // not parsed.
    CheckForeignDescriptor(descriptor);
    const QByteArray body = data.data(m_data->MimeType());
    if (body.isEmpty())
        throw Exception(Sjis("データを取得できません"));
    try {
        dropped.Objects = ReadClipObjects(body);
    } catch (const std::exception& e) {
        // Any standard exception of the record reader leaves here as one error type with a text
        // for the user.
        throw EDataFileException(ReadFailureText(e));
    }
    return dropped;
}

TDroppedObjects TObjectTransferManager::ReadFlavor(const QMimeData& data, const TDataFlavor& flavor)
{
    if (&flavor == m_format.get())
        return ReadOwnData(data);
    const TDrawObjClass* cls = ClassOf(flavor);
    if (!cls)
        return {};
    std::unique_ptr<TFlavorObject> carried = flavor.Read(data);
    const auto* picture = dynamic_cast<const TImageFlavorObject*>(carried.get());
    // Measured before SetFlavorObject, which receives carried by reference and could take the
    // image over.
    const TPoint size = picture ? PictureSizeOnFace(picture->Image) : TPoint{};
    std::unique_ptr<TDrawObject> object = CreateDrawObject(*cls);
    object->SetFlavorObject(flavor, carried);
    TDroppedObjects dropped = OneObject(std::move(object));
    // Only a shape is sized by the editor; for text the size stays (0, 0).
    if (dropped.Shape)
        dropped.Size = size;
    return dropped;
}

TDroppedObjects TObjectTransferManager::ReadShowingErrors(const QMimeData& data, const TDataFlavor& flavor)
{
    // Pasting reports an error to the user and then acts as if nothing had been there. Read, which
    // serves drops, calls ReadFlavor directly, so its caller gets the exception.
    try {
        return ReadFlavor(data, flavor);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return {};
    }
}

bool TObjectTransferManager::CanPaste() const
{
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && FindFlavor(*data);
}

void TObjectTransferManager::CopyToClipboard(std::vector<std::unique_ptr<TDrawObject>> objects,
                                             const TCoordSystem& system)
{
    // The clipboard takes ownership of the new data object. Without a clipboard the objects are
    // freed when this method returns.
    if (QClipboard* clipboard = Clipboard())
        clipboard->setMimeData(new TSendMimeData(*this, std::move(objects), system));
}

TDroppedObjects TObjectTransferManager::Paste()
{
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const TDataFlavor* flavor = data ? FindFlavor(*data) : nullptr;
    if (!flavor)
        return {};
    return ReadShowingErrors(*data, *flavor);
}

std::vector<const TDataFlavor*> TObjectTransferManager::PasteSpecialEntries() const
{
    std::vector<const TDataFlavor*> entries;
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return entries;
    const auto add = [&](const TDataFlavor* flavor) {
        // A flavor without a format name is not listed, and one that accepts several of the
        // offered formats is listed once.
        if (!flavor->FormatName().empty() && flavor->IsOffered(*data) &&
            std::find(entries.begin(), entries.end(), flavor) == entries.end())
            entries.push_back(flavor);
    };
    // The entries follow the order in which the source offers its formats; unlike in FindFlavor,
    // the program's own format gets no precedence.
    for (const QString& format : data->formats()) {
        if (format == m_format->MimeType())
            add(m_format.get());
        for (const TRegistered& r : m_registered)
            if (r.Flavor->Accepts(format))
                add(r.Flavor);
    }
    return entries;
}

TDroppedObjects TObjectTransferManager::PasteSpecial()
{
    const std::vector<const TDataFlavor*> entries = PasteSpecialEntries();
    if (entries.empty() || !m_chooser)
        return {};
    const int chosen = m_chooser(entries);
    // The clipboard is asked again because its contents can change while the user chooses, and the
    // earlier data pointer may then be gone. The entries point to flavors, not to clipboard data,
    // so they still hold.
    const QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (chosen < 0 || chosen >= static_cast<int>(entries.size()) || !data)
        return {};
    return ReadShowingErrors(*data, *entries[chosen]);
}

bool TObjectTransferManager::QueryFlushClipboard()
{
    TSendMimeData* live = LiveClipboardData();
    // True lets the caller go on, false means the user cancelled. With none of this program's data
    // on the clipboard there is nothing to ask.
    if (!live)
        return true;
    const AnsiString question = Sjis("ﾃﾞｰﾀがｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰされています。") + "\r" + AppTitle +
                                Sjis("を終了した後に、他のｱﾌﾟﾘｹｰｼｮﾝでこのﾃﾞｰﾀを利用しますか?");
    const TMsgResult answer = AskConfirmation(question, TMsgButtons::YesNoCancel);
    if (answer == TMsgResult::Cancel)
        return false;
    QClipboard* clipboard = Clipboard();
    // The clipboard may have been replaced while the question was open, and live deleted with it.
    // Only the pointers are compared, so live is not touched until it is known to be current.
    if (LiveClipboardData() != live)
        return true;
    if (answer == TMsgResult::No) {
        clipboard->clear();
        return true;
    }
    // The copy is complete before setMimeData replaces the live data it is read from; the
    // clipboard then owns the copy.
    clipboard->setMimeData(RenderedCopy(*live).release());
    // A probe that is not set counts as no keeper running. The warning does not stop the caller,
    // as the result stays true.
    if (!m_keeperProbe || !m_keeperProbe())
        ShowInformation(Sjis("クリップボードのデータを保持するプログラムが動いていないため、") + "\r" + AppTitle +
                        Sjis("を終了するとデータは失われます。"));
    return true;
}

std::unique_ptr<QMimeData> TObjectTransferManager::MakeData(const TDrawObjList& objects, const TCoordSystem& system)
{
    std::vector<std::unique_ptr<TDrawObject>> clones;
    // The data get clones, so later edits or deletions on the face do not reach a drag under way.
    for (const TDrawObject* object : objects)
        clones.push_back(CloneDrawObject(*object));
    return std::make_unique<TSendMimeData>(*this, std::move(clones), system);
}

bool TObjectTransferManager::CanRead(const QMimeData& data) const
{
    return FindFlavor(data) != nullptr;
}

TDroppedObjects TObjectTransferManager::Read(const QMimeData& data)
{
    const TDataFlavor* flavor = FindFlavor(data);
    return flavor ? ReadFlavor(data, *flavor) : TDroppedObjects{};
}

void TObjectTransferManager::AddLive(TSendMimeData* data)
{
    // The list does not own its entries. Each must be removed before its object dies, since
    // ReadOwnData and IsLiveIdentity read through these pointers.
    m_live.push_back(data);
}

void TObjectTransferManager::RemoveLive(TSendMimeData* data)
{
    std::erase(m_live, data);
}

bool TObjectTransferManager::IsLiveIdentity(uint32_t identity) const
{
    for (const TSendMimeData* live : m_live)
        if (live->Descriptor().Identity == identity)
            return true;
    return false;
}

TSendMimeData* TObjectTransferManager::LiveClipboardData() const
{
    const QClipboard* clipboard = Clipboard();
    const QMimeData* current = clipboard ? clipboard->mimeData() : nullptr;
    // The addresses are compared, not the descriptors: the clipboard must hold this very object,
    // so data live only in a drag are not returned.
    for (TSendMimeData* live : m_live)
        if (live == current)
            return live;
    return nullptr;
}

TObjectTransferManager& ObjectTransferManager()
{
    // Built at the first call, which is also when the document classes receive this manager's
    // flavors.
    static TObjectTransferManager manager;
    return manager;
}
