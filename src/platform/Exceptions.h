#pragma once
// The base exception carries a Shift-JIS message, as every user-facing failure of the
// program does; what() gives it as UTF-8 for logs and test output.

#include "platform/AnsiString.h"

#include <exception>
#include <QString>

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message);
    ~Exception() override = default;

    const AnsiString& Message() const noexcept { return m_message; }
    QString MessageText() const;
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    AnsiString m_message;
    std::string m_utf8;
};

// Declares an exception class that only names a new kind.
#define RM_DECLARE_EXCEPTION(Name, Base)                                   \
    class Name : public Base {                                             \
    public:                                                                \
        explicit Name(AnsiString message) : Base(std::move(message)) {}    \
    }

// Text conversion failure. Its message is plain ASCII so that it never converts itself.
RM_DECLARE_EXCEPTION(EConvertError, Exception);
RM_DECLARE_EXCEPTION(EStreamError, Exception);
RM_DECLARE_EXCEPTION(EReadError, EStreamError);
RM_DECLARE_EXCEPTION(EWriteError, EStreamError);
RM_DECLARE_EXCEPTION(EFOpenError, EStreamError);
RM_DECLARE_EXCEPTION(EFCreateError, EStreamError);
RM_DECLARE_EXCEPTION(EAbstractError, Exception);
RM_DECLARE_EXCEPTION(EListError, Exception);
RM_DECLARE_EXCEPTION(ERangeError, Exception);
