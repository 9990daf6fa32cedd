/*
 * Drives a scan from source list to picture. RunScannerDialog calls Setup first, which fills the
 * list or ends the matter with a message, and then runs the dialog. ScanClicked has the reader
 * open the scanner, ask for settings, show progress and keep the bitmap; PaintScan and Picture
 * then read that bitmap through Scanned. The name of the last scanner is static, so a dialog
 * opened later in the run starts on it.
 */
#include "images/ui/ScannerDlg.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "images/ui/ScanSettingsDlg.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

QString& TScannerReader::LastSourceName()
{
    static QString name;
    return name;
}

int TScannerReader::ListSources(QStringList& names)
{
    Twain.Open();
    names = Twain.SourceNames();
    Twain.Close();
    if (names.isEmpty())
        throw ETwainException(Sjis("TWAINデータソースがありません"));
    // A remembered scanner that is no longer listed gives -1, and the first one is chosen.
    const int last = names.indexOf(LastSourceName());
    return last >= 0 ? last : 0;
}

void TScannerReader::Scan(const QString& name)
{
    // Runs on each way out of Scan, an exception or a cancel included: it closes the source,
    // brings the dialog back to the front and remembers the name. Being declared first, it is
    // destroyed last, after the progress window has gone.
    struct TAfterScan {
        TScannerReader& Reader;
        const QString& Name;
        ~TAfterScan()
        {
            Reader.Twain.Close();
            Reader.m_dialog.raise();
            Reader.m_dialog.activateWindow();
            LastSourceName() = Name;
        }
    } after{*this, name};
    Twain.Open();
    TWaitCursorGuard wait;
    Twain.OnSourceDialog = [this](TScanDevice& device) {
        TScanSettingsDlg settings(device, &m_dialog);
        return settings.Execute();
    };
    // Shown once the reading starts: over the settings it would hide them and their buttons,
    // and while they are up it cannot be answered.
    std::optional<TScanProgress> progress;
    Twain.OnProgress = [this, &progress](int64_t done, int64_t expected) {
        // Built in place at the first report: a copied TScanProgress would delete the same window
        // twice.
        if (!progress)
            progress.emplace(&m_dialog);
        return progress->Report(done, expected);
    };
    // Acquire fills a new bitmap, so a scan that fails or is cancelled leaves the earlier one in
    // m_scanned.
    auto bitmap = std::make_unique<TBitmap>();
    const TTwainOutcome outcome = Twain.Acquire(name, *bitmap);
    // The callback refers to the local progress object, which ends with this call, so it is not
    // kept.
    Twain.OnProgress = nullptr;
    if (outcome == TTwainOutcome::Transferred)
        m_scanned = std::move(bitmap);
}

TScannerDlg::TScannerDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScannerDlg"));
    setWindowTitle(QStringLiteral("スキャナー読込"));
    SetStandardFormFont(this);
    setMinimumSize(450, 320);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    SourceSelection = new QComboBox(this);
    SourceSelection->setObjectName(QStringLiteral("SourceSelection"));
    SourceSelection->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ScanBtn = new QPushButton(QStringLiteral("読み込み"), this);
    ScanBtn->setObjectName(QStringLiteral("ScanBtn"));
    top->addWidget(SourceSelection, 1);
    top->addWidget(ScanBtn);
    column->addLayout(top);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    PaintBox = new TPaintablePanel;
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setVisible(false);
    PaintBox->OnPaint = [this](TPaintablePanel*) { PaintScan(); };
    ScrollBox->setWidget(PaintBox);
    column->addWidget(ScrollBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("貼り付け"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    column->addLayout(buttons);
    OKBtn->setEnabled(false);
    SourceSelection->setEnabled(false);
    connect(ScanBtn, &QPushButton::clicked, this, &TScannerDlg::ScanClicked);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TScannerDlg::Setup()
{
    QStringList names;
    int index = 0;
    try {
        index = Reader.ListSources(names);
    } catch (const Exception& error) {
        ShowError(error.Message());
        return false;
    }
    SourceSelection->addItems(names);
    SourceSelection->setCurrentIndex(index);
    SourceSelection->setEnabled(true);
    return true;
}

void TScannerDlg::ScanClicked()
{
    try {
        Reader.Scan(SourceSelection->currentText());
    } catch (const Exception& error) {
        ShowError(error.Message());
    }
    // Checked after a failed or cancelled scan too: an earlier bitmap may still be there, and it
    // stays on view with the paste button enabled.
    if (const TBitmap* scanned = Reader.Scanned()) {
        PaintBox->resize(scanned->GetWidth(), scanned->GetHeight());
        PaintBox->setVisible(true);
        PaintBox->update();
        OKBtn->setEnabled(true);
    }
}

void TScannerDlg::PaintScan()
{
    const TBitmap* scanned = Reader.Scanned();
    if (!scanned)
        return;
    QPainter painter(PaintBox);
    // ScanClicked gave the panel the bitmap's size, so the image is drawn unscaled.
    painter.drawImage(PaintBox->rect(), scanned->Image());
}

std::shared_ptr<I_Illust> TScannerDlg::Picture() const
{
    const TBitmap* scanned = Reader.Scanned();
    if (!scanned)
        return nullptr;
    std::shared_ptr<I_Illust> picture = NewIllust();
    picture->AssignGraphic(*scanned);
    return picture;
}

std::shared_ptr<I_Illust> RunScannerDialog(QWidget* parent)
{
    TScannerDlg dialog(parent ? parent : QApplication::activeWindow());
    if (!dialog.Setup())
        return nullptr;
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return nullptr;
    // Picture has to be called while the dialog lives, since the reader inside it owns the bitmap.
    return dialog.Picture();
}
