/*
 * Builds two ready-made parts for barcode dialogs, a group with a magnification spin and a tab
 * book of guide pages. No barcode is read or changed here: the dialog that asks for the parts
 * connects the spin and turns the pages itself.
 */
#include "barcode/ui/BarcodeSizeWidgets.h"

#include "barcode/ui/BarcodeGuidePictures.h"
#include "foundation/ui/FracSpinEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

QGroupBox* NewBarcodeMagnificationGroup(QWidget* parent, TFracSpinEdit*& spin)
{
    auto* group = new QGroupBox(QStringLiteral("簡易設定"), parent);
    // The group is the spin's parent and deletes it, so the pointer handed out is for use and not
    // for ownership.
    spin = new TFracSpinEdit(group);
    spin->setObjectName("WideRatioFracSpin");
    // The value counts thousandths: 1000 reads as 1.000, and the limits below allow 0.1 to 10
    // times.
    spin->SetFraction(3);
    spin->SetMinValue(100);
    spin->SetMaxValue(10000);
    spin->SetSpinOptions({TFracSpinOption::fsBaseSpin, TFracSpinOption::fsFrac1Spin});
    spin->setMinimumSize(90, 22);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("標準ｻｲｽﾞの"), group));
    row->addWidget(spin);
    row->addWidget(new QLabel(QStringLiteral("倍にする"), group));
    row->addStretch();
    auto* column = new QVBoxLayout(group);
    column->addLayout(row);
    auto* note = new QLabel(QStringLiteral("ﾊﾞｰの幅、高さを倍率で指定できます。"), group);
    note->setWordWrap(true);
    column->addWidget(note);
    return group;
}

QTabWidget* NewBarcodeGuideBook(QWidget* parent)
{
    auto* book = new QTabWidget(parent);
    book->setObjectName("BarSizeGuideNoteBook");
    // Tabs are added in page order, so a tab index equals its page number and can come straight
    // from BarcodeGuidePage.
    for (int page = 0; page < BarcodeGuidePageCount; ++page) {
        auto* sheet = new QWidget(book);
        auto* picture = new QLabel(sheet);
        picture->setPixmap(QPixmap::fromImage(BarcodeGuidePicture(page)));
        auto* text = new QLabel(BarcodeGuideText(page), sheet);
        text->setWordWrap(true);
        auto* column = new QVBoxLayout(sheet);
        column->addWidget(picture);
        column->addWidget(text);
        column->addStretch();
        book->addTab(sheet, BarcodeGuidePageName(page));
    }
    return book;
}
