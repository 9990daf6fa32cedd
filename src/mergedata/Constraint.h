#pragma once
// Conditions on one field of a query setting: alternatives of comparisons, or a Boolean.

#include "platform/AnsiString.h"
#include "platform/Stream.h"

#include <memory>
#include <vector>

enum TConstraintOperator : int32_t {
    coLess = 0,
    coEqual = 1,
    coGreater = 2,
    coLessOrEqual = 3,
    coNotEqual = 4,
    coGreaterOrEqual = 5,
    coRange = 6, // carries an upper bound
    coContains = 7,
};

class TConstraint {
public:
    virtual ~TConstraint() = default;
    virtual std::unique_ptr<TConstraint> Clone() const = 0;
    // Writes the class code and the condition's own record.
    virtual void SaveToStream(TStream& stream) const = 0;
    // Reads a condition of the stored class.
    static std::unique_ptr<TConstraint> ClassLoadFromStream(TStream& stream);

protected:
    virtual void LoadFromStream(TStream& stream) = 0;
};

class TGeneralConst : public TConstraint {
public:
    struct TItem {
        int32_t Operator = coEqual;
        AnsiString Value;
        AnsiString SecondValue; // operator coRange only
        friend bool operator==(const TItem&, const TItem&) = default;
    };
    std::vector<TItem> Items; // alternatives (OR)

    std::unique_ptr<TConstraint> Clone() const override { return std::make_unique<TGeneralConst>(*this); }
    void SaveToStream(TStream& stream) const override;

protected:
    void LoadFromStream(TStream& stream) override;
};

class TBooleanConst : public TConstraint {
public:
    bool Value = false;

    std::unique_ptr<TConstraint> Clone() const override { return std::make_unique<TBooleanConst>(*this); }
    void SaveToStream(TStream& stream) const override;

protected:
    void LoadFromStream(TStream& stream) override;
};
