#pragma once
// What the tests of the product's sheet and face share: the product classes installed, a
// probe object that notes each drawing with its item number, a merge binding over a list
// of link values, and a label library in memory.

#include "document/DocumentTestClasses.h"
#include "document/DrawingContext.h"
#include "document/LabelLibraryFixtures.h"
#include "document/SheetTestSupport.h"
#include "foundation/Environ.h"
#include "foundation/GraphicsRecorder.h"
#include "mergedata/GYSheetObject.h"
#include "mergedata/PutinContext.h"
#include "mergedata/RMCardObject.h"
#include "mergedata/RMCardOperations.h"

#include <string>
#include <vector>

// One drawing of a probe: its name, the context's item number and the label origin (mm).
struct TProbeDrawing {
    std::string Name;
    int32_t ItemNumber;
    TFloatPoint Origin;
};
std::vector<TProbeDrawing>& ProbeLog();

// A box that notes every drawing; its name is its style's font name, so it is stored.
class TPrintProbe : public TTestBox {
    RM_DRAW_OBJECT_CLASS(TPrintProbe)
public:
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override
    {
        ProbeLog().push_back({Style().FontName, context.ItemNumber, origin});
        TTestBox::PrintOn(canvas, origin, context);
    }
};

inline std::unique_ptr<TPrintProbe> NewProbe(const std::string& name)
{
    auto probe = std::make_unique<TPrintProbe>();
    probe->Style().FontName = name;
    probe->Frame() = TCoordRect(100, 100, 500, 300);
    return probe;
}

// A face data holding one probe, as a library label holds it.
inline std::unique_ptr<TCardData> ProbeFace(const std::string& name)
{
    auto face = std::make_unique<TCardData>();
    face->Objects.Add(NewProbe(name).release());
    return face;
}

// The document tests' box and the probe in the process registry's place while it lives.
class TProductTestClasses {
public:
    TProductTestClasses() : m_scope(Filled(m_set)) {}

private:
    static TDrawObjManager& Filled(TDrawObjManager& set)
    {
        set.RegisterClass(TDrawObjClassId::Group, TDrawGroup::StaticClass());
        set.RegisterClass(TDrawObjClassId::Character, TTestBox::StaticClass());
        set.RegisterClass(TDrawObjClassId::Rectangle, TPrintProbe::StaticClass());
        return set;
    }

    TDrawObjManager m_set;
    TDrawObjRegistryScope m_scope;
};

// A binding whose records are a list of link values (the link field "LINK").
class TListBinding : public TPutinInfo {
public:
    explicit TListBinding(std::vector<AnsiString> links) : Links(std::move(links))
    {
        Database = TPutinDatabase::CreateForEngine(ecDataSheet);
        Database->Kind = dkDataSheet;
        SQLSetting = std::make_unique<TEasySQL>();
        LinkField = "LINK";
    }

    AnsiString Open() override
    {
        ++Opens;
        if (!OpenError.empty())
            return OpenError;
        m_open = true;
        ResetDataIndex();
        return AnsiString();
    }
    void Close() override
    {
        ++Closes;
        m_open = false;
    }
    bool IsOpen() const override { return m_open; }
    int32_t DataCount() const override { return static_cast<int32_t>(Links.size()); }
    bool GetFieldValue(const AnsiString& field, TStrings& lines) override
    {
        lines = {AnsiString()};
        if (field != LinkField || DataIndex() < 0 || DataIndex() >= DataCount())
            return false;
        lines = {Links[static_cast<size_t>(DataIndex())]};
        return true;
    }

    std::vector<AnsiString> Links;
    AnsiString OpenError;
    int Opens = 0;
    int Closes = 0;

private:
    bool m_open = false;
};

// The product classes as the program installs them, the test object kinds, recorded
// message boxes; a library is set up by the test that needs one.
class ProductTest : public SheetFileTest {
protected:
    TProductTestClasses classes;

    void SetUp() override
    {
        SheetFileTest::SetUp();
        savedCardClass = CardManager().CardClass;
        ProbeLog().clear();
    }
    void TearDown() override
    {
        SetMainWindowRefresh(nullptr);
        SetLabelDB(nullptr);
        CardManager().CardClass = savedCardClass;
        SheetFileTest::TearDown();
    }

    static TRMSheetObject& RM(TSheetObject& sheet) { return dynamic_cast<TRMSheetObject&>(sheet); }
    static TRMCardObject& RMCard(TCardObject* card) { return dynamic_cast<TRMCardObject&>(*card); }

    // A library whose merge extension resolves link tags; rows are added by the test.
    TMemoryLabelTable& OpenLibrary()
    {
        library = std::make_unique<TLabelDBScope>();
        library->DB->AddExtension(std::make_unique<TLabelDBPutinExt>());
        return *library->Table;
    }
    void AddLibraryLabel(int32_t id, const AnsiString& key, int32_t printed, const std::string& probe)
    {
        library->Table->Rows.push_back({id, key, printed, LabelLibraryRecord(*ProbeFace(probe))});
    }
    TLabelDBPutinExt& LibraryExt() { return *library->DB->FindExtension<TLabelDBPutinExt>(); }

    std::function<std::unique_ptr<TCardObject>(I_CardOwner*)> savedCardClass;
    std::unique_ptr<TLabelDBScope> library;
};
