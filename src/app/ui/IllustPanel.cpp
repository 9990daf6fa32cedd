/*
 * Connects the image tab's widgets with the face editor in both directions. Refresh copies the
 * state of a selection into the check boxes, the format label and the enabled states, while the
 * check boxes, the grid and the effect button send their commands through TCardEdIllustExt, looked
 * up at each use. m_filling keeps the directions apart: while Refresh sets the boxes, their click
 * handlers return early. Editing and choosing a picture both end in ReplaceImage.
 */
#include "app/ui/IllustPanel.h"

#include "app/ui/TabPagePanel.h"
#include "app/ui/ThumbnailGrid.h"

#include "document/illust/DrawIllust.h"
#include "document/illust/IllustPlugins.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEdIllustExt.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/MyCheckBox.h"
#include "platform/ModelPath.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TIllustPanel::TIllustPanel(TCardEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("IllustPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    TThumbGridSpec grid;
    grid.Kind = TThumbGridKind::Images;
    // Without an environment the grid starts with an empty folder name; SetLibraryFolder can give
    // it one later.
    grid.Folder = AppEnviron ? ModelPathToDisplay(AppEnviron->PathSettings().GetPath(3)) : QString();
    grid.Name = QStringLiteral("Illust");
    grid.MoveToButton = true;
    grid.RegisterButton = true;
    m_imageGrid = MakeThumbnailGrid(
        grid, [this](I_ThumbnailGrid& chosen) { ChooseImage(chosen.GetSelectedIllust()); }, this);
    column->addWidget(m_imageGrid->Widget(), 1);
    m_format = new QLabel(this);
    m_format->setObjectName(QStringLiteral("IllustFormatLabel"));
    column->addWidget(m_format);
    m_aspectFree = new TMyCheckBox(QStringLiteral("縦横比固定解除"), this);
    m_aspectFree->setObjectName(QStringLiteral("IllustNoSaveAspectCheck"));
    column->addWidget(m_aspectFree);
    m_transparent = new TMyCheckBox(QStringLiteral("背景透過"), this);
    m_transparent->setObjectName(QStringLiteral("IllustTransparentCheck"));
    column->addWidget(m_transparent);
    m_effect = new QPushButton(QStringLiteral("画像の加工"), this);
    m_effect->setObjectName(QStringLiteral("IllustEffectBtn"));
    column->addWidget(m_effect);

    // Both check boxes share this guard and differ only in the member function passed in. The
    // handlers copy the lambda, which holds nothing but this, so it may outlive the constructor.
    const auto apply = [this](void (TCardEdIllustExt::*command)(bool), TMyCheckBox* box) {
        if (m_filling)
            return;
        if (TCardEdIllustExt* ext = m_editor.FindExtension<TCardEdIllustExt>())
            (ext->*command)(box->Checked());
    };
    m_aspectFree->OnClick = [apply](TMyCheckBox* box) { apply(&TCardEdIllustExt::AspectReleaseCheckClick, box); };
    m_transparent->OnClick = [apply](TMyCheckBox* box) { apply(&TCardEdIllustExt::TransparentCheckClick, box); };
    connect(m_effect, &QPushButton::clicked, this, [this] { EditImage(); });
    Refresh(nullptr);
    PlaceOnTabPage(*this);
}

// The check boxes and the grid follow the newest image even among several selected objects,
// whereas the effect button needs exactly one object, and that one with a picture. A null
// selection leaves image null, which switches everything off.
void TIllustPanel::Refresh(const TDrawObjList* selection)
{
    m_filling = true;
    const auto* image =
        dynamic_cast<const TDrawIllust*>(selection ? NewestOfKinds(*selection, {TDrawObjClassId::Illust}) : nullptr);
    // Without an image the boxes keep their last check marks and are merely disabled further down.
    if (image) {
        // The box means the opposite of the flag: it is checked when KeepAspect is false.
        m_aspectFree->SetChecked(!image->Illust().KeepAspect);
        m_transparent->SetChecked(image->Illust().Transparent);
    }
    // An image object can exist without a picture; the label is then empty, as it is for no image
    // at all.
    const AnsiString format = image && image->Illust().HasIllust()
                                  ? ImageFormatName(image->Illust().GetIllust()->GetFormatCode())
                                  : AnsiString();
    m_format->setText(format.empty() ? QString() : QStringLiteral("種類：") + SjisToQString(format));
    m_aspectFree->setEnabled(image);
    m_transparent->setEnabled(image);
    m_imageGrid->SetEnabled(image);
    m_effect->setEnabled(selection && SelectedImage(*selection, true) && DrawIllustPlugins().Editor);
    m_filling = false;
}

TDrawIllust* TIllustPanel::SelectedImage(const TDrawObjList& selection, bool withPicture)
{
    // The count is tested first, so element 0 is read only when it exists.
    if (selection.Count() != 1 || !IsDrawObjKind(*selection[0], {TDrawObjClassId::Illust}))
        return nullptr;
    auto* image = dynamic_cast<TDrawIllust*>(selection[0]);
    return image && (!withPicture || image->Illust().HasIllust()) ? image : nullptr;
}

void TIllustPanel::ReplaceImage(std::shared_ptr<I_Illust> picture, bool keepTransparent)
{
    TCardEdIllustExt* ext = m_editor.FindExtension<TCardEdIllustExt>();
    if (!picture || !ext)
        return;
    // ReplaceIllust takes no arguments: picture and flag reach it through these two fields. Both
    // are reset afterwards, so the next replacement does not start with leftovers.
    ext->PendingIllust = std::move(picture);
    ext->KeepTransparent = keepTransparent;
    ext->ReplaceIllust();
    ext->PendingIllust.reset();
    ext->KeepTransparent = false;
}

void TIllustPanel::EditImage()
{
    TDrawIllust* image = SelectedImage(m_editor.GetSelection(), true);
    // The local shared pointer keeps the plug-in alive for the whole edit, even if the global slot
    // changes meanwhile.
    const std::shared_ptr<I_IllustEditor> editor = DrawIllustPlugins().Editor;
    if (!image || !editor)
        return;
    TPoint aspect{0, 0};
    // A picture drawn transparently is edited with its transparent area cut away, so that area
    // stays transparent in the result; the object keeps its own flag whatever the editor answers.
    bool transparent = image->Illust().Transparent;
    // The result may be null; ReplaceImage then returns before it touches the object.
    ReplaceImage(editor->EditIllust(image->Illust().GetIllust(), aspect, transparent), true);
}

void TIllustPanel::ChooseImage(std::shared_ptr<I_Illust> picture)
{
    // The selection is tested again because the grid is also enabled when an image is one of
    // several selected objects. An image object that has no picture yet is accepted and gets its
    // first one this way.
    if (SelectedImage(m_editor.GetSelection(), false))
        ReplaceImage(std::move(picture), false);
}

void TIllustPanel::SetLibraryFolder(const QString& folder)
{
    m_imageGrid->SetFolder(folder);
}
