/*
 * Keeps one program-wide factory and makes grids through it, with a blank widget as the fallback,
 * so a caller gets a usable grid either way. Registering another factory affects later calls only;
 * grids already made stay.
 */
#include "app/ui/ThumbnailGrid.h"

#include <QWidget>

namespace {

TThumbGridFactory& FactorySlot()
{
    // Built on first use, so a registration during static initialisation finds it ready.
    static TThumbGridFactory factory;
    return factory;
}

// The grid's place while the program has no grids.
class TNoThumbnailGrid : public QWidget, public I_ThumbnailGrid {
public:
    TNoThumbnailGrid(const QString& name, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name + QStringLiteral("Grid"));
    }
    QWidget* Widget() override { return this; }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFolder(const QString&) override {}
    void SelectFile(const QString&) override {}
    void SetSingleClickSelect(bool) override {}
    QString GetSelectedFileName() const override { return {}; }
    std::shared_ptr<I_Illust> GetSelectedIllust() const override { return nullptr; }
};

} // namespace

void SetThumbnailGridFactory(TThumbGridFactory factory)
{
    FactorySlot() = std::move(factory);
}

I_ThumbnailGrid* MakeThumbnailGrid(const TThumbGridSpec& spec, TThumbGridChosen chosen, QWidget* parent)
{
    const TThumbGridFactory& factory = FactorySlot();
    // A factory that returns null leads to the placeholder just as an empty one does.
    if (I_ThumbnailGrid* grid = factory ? factory(spec, std::move(chosen), parent) : nullptr)
        return grid;
    return new TNoThumbnailGrid(spec.Name, parent);
}
