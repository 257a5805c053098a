#pragma once

#include <QString>

namespace platform {

// The type code of a record field, as the data controls read it to choose
// what a Null shows. The numbers are the ones stored settings and callers
// compare against, so they must not change.
enum class FieldType : int {
    Empty = 0,
    SmallInt = 2,
    Integer = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    Boolean = 11,
    Decimal = 14,
    BigInt = 20,
    Binary = 128,
    Numeric = 131,
    DatabaseDate = 133,
    DatabaseTime = 134,
    DatabaseTimeStamp = 135,
    Text = 202,
};

// The type of a column from the type name its table declares ("VARCHAR(40)",
// "double precision", "TIMESTAMP WITH TIME ZONE", ...). An empty name (an
// expression) gives Empty, so that the caller can decide from the values.
FieldType fieldTypeFromDeclaredType(const QString& declaredType);

// The type of a column from the server's type identifier of a PostgreSQL
// result column; an identifier we do not know reads as Text, which is how the
// driver hands such values over.
FieldType fieldTypeFromPostgresTypeId(int typeId);

} // namespace platform
