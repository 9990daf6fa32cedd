#pragma once
// A face editor shown offscreen on the only face of a design with one 100 x 60 mm label,
// and the recording message service while it lives.

#include "document/SheetObject.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "platform/MessageService.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class TDrawNumberingBarcode;

// The document's and the barcode kinds in a registry of their own while it lives, so that class
// defaults changed by the panels do not outlast the test.
class TBarcodeKindsRegistry {
public:
    TBarcodeKindsRegistry();

private:
    static TDrawObjManager& Filled(TDrawObjManager& set);
    TDrawObjManager m_set;
    TDrawObjRegistryScope m_scope;
};

class BarcodeUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A numbering barcode of the type's defaults on the face, outside the history.
    TDrawNumberingBarcode* AddBarcode(int type, const TCoordRect& frame = TCoordRect(1000, 1000, 5000, 3000));
    void Select(std::initializer_list<TDrawObject*> objects);

    std::unique_ptr<TBarcodeKindsRegistry> Registry;
    std::unique_ptr<TSheetObject> Sheet;
    TCardObject* Face = nullptr;
    std::unique_ptr<QWidget> Window;
    TCardEditor* Editor = nullptr;
    TRecordingMessageService* Messages = nullptr;
    TEnviron Environ;
};
