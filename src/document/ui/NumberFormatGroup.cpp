/*
 * Collects the number settings and turns them into a format string when the button is pressed. The
 * click reads the controls through Parts, announces what the typed texts lost in conversion, and
 * passes the built format to OnTransfer. The owner decides what to do with it; nothing is sent
 * while the settings are merely edited.
 */
#include "document/ui/NumberFormatGroup.h"

#include "foundation/ui/MyRadioGroup.h"
#include "foundation/ui/MySpinEdit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// "あり" first; "なし" chosen.
TMyRadioGroup* YesNoGroup(QWidget* parent)
{
    // Parts depends on this item order: index 0 counts as yes, so swapping the items would invert
    // both settings.
    auto* group = new TMyRadioGroup(parent);
    group->SetColumns(2);
    group->SetItems({QStringLiteral("あり"), QStringLiteral("なし")});
    group->SetItemIndex(1);
    group->setMinimumSize(120, 26);
    return group;
}

} // namespace

TNumberFormatGroup::TNumberFormatGroup(QWidget* parent) : QWidget(parent)
{
    LengthSpin = new TMySpinEdit(this);
    LengthSpin->SetMinValue(1);
    LengthSpin->SetMaxValue(100);
    LengthSpin->SetValue(1);
    Comma = YesNoGroup(this);
    ZeroUme = YesNoGroup(this);
    PrecTextEdit = new QLineEdit(this);
    TrailTextEdit = new QLineEdit(this);
    TransferBtn = new QPushButton(QStringLiteral("書式文字列へ設定"), this);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("桁数"), LengthSpin);
    layout->addRow(QStringLiteral("ｶﾝﾏ区切り"), Comma);
    layout->addRow(QStringLiteral("０埋め"), ZeroUme);
    layout->addRow(QStringLiteral("前文字"), PrecTextEdit);
    layout->addRow(QStringLiteral("後文字"), TrailTextEdit);
    layout->addRow(TransferBtn);
    connect(TransferBtn, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a receiver the click does nothing.
        if (!OnTransfer)
            return;
        // One note serves both text boxes, so a single Announce covers the prefix and the suffix.
        TTypedTextNote note;
        const TNumberFormatParts parts = Parts(note);
        note.Announce();
        OnTransfer(BuildNumberFormat(parts));
    });
}

TNumberFormatParts TNumberFormatGroup::Parts(TTypedTextNote& note) const
{
    TNumberFormatParts parts;
    parts.Digits = LengthSpin->CheckValue(LengthSpin->Value());
    parts.Comma = Comma->ItemIndex() == 0;
    parts.ZeroFill = ZeroUme->ItemIndex() == 0;
    parts.Prefix = note.Take(QStringLiteral("前文字"), PrecTextEdit->text());
    parts.Suffix = note.Take(QStringLiteral("後文字"), TrailTextEdit->text());
    return parts;
}
