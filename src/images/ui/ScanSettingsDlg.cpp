/*
 * Turns a scanner's options into a form and sends the answers back, and shows a window while a
 * scan runs. The constructor makes a control only for options that exist and are active; the rest
 * stay null. Execute runs the form and, after OK alone, has Apply write the enabled controls to
 * the device. TScanProgress stands apart from the form: Report moves the bar, lets events through
 * and says whether to go on.
 */
#include "images/ui/ScanSettingsDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

const char* const TScanSettingsDlg::AreaOptionNames[4] = {"tl-x", "tl-y", "br-x", "br-y"};

QString ScanModeCaption(const QString& mode)
{
    static const struct {
        const char* Mode;
        const char* Caption;
    } captions[] = {{"Color", "カラー"},           {"Gray", "グレースケール"},  {"Lineart", "白黒（2値）"},
                    {"Binary", "白黒（2値）"},     {"Halftone", "ハーフトーン"}};
    for (const auto& c : captions)
        if (mode.compare(QLatin1String(c.Mode), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(c.Caption);
    return mode;
}

TScanSettingsDlg::TScanSettingsDlg(TScanDevice& device, QWidget* parent) : QDialog(parent), m_device(device)
{
    setObjectName(QStringLiteral("ScanSettingsDlg"));
    setWindowTitle(QStringLiteral("スキャナーの設定"));
    SetStandardFormFont(this);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    column->addLayout(form);
    if (const std::optional<TScanOption> mode = device.Find(QStringLiteral("mode")); mode && mode->Active) {
        ModeCombo = new QComboBox(this);
        ModeCombo->setObjectName(QStringLiteral("ModeCombo"));
        // The scanner's own name of the mode goes with its caption.
        for (const QString& choice : mode->Choices)
            ModeCombo->addItem(ScanModeCaption(choice), choice);
        // findData gives -1 when the current mode is not among the choices; the first choice is
        // then taken.
        ModeCombo->setCurrentIndex(std::max(0, ModeCombo->findData(device.GetString(mode->Name))));
        form->addRow(QStringLiteral("読み取りモード"), ModeCombo);
    }
    if (const std::optional<TScanOption> resolution = device.Find(QStringLiteral("resolution")); resolution && resolution->Active) {
        ResolutionEdit = NumberEdit(*resolution);
        ResolutionEdit->setObjectName(QStringLiteral("ResolutionEdit"));
        ResolutionEdit->setSuffix(QStringLiteral(" dpi"));
        form->addRow(QStringLiteral("解像度"), ResolutionEdit);
    }
    static const char* const captions[4] = {"左 (mm)", "上 (mm)", "右 (mm)", "下 (mm)"};
    for (int i = 0; i < 4; ++i) {
        // Index i ties together the option name, the caption and the AreaEdits slot, so the three
        // arrays must keep the same order.
        const std::optional<TScanOption> side = device.Find(QString::fromLatin1(AreaOptionNames[i]));
        if (!side || !side->Active)
            continue;
        AreaEdits[i] = NumberEdit(*side);
        AreaEdits[i]->setObjectName(QStringLiteral("AreaEdit%1").arg(i));
        form->addRow(QString::fromUtf8(captions[i]), AreaEdits[i]);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("読み込み開始"), this);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    OKBtn->setDefault(true);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    column->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QDoubleSpinBox* TScanSettingsDlg::NumberEdit(const TScanOption& option)
{
    auto* edit = new QDoubleSpinBox(this);
    const bool fixed = option.Type == TScanOptionType::Fixed;
    edit->setDecimals(fixed ? 1 : 0);
    double low = option.Min;
    double high = option.Max;
    // Without a range, the smallest and largest listed values become the limits: 75, 150, 300 and
    // 600 give 75 to 600. With neither range nor list, 0 to 100000 stands in.
    if (!option.HasRange && !option.Values.empty()) {
        low = *std::min_element(option.Values.begin(), option.Values.end());
        high = *std::max_element(option.Values.begin(), option.Values.end());
    } else if (!option.HasRange) {
        low = 0;
        high = 100000;
    }
    // The range has to precede the value: QDoubleSpinBox starts with a maximum near 100 and would
    // cut a resolution of 300 down to it.
    edit->setRange(low, high);
    edit->setValue(m_device.GetStartNumber(option));
    // A value the scanner does not let be set is shown greyed, and Apply skips greyed controls.
    edit->setEnabled(option.Settable);
    return edit;
}

void TScanSettingsDlg::Apply()
{
    // Sends the scanner's own name from the item data; the caption would not do, as "Lineart" and
    // "Binary" share one.
    if (ModeCombo && ModeCombo->isEnabled())
        m_device.SetString(QStringLiteral("mode"), ModeCombo->currentData().toString());
    if (ResolutionEdit && ResolutionEdit->isEnabled())
        m_device.SetNumber(QStringLiteral("resolution"), ResolutionEdit->value());
    for (int i = 0; i < 4; ++i) {
        if (AreaEdits[i] && AreaEdits[i]->isEnabled())
            m_device.SetNumber(QString::fromLatin1(AreaOptionNames[i]), AreaEdits[i]->value());
    }
}

bool TScanSettingsDlg::Execute()
{
    if (ExecuteModal(*this) != QDialog::Accepted)
        return false;
    Apply();
    return true;
}

class TScanProgress::TWindow : public QDialog {
public:
    explicit TWindow(QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("ScanProgress"));
        setWindowTitle(QStringLiteral("スキャナー読込"));
        SetStandardFormFont(this);
        auto* column = new QVBoxLayout(this);
        column->addWidget(new QLabel(QStringLiteral("読み込んでいます..."), this));
        Bar = new QProgressBar(this);
        column->addWidget(Bar);
        CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
        column->addWidget(CancelBtn, 0, Qt::AlignHCenter);
        connect(CancelBtn, &QPushButton::clicked, this, [this] { Cancelled = true; });
    }
    QProgressBar* Bar;
    QPushButton* CancelBtn;
    bool Cancelled = false;
};

TScanProgress::TScanProgress(QWidget* parent) : m_window(new TWindow(parent))
{
    // Shown without a loop of its own, so the caller's scan goes on; the modality keeps input from
    // the other windows meanwhile.
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->show();
}

TScanProgress::~TScanProgress()
{
    // A window with a parent would also be deleted by that parent, so this object has to go first.
    delete m_window;
}

bool TScanProgress::Report(int64_t done, int64_t expected)
{
    if (expected > 0) {
        m_window->Bar->setRange(0, 1000);
        // Scaled to thousandths, so 64-bit counts fit the bar's int: 3,000,000 of 12,000,000 gives
        // 250. A count past the expected one stays at 1000.
        m_window->Bar->setValue(int(std::min<int64_t>(1000, done * 1000 / expected)));
    } else {
        m_window->Bar->setRange(0, 0);
    }
    // Lets the bar repaint and a click on the button arrive while the scan holds the thread. The
    // click sets Cancelled in here, so the flag is read afterwards.
    QApplication::processEvents();
    return !m_window->Cancelled;
}
