#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace platform::com {

// Type information as plain data: what a type library describes about a
// library's classes, interfaces, records and enumerations. Hosts read it to
// register classes, to show toolboxes and to call members by name.

// The value types of members, parameters and fields.
enum class ValueType {
    Void,    // no value (a method without result)
    Variant, // any value, passed as it is
    Boolean,
    Integer, // 16-bit signed
    Long,    // 32-bit signed
    Single,
    Double,
    Date,    // day count from 30 December 1899
    String,
    Color,   // OLE colour
    Font,    // font object, put by reference
    Picture, // picture object, put by reference
    Object,  // any component object, put by reference
};

// True for the types whose properties are put by reference.
constexpr bool isObjectType(ValueType type)
{
    return type == ValueType::Font || type == ValueType::Picture || type == ValueType::Object;
}

struct ParameterInfo {
    QString name;
    ValueType type = ValueType::Variant;
    bool byReference = false;
    bool optional = false;
    Variant defaultValue; // used for an optional parameter the caller leaves out
};

enum class MemberKind { Property, Method, Event };

struct MemberInfo {
    QString name;
    MemberId id = 0;
    MemberKind kind = MemberKind::Property;
    ValueType type = ValueType::Void;      // property type or method result
    bool canGet = false;                   // properties
    bool canPut = false;                   // by value, or by reference for object types
    std::vector<ParameterInfo> parameters; // method/event arguments, or property indexes
    QString description;                   // one line for property browsers, may be empty
    bool hidden = false;                   // hidden from property browsers
};

struct InterfaceInfo {
    QString name;
    Guid id;
    std::vector<MemberInfo> members;

    const MemberInfo* member(MemberId memberId) const;
    const MemberInfo* member(QStringView memberName) const; // case-insensitive
};

struct ClassInfo {
    QString name;
    Guid classId;
    Guid defaultInterface;
    std::optional<Guid> eventInterface;
    int toolboxBitmap = 0;        // resource id of its toolbox picture; 0 for none
    std::uint32_t miscStatus = 0; // OLE misc-status bits; 0 for none
    bool control = false;         // a control a host sites on its forms
    bool creatable = true;
    bool applicationObject = false;
    bool predeclared = false;
};

struct FieldInfo {
    QString name;
    QString typeName;
    MemberId id = 0;
};

struct EnumConstant {
    QString name;
    std::int32_t value = 0;
};

struct TypeDeclaration {
    enum class Kind { Record, Enumeration };
    QString name;
    Kind kind = Kind::Record;
    Guid id;
    std::vector<FieldInfo> fields;       // records, in declaration order
    std::vector<EnumConstant> constants; // enumerations, in declaration order
};

struct ImportedLibrary {
    QString name;
    Guid id;
    int majorVersion = 0;
    int minorVersion = 0;
};

struct TypeLibrary {
    QString name;
    QString description;
    Guid id;
    int majorVersion = 1;
    int minorVersion = 0;
    std::uint32_t locale = 0;
    bool describesControls = false;
    std::vector<ImportedLibrary> imports;
    std::vector<ClassInfo> classes;     // in the order of the type library
    std::vector<TypeDeclaration> types; // records and enumerations

    const ClassInfo* findClass(const Guid& classId) const;
    const ClassInfo* findClass(QStringView className) const; // case-insensitive
    const TypeDeclaration* findType(QStringView typeName) const;
    QString versionText() const; // "1.0"
    // The programmatic identifier of a class: library name, a point, class name.
    QString programmaticId(const ClassInfo& cls) const { return name + u'.' + cls.name; }
};

// A library file's version resource.
struct VersionRecord {
    QString fileVersion;
    QString productVersion;
    QString productName;
    QString internalName;
    QString originalFilename;
    bool selfRegistering = false; // the file registers itself
};

// Everything a library carries besides its code: its type library, its
// version record and its bitmaps by resource id. A host asks a library for
// it through DllGetClassObject with the library's identifier and this
// interface's identifier (see loadLibraryResources in Creation.h).
class LibraryResources : public virtual Object {
public:
    static constexpr Guid kInterfaceId = Guid::literal("{6F1B0006-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    virtual const TypeLibrary& typeLibrary() const = 0;
    virtual const VersionRecord& versionRecord() const = 0;
    // The bitmap of a resource id; a null image when the library has none.
    virtual QImage bitmap(int resourceId) const = 0;
};

} // namespace platform::com
