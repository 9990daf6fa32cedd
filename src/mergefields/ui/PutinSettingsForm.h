#pragma once
// "差込オブジェクトの設定": the row of format items of one merge object, as a chain of cells to
// join fields and fixed texts, and below it the formatting page of the current field.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <QDialog>
#include <functional>
#include <memory>

class QGroupBox;
class QPushButton;
class QScrollArea;
class TFieldDefInfos;
class TPutinFormatFieldSettingsEditor;
class TPutinFormatPages;

class TPutinSettingsForm : public QDialog {
    Q_OBJECT
public:
    // The items are copied into the working list; cell 0 is current.
    TPutinSettingsForm(const TStrings& items, const TStrings& fieldNames, QWidget* parent = nullptr);
    ~TPutinSettingsForm() override;

    const TStrings& Items() const { return m_items; }
    // The working list without the items that hold nothing: what OK hands back.
    TStrings SetItems() const;

    TFieldDefInfos& Chain() const { return *m_chain; }
    TPutinFormatPages* Pages() const { return m_pages; }
    // The editor of the page shown, nullptr while a fixed text is current.
    TPutinFormatFieldSettingsEditor* PageEditor() const { return m_pageEditor.get(); }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // The moment the date and time rows show.
    std::function<TDateTime()> Clock;

private:
    QWidget* CreateChainPanel();
    QWidget* CreateFormatPanel();

    void FieldMoveCurrent(int cell);
    void FieldChangeMode(int cell);
    void FieldChangeValue(int cell);
    // The item of a cell; the empty last cell's is empty until something is set in it.
    AnsiString ItemAt(int cell) const;
    void SetItemAt(int cell, const AnsiString& item);
    void ShowFormatPage(int cell);
    void PageSelected(int page);
    void AttachPageEditor(int kind);
    void PageEdited();

    TStrings m_items;
    TStrings m_fieldNames;
    std::unique_ptr<TPutinFormatFieldSettingsEditor> m_pageEditor;
    int m_pageCell = 0; // the cell whose item the page shows
    bool m_turningPage = false;

    QScrollArea* m_chainScroll = nullptr;
    TFieldDefInfos* m_chain = nullptr;
    QGroupBox* m_formatPanel = nullptr;
    TPutinFormatPages* m_pages = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The dialog over items (in and out) with the names of the fields it offers: true with the
// edited items after OK; false with items unchanged after Cancel, and after OK on a row that
// holds no item, which would leave the object printing nothing.
bool EditPutinFieldSettings(TStrings& items, const TStrings& fieldNames, QWidget* parent = nullptr);
