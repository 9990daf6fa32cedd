/*
 * Keeps program-wide slots that higher libraries fill with factories, hooks and insert tools, and
 * runs the panels made from those factories for a main window. Each slot is a static inside an
 * accessor function, so it is created on first use and can be filled even during static
 * initialization. Setters replace the whole value, and getters return a reference to the slot, so
 * a later set shows through it. TMainPanelSet reads the factories once in Build, so they must be
 * registered before that; afterwards Refresh passes design and selection to the panels until Clear
 * frees them.
 */
#include "app/ui/MainPanels.h"

#include "document/DrawObject.h"
#include "platform/Exceptions.h"

#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace {

std::array<TMainPanelFactory, MainPanelPlaceCount>& Factories()
{
    static std::array<TMainPanelFactory, MainPanelPlaceCount> factories;
    return factories;
}

// The object class whose newest selected object the place's panel shows.
std::optional<TDrawObjClassId> TargetKind(TMainPanelPlace place)
{
    // Places not listed here have no kind, and Refresh gives their panels a null target.
    switch (place) {
    case TMainPanelPlace::Barcode:
        return TDrawObjClassId::NumberingBarcode;
    case TMainPanelPlace::MergeBarcode:
        return TDrawObjClassId::PutinBarcode;
    case TMainPanelPlace::MergeText:
        return TDrawObjClassId::Putin;
    case TMainPanelPlace::MergeImage:
        return TDrawObjClassId::PutinIllust;
    default:
        return std::nullopt;
    }
}

// Index 0 of a selection is the object selected last; an object of a class not registered
// is of no kind.
TDrawObject* NewestOfKind(const TDrawObjList& selection, TDrawObjClassId kind)
{
    // The enumerator's number is compared with the class's registration index, so a kind at or
    // above Count() cannot match and the search is skipped.
    const TDrawObjManager& classes = DrawObjManager();
    if (static_cast<int>(kind) >= classes.Count())
        return nullptr;
    // Counting up from 0 makes the first match the newest. The catch sits inside the loop so that
    // one unregistered object does not end the search among older ones.
    for (int i = 0; i < selection.Count(); ++i) {
        TDrawObject* object = selection[i];
        try {
            if (classes.IndexOfClass(object->ClassType()) == static_cast<int>(kind))
                return object;
        } catch (const Exception&) {
        }
    }
    return nullptr;
}

} // namespace

void RegisterMainPanel(TMainPanelPlace place, TMainPanelFactory factory)
{
    Factories()[static_cast<size_t>(place)] = std::move(factory);
}

const TMainPanelFactory& MainPanelFactory(TMainPanelPlace place)
{
    return Factories()[static_cast<size_t>(place)];
}

namespace {

TOneCardOutput& OneCardOutputSlot()
{
    static TOneCardOutput output;
    return output;
}

} // namespace

void SetOneCardOutput(TOneCardOutput output)
{
    OneCardOutputSlot() = std::move(output);
}

const TOneCardOutput& OneCardOutput()
{
    return OneCardOutputSlot();
}

namespace {

TDesignMergeInfo& MergeInfoSlot()
{
    static TDesignMergeInfo info;
    return info;
}

TObjectConversionHooks& ObjectConversionSlot()
{
    static TObjectConversionHooks hooks;
    return hooks;
}

TSheetViewModules& SheetViewModulesSlot()
{
    static TSheetViewModules modules;
    return modules;
}

} // namespace

void SetSheetViewModules(TSheetViewModules modules)
{
    SheetViewModulesSlot() = std::move(modules);
}

const TSheetViewModules& SheetViewModules()
{
    return SheetViewModulesSlot();
}

void SetDesignMergeInfo(TDesignMergeInfo info)
{
    MergeInfoSlot() = std::move(info);
}

const TDesignMergeInfo& DesignMergeInfo()
{
    return MergeInfoSlot();
}

void SetObjectConversion(TObjectConversionHooks hooks)
{
    ObjectConversionSlot() = std::move(hooks);
}

const TObjectConversionHooks& ObjectConversion()
{
    return ObjectConversionSlot();
}

namespace {

constexpr int InsertToolCount = 14;

std::array<TMainInsertTool, InsertToolCount>& InsertTools()
{
    static std::array<TMainInsertTool, InsertToolCount> tools;
    return tools;
}

} // namespace

void RegisterInsertTool(int index, TMainInsertTool tool)
{
    // Valid indexes are 0 to 13. Registering outside them throws, while RegisteredInsertTool
    // answers 14 or -1 with an empty tool.
    if (index < 0 || index >= InsertToolCount)
        throw Exception("insert tool index out of range");
    InsertTools()[static_cast<size_t>(index)] = std::move(tool);
}

const TMainInsertTool& RegisteredInsertTool(int index)
{
    // Static because the function returns a reference, which must outlive the call.
    static const TMainInsertTool none;
    return index >= 0 && index < InsertToolCount ? InsertTools()[static_cast<size_t>(index)] : none;
}

TMainPanelSet::TMainPanelSet() = default;

TMainPanelSet::~TMainPanelSet() = default;

void TMainPanelSet::Build(const TMainPanelHost& host, const std::array<QWidget*, MainPanelPlaceCount>& pages)
{
    for (int i = 0; i < MainPanelPlaceCount; ++i) {
        const TMainPanelFactory& factory = MainPanelFactory(static_cast<TMainPanelPlace>(i));
        // The loop index doubles as place number, factory index and page index, so the pages must
        // come in TMainPanelPlace order.
        if (!factory || !pages[i])
            continue;
        // The set owns the panel; building again destroys the one held before. A factory may
        // return null, and the place then counts as having no panel.
        m_panels[i] = factory(host, pages[i]);
        QWidget* widget = m_panels[i] ? m_panels[i]->Widget() : nullptr;
        // The binding pop-up floats over the main window and places itself.
        if (!widget || widget->isWindow() || static_cast<TMainPanelPlace>(i) == TMainPanelPlace::MergePopup)
            continue;
        // A page that already has a layout keeps it, and the panel is appended there, since a
        // widget can hold only one layout.
        auto* layout = pages[i]->layout() ? pages[i]->layout() : new QVBoxLayout(pages[i]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget);
    }
}

I_MainPanel* TMainPanelSet::Panel(TMainPanelPlace place) const
{
    // The set keeps ownership; the pointer is good until Clear or another Build.
    return m_panels[static_cast<size_t>(place)].get();
}

void TMainPanelSet::Refresh(TSheetObject* sheet, const TDrawObjList* selection)
{
    for (int i = 0; i < MainPanelPlaceCount; ++i) {
        I_MainPanel* panel = m_panels[i].get();
        if (!panel)
            continue;
        panel->BindSheet(sheet);
        const std::optional<TDrawObjClassId> kind = TargetKind(static_cast<TMainPanelPlace>(i));
        // Set on every refresh, even to null, so a panel drops an object that is no longer
        // selected. With a merge text at 0 and a numbering barcode at 1, the Barcode place gets
        // the object at 1.
        panel->SetTarget(kind && selection && sheet ? NewestOfKind(*selection, *kind) : nullptr);
        panel->Refresh();
    }
}

void TMainPanelSet::Clear()
{
    // The emptied slots stay in the array as null, so Panel returns nullptr and Refresh skips
    // them.
    for (auto& panel : m_panels)
        panel.reset();
}
