#pragma once
// The lower part of the merge-field settings dialog: one page per formatting kind of a field
// item, with the controls the page editors bind, and the editor of a kind made over them.

#include "mergefields/PutinFormatSettings.h"
#include "platform/DateTime.h"

#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TPutinFormatFieldSettingsEditor;

struct TNonePageControls {
    QComboBox* Target = nullptr;
};

struct TCharPageControls {
    QComboBox* Target = nullptr;
    QComboBox* Remove = nullptr;
    QCheckBox* FullWidth = nullptr;
    QCheckBox* DropPrefecture = nullptr;
    QCheckBox* KanjiNumerals = nullptr;
};

struct TZipPageControls {
    QComboBox* Target = nullptr;
    QButtonGroup* Format = nullptr; // ids 0..3
    QCheckBox* Mark = nullptr;
};

struct TNumberPageControls {
    QComboBox* Target = nullptr;
    QCheckBox* Comma = nullptr;
    QSpinBox* Decimals = nullptr;
    QComboBox* Minus = nullptr; // four samples, by form
    QComboBox* Zero = nullptr;
    QComboBox* Before = nullptr;
    QComboBox* After = nullptr;
};

struct TDateTimePageControls {
    QComboBox* Target = nullptr;
    QButtonGroup* Group = nullptr; // 0 date, 1 time
    QListWidget* Formats = nullptr;
    QLineEdit* FormatEdit = nullptr;
};

struct TBarcodePageControls {
    static constexpr int SlotCount = TPutinFormatFieldSettingsToBarcode::SlotCount;
    QComboBox* Target = nullptr; // the postal code field
    QButtonGroup* Type = nullptr; // 0 postal, 1 UCC/EAN-128
    QStackedWidget* Notebook = nullptr; // pages "JPC", "EAN128"
    QListWidget* AddressFields = nullptr;
    QPushButton* AddAddress = nullptr;
    QPushButton* DeleteAddress = nullptr;
    std::array<QComboBox*, SlotCount> AICodes{};
    std::array<QLineEdit*, SlotCount> AIFields{};
    std::array<QPushButton*, SlotCount> AIFieldButtons{};
};

class TPutinFormatPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TPutinFormatPages(QWidget* parent = nullptr);

    // The editor of the kind's page over the item, reporting nothing until its OnChange is
    // set. now: the moment the date rows show.
    std::unique_ptr<TPutinFormatFieldSettingsEditor> CreateEditor(TPutinFieldKind kind, const AnsiString& item,
                                                                  const TStrings& fieldNames, TDateTime now);

    const TNonePageControls& NonePage() const { return m_none; }
    const TCharPageControls& CharPage() const { return m_char; }
    const TZipPageControls& ZipPage() const { return m_zip; }
    const TNumberPageControls& NumberPage() const { return m_number; }
    const TDateTimePageControls& DateTimePage() const { return m_dateTime; }
    const TBarcodePageControls& BarcodePage() const { return m_barcode; }

    // The picker of a UCC/EAN-128 slot's fields: names offered, text in and out.
    std::function<bool(const TStrings& names, AnsiString& text, QWidget* parent)> SelectFields;

private:
    QWidget* CreateNonePage();
    QWidget* CreateCharPage();
    QWidget* CreateZipPage();
    QWidget* CreateNumberPage();
    QWidget* CreateDateTimePage();
    QWidget* CreateBarcodePage();
    QWidget* CreatePostalPart();
    QWidget* CreateUccPart();

    TNonePageControls m_none;
    TCharPageControls m_char;
    TZipPageControls m_zip;
    TNumberPageControls m_number;
    TDateTimePageControls m_dateTime;
    TBarcodePageControls m_barcode;
};
