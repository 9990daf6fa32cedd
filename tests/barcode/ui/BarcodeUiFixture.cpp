/*
 * Builds and takes down the surroundings of a barcode editor test: a registry of object kinds, a
 * recording message service, a one-label sheet, and a shown window with an editor on the sheet's
 * face. Objects are created only after the registry is filled, and teardown detaches the face
 * before window and sheet go. The helpers put a barcode straight on the face and replace the
 * editor's selection.
 */
#include "BarcodeUiFixture.h"

#include "barcode/BarcodeLibrary.h"
#include "barcode/BarcodeTables.h"
#include "document/DocumentLibrary.h"
#include "barcode/DrawBarcode.h"
#include "document/CardObject.h"
#include "document/SheetTestSupport.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

// Members are built in declaration order, so m_set exists before Filled registers the kinds in it
// and hands it to m_scope. Destruction runs the other way, ending the scope while the set is still
// alive.
TBarcodeKindsRegistry::TBarcodeKindsRegistry() : m_scope(Filled(m_set)) {}

TDrawObjManager& TBarcodeKindsRegistry::Filled(TDrawObjManager& set)
{
    RegisterDocumentObjectKinds(set);
    RegisterBarcodeObjectKinds(set);
    return set;
}

void BarcodeUiTest::SetUp()
{
    Registry = std::make_unique<TBarcodeKindsRegistry>();
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    auto service = std::make_unique<TRecordingMessageService>();
    // The plain pointer is taken before the move empties service, so tests can still reach the
    // recorder.
    Messages = service.get();
    SetMessageService(std::move(service));
    auto paper = MakeGridPaper(1, 1);
    paper->Margin = TCoordPoint(0, 0);
    paper->LabelSize = TCoordPoint(10000, 6000);
    Sheet = SheetManager().NewSheet();
    Sheet->NewType(std::move(paper), TSheetLayout{});
    Face = Sheet->FrontCards().GetItem(0);
    Window = std::make_unique<QWidget>();
    Window->resize(640, 480);
    Editor = new TCardEditor(Window.get());
    Editor->OuterPanel()->setGeometry(Window->rect());
    Editor->SetCard(Face);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    QCoreApplication::processEvents();
}

void BarcodeUiTest::TearDown()
{
    // The editor lets go of the face first, because the face belongs to the sheet released two
    // steps later.
    Editor->SetCard(nullptr);
    Window.reset();
    Sheet.reset();
    SetMessageService(nullptr);
    Registry.reset();
}

TDrawNumberingBarcode* BarcodeUiTest::AddBarcode(int type, const TCoordRect& frame)
{
    auto object = CreateDrawObjectOf<TDrawNumberingBarcode>();
    object->Frame() = frame;
    TBarcodeRecord& r = object->Barcode().BarcodeRecord;
    r.BarType = static_cast<uint8_t>(type);
    // Takes no type argument, so BarType has to be set before it.
    r.SetTypeDefaults();
    object->Barcode().Text = "1234";
    TDrawNumberingBarcode* p = object.get();
    object->SetCard(Face);
    Face->Objects.Add(object.release());
    return p;
}

void BarcodeUiTest::Select(std::initializer_list<TDrawObject*> objects)
{
    Editor->ClearSelection();
    for (TDrawObject* o : objects)
        Editor->AddSelection(o);
}
