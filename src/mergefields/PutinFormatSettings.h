#pragma once
// One item of a merge object's format row: a fixed text, or a field with an optional
// formatting kind. Each class reads and writes its item string ("key=value;key=value", values
// escaped) and gives the item's macro fragment.

#include "platform/AnsiString.h"

#include <array>
#include <cstdint>
#include <memory>

enum class TPutinItemType { Added, Field };

// The stored kind numbers of field items.
enum class TPutinFieldKind : uint8_t { None = 0, Char = 1, Zip = 2, Number = 3, DateTime = 4, Barcode = 5 };

enum class TPutinZipFormat { Seven, SevenWithHyphen, FirstThree, LastFour };

class TPutinFormatSettings {
public:
    virtual ~TPutinFormatSettings() = default;

    virtual AnsiString SaveToText() const;
    virtual void LoadFromText(const AnsiString&) {}
    // The macro fragment of the item; values inside its literals have their quotes doubled.
    virtual AnsiString GetFormula() const { return AnsiString(); }
    virtual bool IsLineBreak() const { return false; }
};

class TPutinFormatAddedSettings : public TPutinFormatSettings {
public:
    bool CarriesField = false;
    // Plain; LineBreakText stands for the line break.
    AnsiString Text;
    AnsiString FieldName;

    static const AnsiString& LineBreakText(); // "<改行>"

    AnsiString SaveToText() const override;
    void LoadFromText(const AnsiString& item) override;
    AnsiString GetFormula() const override;
    bool IsLineBreak() const override;
};

class TPutinFormatFieldSettings : public TPutinFormatSettings {
public:
    explicit TPutinFormatFieldSettings(TPutinFieldKind kind = TPutinFieldKind::None) : Kind(kind) {}

    AnsiString FieldName;
    TPutinFieldKind Kind;

    AnsiString SaveToText() const override;
    void LoadFromText(const AnsiString& item) override;
    AnsiString GetFormula() const override;

protected:
    // ‹FLD( "N" )›
    AnsiString FieldFormula() const;
};

class TPutinFormatFieldSettingsToChar : public TPutinFormatFieldSettings {
public:
    using TPutinFormatFieldSettings::TPutinFormatFieldSettings;

    AnsiString RemoveChars;
    bool FullWidth = false;
    bool DropPrefecture = false;
    bool KanjiNumerals = false;

    AnsiString SaveToText() const override;
    void LoadFromText(const AnsiString& item) override;
    AnsiString GetFormula() const override;
};

class TPutinFormatFieldSettingsToZip : public TPutinFormatFieldSettings {
public:
    using TPutinFormatFieldSettings::TPutinFormatFieldSettings;

    TPutinZipFormat Format = TPutinZipFormat::Seven;
    bool Mark = false;

    AnsiString SaveToText() const override;
    void LoadFromText(const AnsiString& item) override;
    AnsiString GetFormula() const override;
};

class TPutinFormatFieldSettingsToNumber : public TPutinFormatFieldSettings {
public:
    using TPutinFormatFieldSettings::TPutinFormatFieldSettings;

    bool Separators = false;
    int32_t Decimals = 0;
    // 0..3: ‹-›, ‹( )›, ‹"△"›, ‹"▲"›
    int32_t MinusForm = 0;
    AnsiString ZeroText;
    AnsiString TextBefore;
    AnsiString TextAfter;

    AnsiString SaveToText() const override;
    void LoadFromText(const AnsiString& item) override;
    AnsiString GetFormula() const override;
};

class TPutinFormatFieldSettingsToDateTime : public TPutinFormatFieldSettings {
public:
    using TPutinFormatFieldSettings::TPutinFormatFieldSettings;

    bool IsDate = true;
    AnsiString Format;

    AnsiString SaveToText() const override;
    void LoadFromText(const AnsiString& item) override;
    AnsiString GetFormula() const override;
};

// The postal customer barcode of address fields and a postal code field, or a UCC/EAN-128
// symbol of up to four application identifiers, each with its fields.
class TPutinFormatFieldSettingsToBarcode : public TPutinFormatFieldSettings {
public:
    static constexpr int SlotCount = 4;
    using TPutinFormatFieldSettings::TPutinFormatFieldSettings;

    bool Ucc = false;
    TStrings AddressFields;
    std::array<TStrings, SlotCount> AIFields;
    std::array<AnsiString, SlotCount> AICodes;

    AnsiString SaveToText() const override;
    void LoadFromText(const AnsiString& item) override;
    AnsiString GetFormula() const override;

private:
    AnsiString PostalFormula() const;
    AnsiString UccFormula() const;
};

// The settings object for an item of this type and kind, in its created state.
std::unique_ptr<TPutinFormatSettings> CreatePutinFormatSettings(TPutinItemType type, TPutinFieldKind kind);
