#include "printing/ui/PrintCheckProgress.h"

#include "foundation/StepProgress.h"
#include "printing/PrintJobNotices.h"

#include <QProgressDialog>

namespace {

constexpr int kGaugeSteps = 1000;

} // namespace

std::optional<std::vector<AnsiString>> GatherPrintNoticesWithProgress(TSheetObject& sheet, QWidget* parent,
                                                                      int showAfterMs)
{
    QProgressDialog dialog(QStringLiteral("印刷する内容を確認しています..."), QStringLiteral("ｷｬﾝｾﾙ"), 0, kGaugeSteps,
                           parent);
    dialog.setWindowTitle(QStringLiteral("印刷前の確認"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(showAfterMs);
    dialog.setValue(0);
    // A modal progress window lets the events through as its value changes, a few times a
    // second: the cancel button is answered within that.
    TProgressPacer pacer;
    return GatherPrintNotices(sheet, [&dialog, &pacer](int64_t done, int64_t total) {
        if (pacer.Due(done >= total))
            dialog.setValue(total > 0 ? static_cast<int>(done * kGaugeSteps / total) : 0);
        return !dialog.wasCanceled();
    });
}
