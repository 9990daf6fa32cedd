/*
 * Builds the list of formats a copy offers and renders one of them when Qt asks for it. The
 * constructor fixes the offers and their order; formats and hasFormat answer from that list
 * without rendering. retrieveData finds the offer by MIME type and hands it to Render, which picks
 * the descriptor, the object data, the picture or the single object's own format. The destructor
 * calls the manager again, so the manager must outlive the data object.
 */
#include "editor/SendMimeData.h"

#include "document/DrawObject.h"
#include "editor/ObjectPicture.h"
#include "editor/ObjectTransferManager.h"
#include "foundation/StartupConstants.h"

#include <QRandomGenerator>

namespace {

uint32_t NewIdentity(const TObjectTransferManager& manager)
{
    uint32_t identity = 0;
    // 0 is never given out, and a number still carried by a live data object is drawn again.
    while (identity == 0 || manager.IsLiveIdentity(identity))
        identity = QRandomGenerator::global()->generate();
    return identity;
}

} // namespace

TSendMimeData::TSendMimeData(TObjectTransferManager& manager, std::vector<std::unique_ptr<TDrawObject>> objects,
                             const TCoordSystem& system)
    : m_manager(manager), m_objects(std::move(objects)), m_list(std::make_unique<TDrawObjList>()), m_system(system)
{
    m_descriptor = {FormatVersion, 0, NewIdentity(manager), ClipTimeNow()};
    for (const auto& object : m_objects)
        m_list->Add(object.get());
    AddOffer(&manager.FormatFlavor(), nullptr);
    AddOffer(&manager.DataFlavor(), nullptr);
    if (m_objects.size() == 1) {
        TDataFlavorList own;
        m_objects[0]->GetDataFlavors(own);
        for (const TDataFlavor* flavor : own)
            AddOffer(flavor, m_objects[0].get());
    }
    // Added after the object's own formats: AddOffer keeps the first offer of a MIME type, so an
    // object's own format wins over this general picture.
    AddOffer(&manager.PictureFlavor(), nullptr);
    // Last, because a constructor that throws runs no destructor and would leave a dangling entry
    // in the live list.
    manager.AddLive(this);
}

TSendMimeData::~TSendMimeData()
{
    m_manager.RemoveLive(this);
}

const TDrawObjList& TSendMimeData::Objects() const
{
    return *m_list;
}

std::vector<std::unique_ptr<TDrawObject>> TSendMimeData::CloneObjects() const
{
    std::vector<std::unique_ptr<TDrawObject>> clones;
    for (const auto& object : m_objects)
        clones.push_back(CloneDrawObject(*object));
    return clones;
}

void TSendMimeData::AddOffer(const TDataFlavor* flavor, TDrawObject* source)
{
    for (const TOffer& offer : m_offers)
        if (offer.Flavor->MimeType() == flavor->MimeType())
            return;
    m_offers.push_back({flavor, source});
}

QStringList TSendMimeData::formats() const
{
    QStringList list;
    for (const TOffer& offer : m_offers)
        list << offer.Flavor->MimeType();
    return list;
}

bool TSendMimeData::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant TSendMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    for (const TOffer& offer : m_offers) {
        if (offer.Flavor->MimeType() != mimeType)
            continue;
        try {
            const QByteArray bytes = Render(offer);
            return bytes.isEmpty() ? QVariant() : QVariant(bytes);
        } catch (const std::exception&) {
            return {};
        }
    }
    return {};
}

QByteArray TSendMimeData::Render(const TOffer& offer) const
{
    if (offer.Flavor == &m_manager.FormatFlavor())
        return EncodeClipDescriptor(m_descriptor);
    if (offer.Flavor == &m_manager.DataFlavor())
        return WriteClipObjects(*m_list);
    if (!offer.Source) {
        TImageFlavorObject picture;
        picture.Image = RenderObjectsPicture(*m_list, m_system);
        return offer.Flavor->Render(picture);
    }
    bool owned = false;
    TFlavorObject* source = offer.Source->GetFlavorObject(*offer.Flavor, owned);
    // Frees the flavour object after rendering if GetFlavorObject passed on its ownership;
    // otherwise the holder stays empty.
    std::unique_ptr<TFlavorObject> holder(owned ? source : nullptr);
    return source ? offer.Flavor->Render(*source) : QByteArray();
}
