/*
 * Builds a two-page chooser and turns what is picked there into changes of the face being edited.
 * Control signals arrive in ControlChange and grid picks in ApplyChosen; the edits they lead to
 * are handed to ChangeFace. In the other direction ShowFaceBackground copies the face's background
 * into the controls, with m_settingControls raised so that the signals this sets off are ignored.
 * It leaves the enabled states alone, so UpdateControls has to follow it, as the panel class at
 * the end does on a refresh.
 */
#include "images/ui/TemplateWithBackImageSelector.h"

#include "app/MainControl.h"
#include "app/ui/V3SystemState.h"
#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/MyColorComboBox.h"
#include "images/TemplateDesign.h"
#include "images/ui/ImageGridSelector.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The design file, or none when it cannot be opened; nothing is shown.
std::unique_ptr<TSheetObject> LoadSheetQuietly(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    try {
        return SheetManager().OpenSheetForPreview(PathToModel(path));
    } catch (const std::exception&) {
        return nullptr;
    }
}

QToolButton* PlacementButton(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(caption));
    button->setToolTip(QString::fromUtf8(hint));
    button->setCheckable(true);
    return button;
}

} // namespace

TTemplateWithBackImageSelector::TTemplateWithBackImageSelector(const TMainPanelHost& host, QWidget* parent)
    : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("TemplateWithBackImageSelector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("TWB_PageControl"));
    m_pages->addTab(BuildTemplatePage(), QStringLiteral("テンプレート"));
    m_pages->addTab(BuildBackgroundPage(), QStringLiteral("背景"));
    column->addWidget(m_pages, 1);
    m_pages->setCurrentIndex(0);
    // Start values are set before BindControls, so they raise no ControlChange and cannot edit the
    // face. ShowFaceBackground runs after it and relies on its flag instead; with no current face
    // these values stay.
    m_noneRadio->setChecked(true);
    m_colorCombo->SetColor(clWhite);
    BindControls();
    ShowFaceBackground();
    UpdateControls();
}

QWidget* TTemplateWithBackImageSelector::BuildTemplatePage()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    TThumbGridSpec spec;
    spec.Kind = TThumbGridKind::Templates;
    spec.Folder = AppEnviron ? ModelPathToDisplay(AppEnviron->PathSettings().GetPath(2)) : QString();
    spec.Name = QStringLiteral("Template");
    m_templates = new TImageGridSelector(spec, [this](I_ThumbnailGrid& grid) { ApplyChosen(grid); }, page);
    column->addWidget(m_templates, 1);
    return page;
}

QWidget* TTemplateWithBackImageSelector::BuildBackgroundPage()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    auto* kinds = new QGridLayout;
    m_noneRadio = new QRadioButton(QStringLiteral("背景なし"), page);
    m_noneRadio->setObjectName(QStringLiteral("TWB_NoneRadio"));
    m_colorRadio = new QRadioButton(QStringLiteral("背景色を使う"), page);
    m_colorRadio->setObjectName(QStringLiteral("TWB_ColorRadio"));
    m_colorCombo = new TMyColorComboBox(page);
    m_colorCombo->setObjectName(QStringLiteral("TWB_ColorCombo"));
    m_imageRadio = new QRadioButton(QStringLiteral("画像を使う"), page);
    m_imageRadio->setObjectName(QStringLiteral("TWB_ImageRadio"));
    kinds->addWidget(m_noneRadio, 0, 0, 1, 2);
    kinds->addWidget(m_colorRadio, 1, 0);
    kinds->addWidget(m_colorCombo, 1, 1);
    kinds->addWidget(m_imageRadio, 2, 0, 1, 2);
    column->addLayout(kinds);
    auto* placements = new QHBoxLayout;
    m_centerButton = PlacementButton(page, "TWB_CenterBtn", "中央", "画像を縦横比を保って中央に置きます。");
    m_wholeButton = PlacementButton(page, "TWB_WholeBtn", "全体", "画像をラベル全体に広げます。");
    placements->addWidget(m_centerButton);
    placements->addWidget(m_wholeButton);
    placements->addStretch();
    column->addLayout(placements);
    // Radio buttons with the same parent exclude one another by themselves, but tool buttons do
    // not, so the placement pair needs a group.
    auto* placementGroup = new QButtonGroup(this);
    placementGroup->addButton(m_centerButton);
    placementGroup->addButton(m_wholeButton);
    m_centerButton->setChecked(true);
    TThumbGridSpec spec;
    spec.Kind = TThumbGridKind::Images;
    spec.Folder = ModelPathToDisplay(PathCombine(UserDataRoot(), Sjis("Parts/背景")));
    spec.Name = QStringLiteral("BackImage");
    m_backgrounds = new TImageGridSelector(spec, [this](I_ThumbnailGrid& grid) { ApplyChosen(grid); }, page);
    column->addWidget(m_backgrounds, 1);
    return page;
}

void TTemplateWithBackImageSelector::BindControls()
{
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { ControlChange(m_pages); });
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_noneRadio, m_colorRadio, m_imageRadio,
                                                                           m_centerButton, m_wholeButton}) {
        connect(button, &QAbstractButton::toggled, this, [this, button](bool on) {
            // Going from one radio button to another toggles both; reacting to the one switched on
            // gives one change instead of two. The signal also fires when code sets a button,
            // which is why ShowFaceBackground needs its flag.
            if (on)
                ControlChange(button);
        });
    }
    m_colorCombo->OnChange = [this](TMyColorComboBox*) { ControlChange(m_colorCombo); };
}

TCardObject* TTemplateWithBackImageSelector::CurrentFace() const
{
    // Asked again for each action; null means there is no face, and the callers then do nothing.
    return m_host.CardEditor.GetCard();
}

void TTemplateWithBackImageSelector::ShowFaceBackground()
{
    const TCardObject* face = CurrentFace();
    if (!face)
        return;
    m_settingControls = true;
    const TCardBackImage& background = *face->Background;
    // A background of kind 2 without a picture falls through to "背景なし", as does a kind other than
    // 1 and 2. FitMode 0 checks the centre button, another value the whole-label one.
    if (background.Kind == 2 && background.Image) {
        m_imageRadio->setChecked(true);
        (background.FitMode == 0 ? m_centerButton : m_wholeButton)->setChecked(true);
    } else if (background.Kind == 1) {
        m_colorRadio->setChecked(true);
        m_colorCombo->SetColor(background.Color);
    } else {
        m_noneRadio->setChecked(true);
    }
    m_settingControls = false;
}

void TTemplateWithBackImageSelector::UpdateControls()
{
    const bool image = m_imageRadio->isChecked();
    m_colorCombo->setEnabled(m_colorRadio->isChecked());
    m_centerButton->setEnabled(image);
    m_wholeButton->setEnabled(image);
    m_templates->SetEnabled(m_pages->currentIndex() == 0);
    // The background grid needs its page in front and the picture radio button checked as well.
    m_backgrounds->SetEnabled(m_pages->currentIndex() == 1 && image);
}

void TTemplateWithBackImageSelector::ControlChange(QObject* control)
{
    if (m_settingControls)
        return;
    // The enabled states are brought up to date before the rescan, so the background grid already
    // has the state of the new choice when it reads its folder. A page change reaches only the
    // UpdateControls at the end.
    if (control == m_noneRadio || control == m_colorRadio || control == m_imageRadio) {
        ApplyBackground(control);
        UpdateControls();
        m_backgrounds->RescanFolder();
    } else if (control != m_pages) {
        ApplyBackground(control);
    }
    UpdateControls();
}

void TTemplateWithBackImageSelector::ApplyBackground(QObject* control)
{
    TCardObject* face = CurrentFace();
    if (!face)
        return;
    // Edits a copy and hands it over whole, so what the control does not touch is kept, such as
    // the picture when the placement changes.
    std::unique_ptr<TCardBackImage> background = TCardBackImage::CloneBackImage(*face->Background);
    bool set = true;
    if (control == m_noneRadio && m_noneRadio->isChecked()) {
        background->Clear();
    } else if ((control == m_colorRadio && m_colorRadio->isChecked()) || control == m_colorCombo) {
        background->SetColor(m_colorCombo->Color());
    } else if (control == m_backgrounds) {
        std::shared_ptr<I_Illust> image = GetSelectedBackground();
        // Tested before the move below empties the pointer. With no picture selected, set is false
        // and the edited copy is dropped.
        set = image != nullptr;
        background->SetImage(std::move(image));
    } else if (control == m_centerButton || control == m_wholeButton) {
        background->FitMode = m_centerButton->isChecked() ? 0 : 1;
    } else {
        // The picture radio button ends here: it changes nothing by itself, and the background
        // follows when a picture is chosen in the grid.
        set = false;
    }
    // The lambda refers to locals and moves the copy away, so ChangeFace must run it once and
    // before returning.
    if (set)
        ChangeFace([&] { face->SetBackImage(std::move(background)); });
}

void TTemplateWithBackImageSelector::ApplyTemplateDesign()
{
    TCardObject* face = CurrentFace();
    if (!face)
        return;
    if (!face->Objects.Empty() &&
        MessageService().Show(Sjis("このテンプレートのデザインに置き換えますか？"), TMsgIcon::Information,
                              TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // The sheet has to outlive the change below, since templateFace refers to a card inside it. A
    // file that cannot be opened or has no front card ends the action without a message.
    const std::unique_ptr<TSheetObject> sheet = LoadSheetQuietly(GetSelectedTemplate());
    if (!sheet || sheet->FrontCards().Count() == 0)
        return;
    const TCardObject& templateFace = *sheet->FrontCards().GetItem(0);
    std::optional<TTemplateFit> fit;
    try {
        // The fit is worked out before the selection is reset and the design replaced, so a
        // failure or an empty result leaves both as they were.
        fit = FitTemplateFace(*face, templateFace);
    } catch (const std::exception&) {
        return;
    }
    if (!fit)
        return;
    // The selection goes first because the selected objects belong to the design about to be
    // replaced.
    m_host.CardEditor.ResetSelection();
    ChangeFace([&] {
        ReplaceFaceDesign(*face, templateFace, *fit);
        m_host.CardEditor.update();
    });
}

void TTemplateWithBackImageSelector::ChangeFace(const std::function<void()>& change)
{
    // WhileFilling is optional; without it the change runs directly. An Exception becomes a
    // message here, and the window is refreshed after such a failure too.
    try {
        if (m_host.WhileFilling)
            m_host.WhileFilling(change);
        else
            change();
    } catch (const Exception& error) {
        ShowError(error.Message());
    }
    m_host.Control.UpdateMainWindow(0);
}

QString TTemplateWithBackImageSelector::GetSelectedTemplate() const
{
    return m_templates->GetSelectedFileName();
}

std::shared_ptr<I_Illust> TTemplateWithBackImageSelector::GetSelectedBackground() const
{
    return m_backgrounds->GetSelectedIllust();
}

void TTemplateWithBackImageSelector::ApplyChosen(I_ThumbnailGrid& grid)
{
    // Both grids report through this function and are told apart by address.
    if (&grid == m_templates)
        ApplyTemplateDesign();
    else
        ApplyBackground(m_backgrounds);
}

namespace {

// Adapts the chooser to I_MainPanel. BindSheet and SetTarget are empty because the chooser fetches
// the current face through its host when it needs it. m_chooser is not deleted here; as a QWidget
// it belongs to its parent.
class TTemplateChooserPanel : public I_MainPanel {
public:
    TTemplateChooserPanel(const TMainPanelHost& host, QWidget* parent)
        : m_chooser(new TTemplateWithBackImageSelector(host, parent))
    {
        // The settings dialog shows a changed template folder in the grid while it is there.
        if (auto* state = dynamic_cast<TV3SystemState*>(host.Control.SystemState())) {
            // The hook is stored in the system state and may be called after the grid is gone.
            // QPointer turns null when the grid is destroyed, so a late call does nothing.
            QPointer<TImageGridSelector> grid = m_chooser->TemplateSelector();
            state->Hooks().TemplateFolderChanged = [grid](const AnsiString& folder) {
                if (grid)
                    grid->SetFolder(ModelPathToDisplay(folder));
            };
        }
    }
    QWidget* Widget() override { return m_chooser; }
    void BindSheet(TSheetObject*) override {}
    void SetTarget(TDrawObject*) override {}
    void Refresh() override
    {
        m_chooser->ShowFaceBackground();
        m_chooser->UpdateControls();
    }

private:
    TTemplateWithBackImageSelector* m_chooser;
};

} // namespace

std::unique_ptr<I_MainPanel> MakeTemplateChooserPanel(const TMainPanelHost& host, QWidget* parent)
{
    return std::make_unique<TTemplateChooserPanel>(host, parent);
}
