/*
 * Gives each test a small editing session and takes it down again: a sheet on catalogue paper, its
 * first front card in an editor, and two objects on that card. Face, R and Text point into the
 * sheet, so they are of use only until TearDown resets it.
 */
#include "PanelFixture.h"

#include "CataloguePaper.h"

#include "document/DocumentLibrary.h"
#include "document/character/DrawCharacter.h"
#include "editor/ui/CardEdIllustExt.h"
#include "editor/ui/CardEdRectExt.h"

#include <QHBoxLayout>

PanelFixture::PanelFixture()
{
    RegisterDocumentObjectKinds(Kinds);
    Scope = std::make_unique<TDrawObjRegistryScope>(Kinds);
}

PanelFixture::~PanelFixture() = default;

void PanelFixture::SetUp()
{
    Sheet = NewSheetOnCataloguePaper();
    ASSERT_NE(Sheet, nullptr) << "the shipped paper catalogue cannot be read";
    Face = Sheet->FrontCards().GetItem(0);
    Window = std::make_unique<QWidget>();
    Window->resize(900, 600);
    auto* row = new QHBoxLayout(Window.get());
    Page = new QWidget(Window.get());
    Page->setFixedWidth(260);
    row->addWidget(Page);
    Editor = new TCardEditor(Window.get());
    row->addWidget(Editor->OuterPanel());
    Editor->addExtension(std::make_unique<TCardEdIllustExt>());
    Editor->addExtension(std::make_unique<TCardEdRectExt>(TRectExtMode::Text));
    Editor->addExtension(std::make_unique<TCardEdShapeExt>());
    Editor->SetCard(Face);
    auto rectangle = std::make_unique<TDrawRectangle>();
    // 2000 wide and 1000 high; the text below has the same size and starts 500 under it, so the
    // two never overlap.
    rectangle->Frame() = TCoordRect(500, 500, 2500, 1500);
    R = Add(std::move(rectangle));
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(500, 2000, 2500, 3000);
    Text = Add(std::move(text));
    // Adding the objects is part of the set-up, so a test starts from an unmodified sheet.
    Sheet->ClearModified();
}

void PanelFixture::TearDown()
{
    // TearDown also runs after the assertion in SetUp has failed, when there is no editor yet.
    // Otherwise the editor lets go of the card before the sheet holding it goes.
    if (Editor)
        Editor->SetCard(nullptr);
    Window.reset();
    Sheet.reset();
}

void PanelFixture::Select(const std::vector<TDrawObject*>& objects)
{
    Editor->ClearSelection();
    for (TDrawObject* object : objects)
        Editor->AddSelection(object);
}
