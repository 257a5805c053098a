/*
 * Turns a column's type description into the FieldType code the data controls use. The description
 * is either a declared type name taken from a table definition or a numeric type identifier from
 * the server. A declared name is first normalised (upper case, cut at its first bracket, blanks
 * collapsed). It is then tested in a fixed order, so an earlier test wins over a later one. A name
 * that matches nothing reads as Text, and only an empty name gives Empty.
 */
#include "platform/controls/FieldType.h"

#include <QRegularExpression>

namespace platform {

namespace {

// "NUMERIC(10, 2)" and "varchar (40)" name the same types as "NUMERIC" and
// "VARCHAR"; blanks inside a name ("double precision") are kept single.
QString normalisedTypeName(const QString& declaredType)
{
    QString name = declaredType.toUpper();
    // Only the first bracket counts: "NUMERIC(10, 2)" becomes "NUMERIC", and a name that starts
    // with a bracket becomes empty and so reads as Empty.
    const int bracket = name.indexOf(u'(');
    if (bracket >= 0)
        name.truncate(bracket);
    // Trims both ends and folds each run of whitespace to one blank, so " double   precision"
    // becomes "DOUBLE PRECISION".
    return name.simplified();
}

} // namespace

FieldType fieldTypeFromDeclaredType(const QString& declaredType)
{
    const QString name = normalisedTypeName(declaredType);
    if (name.isEmpty())
        return FieldType::Empty;
    if (name == "BOOLEAN" || name == "BOOL")
        return FieldType::Boolean;
    // The exact BigInt and SmallInt names must be tested before the INT test below, or "BIGINT"
    // and "SMALLINT" would read as Integer.
    if (name == "BIGINT" || name == "INT8" || name == "UNSIGNED BIG INT")
        return FieldType::BigInt;
    if (name == "SMALLINT" || name == "INT2" || name == "TINYINT")
        return FieldType::SmallInt;
    // Column affinity: any other name holding INT is an integer.
    if (name.contains("INT"))
        return FieldType::Integer;
    if (name == "FLOAT4")
        return FieldType::Single;
    // A SQLite REAL holds eight bytes.
    if (name == "REAL" || name == "DOUBLE" || name == "DOUBLE PRECISION" || name == "FLOAT" || name == "FLOAT8")
        return FieldType::Double;
    if (name == "MONEY" || name == "CURRENCY")
        return FieldType::Currency;
    if (name == "NUMERIC" || name == "DECIMAL")
        return FieldType::Numeric;
    if (name == "DATE")
        return FieldType::DatabaseDate;
    // "TIME WITH TIME ZONE" and "TIME WITHOUT TIME ZONE" both start with "TIME WITH"; "TIMESTAMP"
    // matches neither test here and falls to the next one.
    if (name == "TIME" || name.startsWith("TIME WITH"))
        return FieldType::DatabaseTime;
    if (name == "DATETIME" || name.startsWith("TIMESTAMP"))
        return FieldType::DatabaseTimeStamp;
    // Any name holding BINARY, such as "VARBINARY", is binary.
    if (name == "BLOB" || name == "BYTEA" || name.contains("BINARY"))
        return FieldType::Binary;
    // VARCHAR, CHAR, TEXT and any unknown name end up here.
    return FieldType::Text;
}

FieldType fieldTypeFromPostgresTypeId(int typeId)
{
    // Each listed identifier maps to one code; two pairs of identifiers share the time and
    // time-stamp codes.
    switch (typeId) {
    case 16: return FieldType::Boolean;
    case 17: return FieldType::Binary;
    case 20: return FieldType::BigInt;
    case 21: return FieldType::SmallInt;
    case 23: return FieldType::Integer;
    case 700: return FieldType::Single;
    case 701: return FieldType::Double;
    case 790: return FieldType::Currency;
    case 1082: return FieldType::DatabaseDate;
    case 1083:
    case 1266: return FieldType::DatabaseTime;
    case 1114:
    case 1184: return FieldType::DatabaseTimeStamp;
    case 1700: return FieldType::Numeric;
    default: return FieldType::Text;
    }
}

} // namespace platform
