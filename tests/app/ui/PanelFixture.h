#pragma once
// A face editor over the first face of a new design, with the face editor's extensions the
// main window registers, for the object tabs' panels: a rectangle and a text object on the
// face, a page to put the panel on. A registry of the fixture's own keeps the class defaults
// the commands change away from the other tests.

#include "document/DrawObject.h"
#include "document/SheetObject.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class PanelFixture : public ::testing::Test {
public:
    PanelFixture();
    ~PanelFixture() override;

protected:
    void SetUp() override;
    void TearDown() override;
    // The face takes the object; the undo history forgets the insertion.
    template <class T>
    T* Add(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        Face->AddObject(std::move(object));
        Face->Performer().Clear();
        return raw;
    }
    // Selects the objects in this order: the last one is the newest.
    void Select(const std::vector<TDrawObject*>& objects);
    // The named control of the panel under test.
    template <class W = QWidget>
    W* Control(const char* name) const
    {
        W* found = Panel->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    bool Enabled(const char* name) const { return Control(name)->isEnabled(); }

    TDrawObjManager Kinds;
    std::unique_ptr<TDrawObjRegistryScope> Scope;
    std::unique_ptr<TSheetObject> Sheet;
    TCardObject* Face = nullptr;
    std::unique_ptr<QWidget> Window;
    TCardEditor* Editor = nullptr;
    QWidget* Page = nullptr;
    // The panel under test, on the page.
    QWidget* Panel = nullptr;
    TDrawRectangle* R = nullptr;
    TDrawObject* Text = nullptr;
};
