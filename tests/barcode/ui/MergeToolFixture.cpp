/*
 * Extends the barcode fixture with a merge binding of three fields, and supplies the user's
 * actions for the chooser dialog and its wizard pages. ActOnChooser only stores what to do; it
 * runs when a modal dialog opens. The page helpers find controls by object name and send the
 * signals Qt keeps for real user input.
 */
#include "MergeToolFixture.h"

#include "../../mergefields/MergeFieldsTestSupport.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "mergedata/SheetPutinExt.h"

#include "foundation/ui/MyVirtualComboBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <gtest/gtest.h>

void MergeToolTest::SetUp()
{
    // The base comes first because it makes the sheet that receives the binding.
    BarcodeUiTest::SetUp();
    auto binding = std::make_unique<TRecordsBinding>();
    // The cast is unchecked: it relies on a new TRecordsBinding holding a TEasySQL as its setting.
    auto& fields = static_cast<TEasySQL&>(*binding->SQLSetting).FieldList;
    fields.Add(Sjis("氏名"), ftString, nullptr);
    fields.Add(Sjis("金額"), ftInteger, nullptr);
    fields.Add(Sjis("写真"), ftGraphic, nullptr);
    Sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
}

void MergeToolTest::TearDown()
{
    // Dropped before the base takes the window down, since the stored action may refer to locals
    // of the finished test.
    SetModalHandler({});
    BarcodeUiTest::TearDown();
}

void MergeToolTest::ActOnChooser(std::function<void(TPutinSelectDlg& dialog)> act)
{
    // The action is moved into the handler, which outlives this call.
    SetModalHandler([act = std::move(act)](QDialog& dialog) {
        auto* chooser = dynamic_cast<TPutinSelectDlg*>(&dialog);
        ASSERT_TRUE(chooser) << "another dialog opened";
        act(*chooser);
    });
}

QStringList MergeToolTest::Listed(const QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

QWidget* OpenWizard(QTabBar& tabs, QComboBox& combo, QWidget& panel, const char* category, const char* title)
{
    for (int tab = 0; tab < tabs.count(); ++tab)
        if (tabs.tabText(tab) == QString::fromUtf8(category))
            tabs.setCurrentIndex(tab);
    combo.setCurrentIndex(combo.findText(QString::fromUtf8(title)));
    // Only direct children count, so a group box nested inside a page is not mistaken for the
    // page. The answer is null when the panel has none.
    const QList<QGroupBox*> pages = panel.findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    return pages.isEmpty() ? nullptr : pages.front();
}

void TypeOnPage(QWidget& page, const char* name, const char* text)
{
    const QString typed = QString::fromUtf8(text);
    if (auto* edit = page.findChild<QLineEdit*>(QString::fromLatin1(name))) {
        edit->setText(typed);
        // setText does not emit textEdited, which Qt reserves for typing, so it is sent by hand.
        emit edit->textEdited(typed);
        return;
    }
    auto* box = page.findChild<TMyVirtualComboBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(box && box->RealComboBox() && box->RealComboBox()->lineEdit()) << name;
    box->RealComboBox()->setEditText(typed);
    emit box->RealComboBox()->lineEdit()->textEdited(typed);
}

void ChooseOnPage(QWidget& page, const char* name, const char* entry)
{
    auto* box = page.findChild<TMyVirtualComboBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(box && box->RealComboBox()) << name;
    const int index = box->RealComboBox()->findText(QString::fromUtf8(entry));
    ASSERT_GE(index, 0) << name << " lists " << entry;
    box->RealComboBox()->setCurrentIndex(index);
    // A selection made by the program does not emit activated either, so handlers of a user's
    // choice would otherwise not run.
    emit box->RealComboBox()->activated(index);
}

void ClickOnPage(QWidget& page, const char* group, int button)
{
    auto* buttons = page.findChild<QGroupBox*>(QString::fromLatin1(group));
    ASSERT_NE(buttons, nullptr) << group;
    // button counts from 0 in the order findChildren returns the radio buttons.
    const QList<QRadioButton*> radios = buttons->findChildren<QRadioButton*>();
    ASSERT_LT(button, radios.size());
    radios[button]->click();
}
