#pragma once
// The data object of a copy or a drag: clones of the objects and the coordinate system they
// were shown in, offering the program's own descriptor and object data, the one object's own
// formats, and a picture. Nothing is rendered until a consumer asks for a format; the clones
// are taken at creation, so later edits do not change what it gives.

#include "editor/ObjectClipData.h"
#include "foundation/Coordinate.h"

#include <QMimeData>
#include <memory>
#include <vector>

class TDataFlavor;
class TDrawObject;
class TObjectTransferManager;

class TSendMimeData : public QMimeData {
    Q_OBJECT
public:
    // The data object joins the manager's live list until it is destroyed.
    TSendMimeData(TObjectTransferManager& manager, std::vector<std::unique_ptr<TDrawObject>> objects,
                  const TCoordSystem& system);
    ~TSendMimeData() override;

    const TClipDescriptor& Descriptor() const { return m_descriptor; }
    const TDrawObjList& Objects() const;
    // New clones of the carried objects, in their order.
    std::vector<std::unique_ptr<TDrawObject>> CloneObjects() const;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    // A rendering that fails gives no data.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    struct TOffer {
        const TDataFlavor* Flavor;
        // The object whose own format it is; none for the formats of the whole data object.
        TDrawObject* Source;
    };
    void AddOffer(const TDataFlavor* flavor, TDrawObject* source);
    QByteArray Render(const TOffer& offer) const;

    TObjectTransferManager& m_manager;
    TClipDescriptor m_descriptor;
    std::vector<std::unique_ptr<TDrawObject>> m_objects;
    std::unique_ptr<TDrawObjList> m_list;
    TCoordSystem m_system;
    std::vector<TOffer> m_offers;
};
