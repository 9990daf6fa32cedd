#pragma once
// The SELECT statement of a query setting with conditions or sort keys: one table, its
// conditions (alternatives joined by OR, fields by AND) and sort keys, one line per clause
// part. Compared values never go into the text; each becomes a typed parameter.
// TSQLComposer writes double-quoted names and ":Param0" parameters, TJETSQLComposer
// bracketed names, "[Param0]" parameters and their PARAMETERS declaration.

#include "mergedata/SQLSetting.h"
#include "platform/Params.h"

enum class TQuoteStyle : uint8_t { None = 0, DoubleQuotes = 1, Brackets = 2 };

class TSQLComposer {
public:
    TSQLComposer() = default;
    virtual ~TSQLComposer() = default;
    TSQLComposer(const TSQLComposer&) = delete;
    TSQLComposer& operator=(const TSQLComposer&) = delete;

    TQuoteStyle QuoteStyle = TQuoteStyle::DoubleQuotes;
    // Put around a "contains" value.
    char Wildcard = '%';
    AnsiString ParamPrefix = "Param";

    // Clears both outputs and composes into them. A condition on a field of a type that
    // takes no parameter raises Exception "NOT YET"; a value that does not convert to the
    // field's type raises EConvertError.
    void Compose(const TEasySQL& setting, const AnsiString& tableText, bool listFields, TParams& params,
                 TStrings& lines);

    // The name in the style's quotes with the closing quote doubled. A name holding a
    // control character raises EPutinInfoException.
    AnsiString QuotedName(const AnsiString& name) const;

protected:
    virtual void ComposeSelect();
    virtual void ComposeWhere();
    virtual void ComposeOrderBy();
    virtual void ComposeAll();
    virtual TStrings NewParamNames(TFieldType type, int count);

    AnsiString QuotedTable() const { return QuotedName(m_tableText); }
    AnsiString QualifiedField(const AnsiString& name) const { return QuotedTable() + "." + QuotedName(name); }
    TStrings& Lines() { return *m_lines; }
    int TakeParamNumber() { return m_paramCounter++; }

private:
    void ComposeGeneral(const AnsiString& field, TFieldType type, const TGeneralConst& condition);
    void ComposeBoolean(const AnsiString& field, const TBooleanConst& condition);
    AnsiString ComposeContains(const AnsiString& field, TFieldType type, const AnsiString& value);
    AnsiString NewParam(TFieldType type, const AnsiString& value);

    const TEasySQL* m_setting = nullptr;
    AnsiString m_tableText;
    bool m_listFields = false;
    TParams* m_params = nullptr;
    TStrings* m_lines = nullptr;
    int m_paramCounter = 0;
};

class TJETSQLComposer : public TSQLComposer {
public:
    TJETSQLComposer();

    TStrings Declarations;

protected:
    void ComposeAll() override;
    TStrings NewParamNames(TFieldType type, int count) override;
};

// TEXT, SHORT, LONG, BIT, DOUBLE, CURRENCY, DATETIME, COUNTER; empty for other types.
AnsiString JetTypeName(TFieldType type);
// The parameter value of a condition's text for a field of the type.
TDataValue ConditionValue(TFieldType type, const AnsiString& text);
