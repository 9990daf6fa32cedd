#pragma once
// The wizards that make barcode data: the postal customer barcode from address fields and a
// postal code, JAN from the country and maker codes and an item field, and UCC/EAN-128 from
// application identifiers and their fields. Those whose OK decides a barcode type set it in
// the host's barcode type (the codes of the barcode records).

#include "mergefields/ui/wizard/LeftRightMacroWizard.h"

#include <array>

class QLineEdit;

// "郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ": FLD("住所1") +FLD("住所2") |JPC(FLD("郵便番号")).
class TCustomerMacroWizard : public TLeftRightComboMacroWizard {
public:
    TCustomerMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;
    // The postal customer barcode.
    void OkPressed() override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TMyVirtualComboBox* m_zip;
};

enum class TJanSymbol { Jan8, Jan13 };

// "JAN(8桁)ﾊﾞｰｺｰﾄﾞ" and "JAN(13桁)ﾊﾞｰｺｰﾄﾞ": "490000" + FLD("商品番号"). Both pages save one
// id, so saved settings reopen on the later one.
class TJanMacroWizard : public TMacroWizard {
public:
    TJanMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, TJanSymbol symbol);
    void Attach(const TMacroWizardHost& host) override;
    // JAN-8 or JAN-13, by the page.
    void OkPressed() override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    int MakerLength() const;

    TJanSymbol m_symbol;
    QLineEdit* m_country;
    QLineEdit* m_maker;
    TMyVirtualComboBox* m_item;
};

template <TJanSymbol Symbol>
std::unique_ptr<TMacroWizard> MakeJanMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
{
    return std::make_unique<TJanMacroWizard>(entry, owner, Symbol);
}

// "EAN128ﾊﾞｰｺｰﾄﾞ": "(01)" + FLD("梱包タイプ")+FLD("企業コード").
class TEan128MacroWizard : public TMacroWizard {
public:
    static constexpr size_t RowCount = 4;

    TEan128MacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    std::array<TMyVirtualComboBox*, RowCount> m_identifiers{};
    std::array<TMyVirtualComboBox*, RowCount> m_fields{};
};
