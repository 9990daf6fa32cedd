// The manual's steps for a new design name what the paper dialog shows: every caption of
// those steps is the text of a control the dialog does not hide when it makes a new design.

#include "paper/ui/PaperSelectDlg.h"
#include "foundation/ui/PM3SGroupBoxPanel.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The captions inside the numbered list after the heading: the paper dialog's steps.
QStringList StepCaptions(const QString& page, const QString& heading)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    const qsizetype start = html.indexOf(QStringLiteral("<ol>"), html.indexOf(heading));
    const qsizetype end = html.indexOf(QStringLiteral("</ol>"), start);
    if (start < 0 || end < 0)
        return {};
    static const QRegularExpression caption(QStringLiteral("<span class=\"caption\">([^<]*)</span>"));
    QStringList captions;
    for (const QRegularExpressionMatch& m : caption.globalMatch(html.mid(start, end - start)))
        captions << m.captured(1);
    return captions;
}

QString WithoutMnemonic(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    return text.remove(mnemonic).trimmed();
}

// The texts of the dialog's controls that it has not hidden.
QSet<QString> ShownTexts(const QWidget& dialog)
{
    QSet<QString> texts;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (w->isHidden())
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            texts << WithoutMnemonic(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            texts << WithoutMnemonic(label->text());
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            texts << WithoutMnemonic(box->title());
        else if (const auto* panel = dynamic_cast<const TPM3SGroupBoxPanel*>(w))
            texts << WithoutMnemonic(panel->Caption());
    }
    return texts;
}

} // namespace

TEST(ManualCaptionsTest, TheNewDesignStepsNameTheControlsThePaperDialogShows)
{
    const QStringList captions =
        StepCaptions(QStringLiteral(RM_PROGRAM_DATA "/manual/start.html"), QStringLiteral("<h2>用紙カタログから用紙を選ぶ"));
    ASSERT_GE(captions.size(), 10);
    TPaperSelectDlg dialog(TPaperDialogPurpose::NewDesign);
    const QSet<QString> shown = ShownTexts(dialog);
    for (const QString& caption : captions)
        EXPECT_TRUE(shown.contains(caption)) << caption.toStdString();
}
