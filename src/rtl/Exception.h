#pragma once

#include <stdexcept>
#include <string>

namespace velmar {

// Root of every error the program raises on purpose. The message is shown to the user as it stands
// (UTF-8), so it is the exact text of the error, not a code.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

#define VELMAR_EXCEPTION_CLASS(Name, Base)                                                                             \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        explicit Name(const std::string& message) : Base(message) {}                                                   \
    }

// A text that is not a number, date or time of the expected form.
VELMAR_EXCEPTION_CLASS(EConvertError, Exception);
// A variant that cannot be read as the requested type.
VELMAR_EXCEPTION_CLASS(EVariantTypeCastError, Exception);
// A type cast between incompatible objects.
VELMAR_EXCEPTION_CLASS(EInvalidCast, Exception);
// An operation the object's state does not allow.
VELMAR_EXCEPTION_CLASS(EInvalidOperation, Exception);
// An index outside a list.
VELMAR_EXCEPTION_CLASS(EListError, Exception);
// An index or value outside the range its type or table allows.
VELMAR_EXCEPTION_CLASS(ERangeError, Exception);
// Files: creating, opening, reading or writing failed. The message names the file.
VELMAR_EXCEPTION_CLASS(EStreamError, Exception);
VELMAR_EXCEPTION_CLASS(EFCreateError, EStreamError);
VELMAR_EXCEPTION_CLASS(EFOpenError, EStreamError);
VELMAR_EXCEPTION_CLASS(EReadError, EStreamError);
VELMAR_EXCEPTION_CLASS(EWriteError, EStreamError);
VELMAR_EXCEPTION_CLASS(EInOutError, Exception);
// Datasets and drivers: a closed dataset, a missing field, an error the database server reported.
VELMAR_EXCEPTION_CLASS(EDatabaseError, Exception);

} // namespace velmar
