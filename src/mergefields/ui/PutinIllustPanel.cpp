/*
 * Edits two switches of one merge image, aspect release and transparent background, and opens the
 * merge binding pop-up. The hosting page hands a sheet and a target to the adapter at the end,
 * which only stores them; its Refresh then passes both to Fill. Clicks go the other way, through
 * the card editor's image extension, and the panel itself never writes to the object.
 */
#include "mergefields/ui/PutinIllustPanel.h"

#include "editor/ui/CardEdIllustExt.h"
#include "editor/ui/CardEditor.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/ui/DataGridPanels.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pop-up docks beside the object tabs, over their top-right corner.
constexpr int kPopupDockOffset = 3;

} // namespace

TPutinIllustPanel::TPutinIllustPanel(TCardEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName("PutinIllustPanel");
    PI_IllustNoSaveAspectCheck = new QCheckBox(QStringLiteral("縦横比固定解除"), this);
    PI_IllustNoSaveAspectCheck->setObjectName("PI_IllustNoSaveAspectCheck");
    PI_IllustTransparentCheck = new QCheckBox(QStringLiteral("背景透過"), this);
    PI_IllustTransparentCheck->setObjectName("PI_IllustTransparentCheck");
    PI_PutinSetBtn = new QPushButton(QStringLiteral("差込ﾌｧｲﾙ読み込み"), this);
    PI_PutinSetBtn->setObjectName("PI_PutinSetBtn");
    auto* column = new QVBoxLayout(this);
    column->addWidget(PI_IllustNoSaveAspectCheck);
    column->addWidget(PI_IllustTransparentCheck);
    column->addWidget(PI_PutinSetBtn);
    column->addStretch();
    // clicked, not toggled: only the user's click is a change.
    connect(PI_IllustNoSaveAspectCheck, &QCheckBox::clicked, this, &TPutinIllustPanel::AspectClick);
    connect(PI_IllustTransparentCheck, &QCheckBox::clicked, this, &TPutinIllustPanel::TransparentClick);
    connect(PI_PutinSetBtn, &QPushButton::clicked, this, &TPutinIllustPanel::ShowBindingPopup);
    // Starts in the state for no object and no design, so all three controls are disabled until
    // the first Refresh.
    Fill(nullptr, false);
}

void TPutinIllustPanel::Fill(const TDrawPutinIllust* object, bool hasDesign)
{
    PI_IllustNoSaveAspectCheck->setEnabled(object != nullptr);
    PI_IllustTransparentCheck->setEnabled(object != nullptr);
    // The check is the inverse of the stored flag: KeepAspect true shows it cleared, KeepAspect
    // false shows it set. With no object the && gives false before the pointer is read.
    PI_IllustNoSaveAspectCheck->setChecked(object && !object->Illust().KeepAspect);
    PI_IllustTransparentCheck->setChecked(object && object->Illust().Transparent);
    PI_PutinSetBtn->setEnabled(hasDesign);
}

void TPutinIllustPanel::AspectClick(bool checked)
{
    // Passes the check's own sense, true for a released aspect, so it must not be inverted here as
    // it is in Fill. Without the extension the click changes nothing.
    if (auto* ext = m_editor.FindExtension<TCardEdIllustExt>())
        ext->AspectReleaseCheckClick(checked);
}

void TPutinIllustPanel::TransparentClick(bool checked)
{
    if (auto* ext = m_editor.FindExtension<TCardEdIllustExt>())
        ext->TransparentCheckClick(checked);
}

void TPutinIllustPanel::ShowBindingPopup()
{
    // Climbs the parents to the object tabs by object name, so renaming that widget moves the
    // pop-up to the fallback, this panel's own top-right corner. A corner at (800, 200) gives the
    // point (797, 197).
    QWidget* tabs = parentWidget();
    while (tabs && tabs->objectName() != QLatin1String("ObjPageControl"))
        tabs = tabs->parentWidget();
    const QPoint corner = tabs ? tabs->mapToGlobal(QPoint(tabs->width(), 0)) : mapToGlobal(QPoint(width(), 0));
    ShowMergeBindingPopup(corner - QPoint(kPopupDockOffset, kPopupDockOffset));
}

namespace {

class TPutinIllustMainPanel : public I_MainPanel {
public:
    TPutinIllustMainPanel(const TMainPanelHost& host, QWidget* parent)
        : m_panel(new TPutinIllustPanel(host.CardEditor, parent))
    {
    }

    QWidget* Widget() override { return m_panel; }
    void BindSheet(TSheetObject* sheet) override { m_hasDesign = sheet != nullptr; }
    // A target of another type, or none, becomes nullptr here, which Fill shows as no object.
    void SetTarget(TDrawObject* target) override { m_target = dynamic_cast<TDrawPutinIllust*>(target); }
    void Refresh() override { m_panel->Fill(m_target, m_hasDesign); }

private:
    TPutinIllustPanel* m_panel; // owned by the parent page
    // Not owned, and read at each Refresh, so SetTarget has to replace it before the object is
    // destroyed.
    TDrawPutinIllust* m_target = nullptr;
    bool m_hasDesign = false;
};

} // namespace

std::unique_ptr<I_MainPanel> MakePutinIllustPanel(const TMainPanelHost& host, QWidget* parent)
{
    return std::make_unique<TPutinIllustMainPanel>(host, parent);
}
