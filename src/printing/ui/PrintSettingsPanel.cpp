/*
 * Lays out the print tab and decides when its controls are bound to a sheet. The constructor has
 * each maker build one block of widgets and store them in the public fields, then creates the
 * manager over the finished form. After that SetSheet records the current sheet and binds it if
 * the panel is visible, while showEvent binds the recorded sheet later. Qt's parent ownership
 * frees the widgets; the panel itself owns the manager.
 */
#include "printing/ui/PrintSettingsPanel.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/MySpinEdit.h"
#include "printing/ui/PrintSettingsManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t MaxCount = 2000000000;

TMySpinEdit* SpinEdit(QWidget* parent, int32_t minimum, int32_t maximum)
{
    auto* spin = new TMySpinEdit(parent);
    spin->SetMinValue(minimum);
    spin->SetMaxValue(maximum);
    spin->SetValue(minimum);
    return spin;
}

QLabel* NumberPanel(QWidget* parent)
{
    auto* panel = new QLabel(QStringLiteral("0"), parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setMinimumWidth(80);
    // Takes the focus from the entries so that what was typed there is delivered.
    panel->setFocusPolicy(Qt::StrongFocus);
    return panel;
}

// A length entry's panel with its caption, and its hint under it.
QWidget* AdjustRow(QGridLayout* grid, int row, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setFixedSize(110, 22);
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(panel, row, 1);
    // The hint takes the row below, so an entry uses two grid rows: the one placed at 0 fills rows
    // 0 and 1, and the next has to start at 2.
    grid->addWidget(new QLabel(hint, parent), row + 1, 1);
    return panel;
}

} // namespace

TPrintSettingsPanel::TPrintSettingsPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    HeaderLabel = new QLabel(QStringLiteral("印刷設定と印刷を行います。"), this);
    layout->addWidget(HeaderLabel);
    PageControl = new QTabWidget(this);
    PageControl->addTab(MakeSettingsPage(), QStringLiteral("印刷設定"));
    PageControl->addTab(MakeOptionsPage(), QStringLiteral("印刷オプション"));
    layout->addWidget(PageControl, 1);
    layout->addWidget(MakeHiddenControls());
    layout->addWidget(MakeBottomStrip());
    // Comes last because the manager takes the whole form: the control pointers have no initial
    // values in the class and are valid only after the makers above have run.
    m_manager = std::make_unique<TPrintSettingsManager>(*this);
}

// Defined here because the header only declares TPrintSettingsManager, and unique_ptr needs the
// full type to delete it. The manager, being a member, goes while the child controls still exist;
// the base class destructor deletes those afterwards.
TPrintSettingsPanel::~TPrintSettingsPanel() = default;

void TPrintSettingsPanel::SetSheet(TSheetObject* sheet)
{
    // Kept without ownership and read again by showEvent, so the caller has to pass another sheet
    // or null before this one is destroyed. For a sheet given to a hidden tab, nothing more
    // happens here.
    m_sheet = sheet;
    // A visible tab is bound again only when BoundAsItIs says no; otherwise the existing binding
    // stays and just the merge data count is followed.
    if (!sheet)
        m_manager->BindSheet(nullptr);
    else if (isVisible() && !m_manager->BoundAsItIs(*sheet))
        m_manager->BindSheet(sheet);
    else if (isVisible())
        m_manager->FollowMergeDataCount();
}

void TPrintSettingsPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Binds on each show without asking BoundAsItIs, so changes made to the sheet while the tab
    // was hidden are picked up, and a sheet already bound through BindBeforeShowing is bound once
    // more.
    if (m_sheet)
        m_manager->BindSheet(m_sheet);
}

QWidget* TPrintSettingsPanel::MakeSettingsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    PrnPutinPanel = new QGroupBox(QStringLiteral("差込印刷"), page);
    auto* putin = new QGridLayout(PrnPutinPanel);
    RecordAllCountLabel = new QLabel(PrnPutinPanel);
    // The two radio buttons exclude each other because they share a parent. The record pair in
    // MakeHiddenControls has another parent and so stays independent of them.
    AllPageRatio = new QRadioButton(QStringLiteral("全ページを印刷"), PrnPutinPanel);
    SelectPageRatio = new QRadioButton(QStringLiteral("ページ指定"), PrnPutinPanel);
    SelectPageEdit = new QLineEdit(PrnPutinPanel);
    SelectAllOnEntry(SelectPageEdit);
    putin->addWidget(new QLabel(QStringLiteral("差込データ件数"), PrnPutinPanel), 0, 0);
    putin->addWidget(RecordAllCountLabel, 0, 1);
    putin->addWidget(AllPageRatio, 1, 0, 1, 2);
    putin->addWidget(SelectPageRatio, 2, 0);
    putin->addWidget(SelectPageEdit, 2, 1);
    layout->addWidget(PrnPutinPanel);

    auto* counts = new QGridLayout;
    NumberCopiesSpin = SpinEdit(page, 1, MaxCount);
    ContinuousCopyCheck = new QCheckBox(QStringLiteral("部単位で印刷"), page);
    IterationSpin = SpinEdit(page, 1, MaxCount);
    UseRemoveLabelCheck = new QCheckBox(QStringLiteral("1枚目の印刷開始面"), page);
    // Minimum and maximum are both 1, so 1 is the sole value in range until a larger maximum is
    // set.
    RemoveLabelNumSpin = SpinEdit(page, 1, 1);
    // Each check box under the entry it belongs to: side by side they are wider than the tab.
    counts->addWidget(new QLabel(QStringLiteral("部数"), page), 0, 0);
    counts->addWidget(NumberCopiesSpin, 0, 1);
    counts->addWidget(ContinuousCopyCheck, 1, 1);
    counts->addWidget(new QLabel(QStringLiteral("複数面の印刷"), page), 2, 0);
    counts->addWidget(IterationSpin, 2, 1);
    counts->addWidget(UseRemoveLabelCheck, 3, 0, 1, 2);
    counts->addWidget(RemoveLabelNumSpin, 4, 1);
    counts->setColumnStretch(2, 1);
    layout->addLayout(counts);
    layout->addStretch();
    return page;
}

QWidget* TPrintSettingsPanel::MakeOptionsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* adjust = new QGroupBox(QStringLiteral("印刷位置の調整"), page);
    auto* grid = new QGridLayout(adjust);
    TopAdjustEdit = AdjustRow(grid, 0, QStringLiteral("上下"), QStringLiteral("ﾌﾟﾗｽは下、ﾏｲﾅｽは上"), adjust);
    LeftAdjustEdit = AdjustRow(grid, 2, QStringLiteral("左右"), QStringLiteral("ﾌﾟﾗｽは右、ﾏｲﾅｽは左"), adjust);
    grid->setColumnStretch(2, 1);
    layout->addWidget(adjust);
    FrameCheck = new QCheckBox(QStringLiteral("面の枠を印刷"), page);
    BitmapCheck = new QCheckBox(QStringLiteral("ビットマップを介して印刷"), page);
    MirrorCheck = new QCheckBox(QStringLiteral("鏡像印刷"), page);
    VertReverseCheck = new QCheckBox(QStringLiteral("用紙上下逆転印刷"), page);
    for (QCheckBox* check : {FrameCheck, BitmapCheck, MirrorCheck, VertReverseCheck})
        layout->addWidget(check);
    layout->addStretch();
    return page;
}

QWidget* TPrintSettingsPanel::MakeHiddenControls()
{
    // One parent for all these controls, so a single hide() covers them, while code can still read
    // and set them through the fields.
    auto* hidden = new QWidget(this);
    auto* layout = new QHBoxLayout(hidden);
    UseStartNumberCheck = new QCheckBox(QStringLiteral("印刷範囲を指定"), hidden);
    StartNumberEdit = SpinEdit(hidden, 1, MaxCount);
    EndNumberEdit = SpinEdit(hidden, 1, MaxCount);
    AllRecordRatio = new QRadioButton(QStringLiteral("全レコード"), hidden);
    SelectRecordRatio = new QRadioButton(QStringLiteral("選択レコード"), hidden);
    RecSelBtn = new QPushButton(QStringLiteral("レコード選択"), hidden);
    PageNumberCheck = new QCheckBox(QStringLiteral("ページ番号を印刷"), hidden);
    TomboCheck = new QCheckBox(QStringLiteral("トンボ印刷"), hidden);
    FromLastCheck = new QCheckBox(QStringLiteral("最後のシートから印刷"), hidden);
    SaveBtn = new QPushButton(QStringLiteral("保存"), hidden);
    for (QWidget* control : std::initializer_list<QWidget*>{
             UseStartNumberCheck, StartNumberEdit, EndNumberEdit, AllRecordRatio, SelectRecordRatio, RecSelBtn,
             PageNumberCheck, TomboCheck, FromLastCheck, SaveBtn})
        layout->addWidget(control);
    // A child hidden explicitly stays hidden when the panel is shown, and it takes no room in the
    // layout.
    hidden->hide();
    return hidden;
}

QWidget* TPrintSettingsPanel::MakeBottomStrip()
{
    auto* strip = new QWidget(this);
    auto* layout = new QGridLayout(strip);
    PrintLabelNumPanel = NumberPanel(strip);
    PrintSheetNumPanel = NumberPanel(strip);
    // Built apart from NumberPanel: it starts empty, keeps the default left alignment and does not
    // take the focus.
    PrinterNamePanel = new QLabel(strip);
    PrinterNamePanel->setFrameShape(QFrame::StyledPanel);
    PrinterNamePanel->setFrameShadow(QFrame::Sunken);
    PrnSetBtn = new QPushButton(QStringLiteral("プリンタ設定"), strip);
    PreviewBtn = new QPushButton(QStringLiteral("プレビュー"), strip);
    PrintBtn = new QPushButton(QStringLiteral("印    刷"), strip);
    layout->addWidget(new QLabel(QStringLiteral("印刷する面の数"), strip), 0, 0);
    layout->addWidget(PrintLabelNumPanel, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("印刷するシート数"), strip), 1, 0);
    layout->addWidget(PrintSheetNumPanel, 1, 1);
    layout->addWidget(PrinterNamePanel, 2, 0, 1, 2);
    // The print button under the other two: three in a row are wider than the tab.
    layout->addWidget(PrnSetBtn, 3, 0);
    layout->addWidget(PreviewBtn, 3, 1);
    layout->addWidget(PrintBtn, 4, 0, 1, 2);
    return strip;
}
