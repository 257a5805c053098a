#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A runtime error as the forms runtime raises it: a number the caller can
// test for and a description it can show.
class RuntimeError : public std::runtime_error {
public:
    enum Number : int {
        InvalidProcedureCall = 5,
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        InvalidPropertyValue = 380,
        PropertyNotSettable = 387,
        MemberNotSupported = 438,
    };

    RuntimeError(int number, const QString& description);

    // The error with the runtime's own description for its number, as shown
    // when the code that raises it gives none.
    explicit RuntimeError(Number number);

    int number() const { return m_number; }
    QString description() const { return m_description; }

    // The runtime's own description of one of the numbers above; an empty
    // text for any other number.
    static QString standardDescription(int number);

private:
    int m_number;
    QString m_description;
};

} // namespace platform
