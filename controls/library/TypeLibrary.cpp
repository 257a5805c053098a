/*
 * Builds the library's type library description once, as plain data. Small helpers turn C strings
 * and numbers into ClassInfo, TypeDeclaration, FieldInfo and EnumConstant values. build assembles
 * the library header, imports, class list and type list, and typeLibrary caches the result in a
 * function-local static; versionRecord is built the same lazy way. Nothing here creates objects:
 * the class list only describes what hosts may ask for, and getClassObject checks it before it
 * looks for an implementation.
 */
#include "controls/library/TypeLibrary.h"

namespace kpcontrols {

using platform::com::ClassInfo;
using platform::com::EnumConstant;
using platform::com::FieldInfo;
using platform::com::Guid;
using platform::com::TypeDeclaration;
using platform::com::TypeLibrary;

namespace {

// Describes a creatable control class. miscStatus is a sum of the header's miscstatus bits. The
// common 0x20191 is SetClientSiteFirst 0x20000 + ActivateWhenVisible 0x100 + InsideOut 0x80 +
// CantLinkInside 0x10 + RecomposeOnResize 0x1. kpTitleBar's 0x28191 adds Alignable, the 0x30191 of
// kpSBtop and kpSideTab adds SimpleFrame, kpSBCenter's 0x38191 adds both, and kp3DRect's 0x24191
// adds NoUiActivate.
ClassInfo control(const char* name, Guid classId, Guid defaultInterface, Guid eventInterface, int bitmap,
                  std::uint32_t miscStatus)
{
    ClassInfo info;
    // Names here are plain ASCII, so the Latin-1 conversion keeps them unchanged.
    info.name = QString::fromLatin1(name);
    info.classId = classId;
    info.defaultInterface = defaultInterface;
    info.eventInterface = eventInterface;
    // The class list passes 30014 down to 30000, from kpWinTab to kp3DRect. These match the
    // resource ids in the toolbox picture table, so each control's picture can be fetched through
    // LibraryResources::bitmap.
    info.toolboxBitmap = bitmap;
    info.miscStatus = miscStatus;
    // The gradient painter entry does not use this helper; it spells out its flags, with control
    // false and applicationObject and predeclared true.
    info.control = true;
    info.creatable = true;
    return info;
}

// A record has fields and no constants. The braces fill name, kind, identifier, fields and
// constants in that order.
TypeDeclaration record(const char* name, Guid id, std::vector<FieldInfo> fields)
{
    return {QString::fromLatin1(name), TypeDeclaration::Kind::Record, id, std::move(fields), {}};
}

// Constants keep the order written and carry the values given, which need not be ascending or
// consecutive. ScrollBarStyleEnum lists Style_Regular 1 before Style_Flat 0, and fgEditTriggerEnum
// and fgMoveControlEnum use single-bit values. With no constants the enumeration is declared
// empty.
TypeDeclaration enumeration(const char* name, Guid id, std::vector<EnumConstant> constants = {})
{
    return {QString::fromLatin1(name), TypeDeclaration::Kind::Enumeration, id, {}, std::move(constants)};
}

// The type is a name, not a reference: udtColumn's nSortOrder names fgSortTypeEnum, which is
// declared later in the same list. Member ids in each record count up from 0x40000000 in field
// order, so udtColumn's twelfth field, sTag, gets 0x4000000B.
FieldInfo field(const char* name, const char* typeName, platform::com::MemberId id)
{
    return {QString::fromLatin1(name), QString::fromLatin1(typeName), id};
}

// Values are signed 32-bit.
EnumConstant constant(const char* name, std::int32_t value)
{
    return {QString::fromLatin1(name), value};
}

// Returns the complete description by value; it runs once, from typeLibrary's static initialiser.
TypeLibrary build()
{
    TypeLibrary lib;
    lib.name = QStringLiteral("kpControls4");
    lib.description = QStringLiteral("kpControls4");
    // getClassObject also compares against this identifier, and on a match hands out the library's
    // resources instead of a class factory.
    lib.id = Guid::literal("{1865B8A7-B184-473C-A7C9-DFC68F98F81D}");
    lib.majorVersion = 1;
    lib.minorVersion = 0;
    lib.locale = 0x409;
    lib.describesControls = true;
    // Other type libraries this one refers to, each given by name and identifier. The class list
    // that follows keeps type-library order, which is the reverse of the resource-id order.
    lib.imports = {
        {QStringLiteral("stdole"), Guid::literal("{00020430-0000-0000-C000-000000000046}"), 2, 0},
        {QStringLiteral("FormsRuntime"), Guid::literal("{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}"), 6, 0},
    };

    // In the order of the type library.
    lib.classes = {
        control("kpWinTab", Guid::literal("{4E9253FD-168D-4867-B974-BE46F74EFED1}"),
                Guid::literal("{A61456FD-F51A-4D03-9B04-19D256C662CE}"),
                Guid::literal("{C112432C-4468-4779-98C4-59E6F2699E52}"), 30014, 0x20191),
        control("kpWinTabs", Guid::literal("{287E637C-7475-442D-A304-0A8E0F2225E0}"),
                Guid::literal("{B7E33DBB-B3E8-4D82-88B0-F0E66B1B09F5}"),
                Guid::literal("{D3763343-BB6C-45EF-A133-77C24C1E76B6}"), 30013, 0x20191),
        control("kpTitleBar", Guid::literal("{8BD0719C-B50C-4A0D-B691-5EC1086112A1}"),
                Guid::literal("{B27FF75B-122A-40EC-934A-C21A7F666991}"),
                Guid::literal("{96FD7E56-4855-4777-86C7-A3B3BD64427A}"), 30012, 0x28191),
        control("kpSBCenter", Guid::literal("{2907D857-EC39-418F-979C-2A5AE86959C6}"),
                Guid::literal("{81127F53-5DB9-40D4-BFC2-F1594D20F5D1}"),
                Guid::literal("{B3152092-60EF-4932-AC32-A6A87C3364A2}"), 30011, 0x38191),
        control("kpGradLine", Guid::literal("{3E9C7BCB-39F0-4C2B-8885-743B392BBB76}"),
                Guid::literal("{126E73D7-BE07-4C7F-87F3-2EC27A13FDD9}"),
                Guid::literal("{B9793B96-BBCC-4B19-BE32-0A48A63EFC24}"), 30010, 0x20191),
        control("kpSBtop", Guid::literal("{C19730FB-DD48-4900-9C5A-28214DDFE0DF}"),
                Guid::literal("{222E2868-9641-4BAC-A8F6-72F827335C95}"),
                Guid::literal("{DED93A3A-CCEC-4E0B-8489-2FF801D04FB4}"), 30009, 0x30191),
        control("kpSideTab", Guid::literal("{F12196EF-27EE-42B6-935A-9FCD5C43FFC5}"),
                Guid::literal("{8717272A-ECD5-4B7E-A7B5-4C544F6CE8B7}"),
                Guid::literal("{DEB76157-0348-4A74-A8B3-C1F475E3EA6F}"), 30008, 0x30191),
        control("FernGrid3", Guid::literal("{EFC14149-DE3D-4065-8817-518ABD2A47CD}"),
                Guid::literal("{C7E000DE-E5CE-4E80-A50D-6412066C21DC}"),
                Guid::literal("{C6571B39-69CA-4668-9052-3D050B9F2144}"), 30007, 0x20191),
        // The gradient painter: a creatable application object with a
        // predeclared instance, no events, no toolbox picture.
        ClassInfo{QStringLiteral("clsGrad"), Guid::literal("{881FA6C6-C9EC-4624-B0CB-154A73303213}"),
                  Guid::literal("{E9744901-113A-4D89-B26B-0C5C8B0DF024}"), std::nullopt, 0, 0,
                  /*control*/ false, /*creatable*/ true, /*applicationObject*/ true, /*predeclared*/ true},
        control("kpLine", Guid::literal("{40DB779C-7AA1-4D44-8CF5-A9057368C79A}"),
                Guid::literal("{BFEFAAFC-AA64-4A2B-8D04-518D5FA7446D}"),
                Guid::literal("{7C7F5337-B940-4C5B-82AD-F797041FDC4D}"), 30006, 0x20191),
        control("kpToolButton", Guid::literal("{CE82495D-3881-4F53-A1A2-7F4D129F59C5}"),
                Guid::literal("{DC7D3CD8-8AD6-4F36-BBF8-17356FA2C43E}"),
                Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}"), 30005, 0x20191),
        control("kpDatePicker", Guid::literal("{B1E213C6-C812-4C19-B755-C17341EF9B76}"),
                Guid::literal("{B5B65C08-F32B-4B23-ACDD-B31AEF774EE4}"),
                Guid::literal("{3126C248-315F-4662-B15D-691A871BC52D}"), 30004, 0x20191),
        control("kpMonthView", Guid::literal("{1E83BBCA-FBF4-4CBD-8375-3A085DDB0AA6}"),
                Guid::literal("{7CF978BC-0362-4A0A-B03B-1B5CEEC2EE1E}"),
                Guid::literal("{9F92B2A2-44A4-477A-829A-AFA84F0A5A1A}"), 30003, 0x20191),
        control("kpYearView", Guid::literal("{090F34C1-0DD0-46E9-A959-B6739B827FB5}"),
                Guid::literal("{FA161927-CD73-4677-AAF9-2AB493F4879F}"),
                Guid::literal("{9E25BBDC-F0B5-4A39-8128-D5023B4A1D52}"), 30002, 0x20191),
        control("kpMenu", Guid::literal("{80DB70FE-1B28-4374-A941-3137F536C799}"),
                Guid::literal("{175B6661-2B44-423E-B1BF-5C43186FB52D}"),
                Guid::literal("{A62C13BE-3AA0-4D15-AC2A-5D2F79B87C8B}"), 30001, 0x20191),
        control("kp3DRect", Guid::literal("{C09C30AA-3DB4-4143-B6F6-889988054645}"),
                Guid::literal("{140DA204-176D-4D0C-9AC1-61999789894F}"),
                Guid::literal("{C835A3A9-F59F-4D72-AC33-27137BC9B825}"), 30000, 0x24191),
    };

    // Records and enumerations. "fgNone" names 0 in each of the three
    // enumerations whose values start with none.
    lib.types = {
        record("tForm", Guid::literal("{CA693F48-DD03-4463-85D7-F77A60CF06B6}"),
               {field("Name", "String", 0x40000000), field("Caption", "String", 0x40000001)}),
        enumeration("eSizeState", Guid::literal("{50B34555-E4FD-4FD3-A010-F5CB6A69B6D2}"),
                    {constant("ssContracted", 0), constant("ssExpanded", 1)}),
        record("udtColumn", Guid::literal("{E52B80A1-3ED9-4712-8681-A5C027A080DE}"),
               {field("EditCtrl", "Object", 0x40000000), field("dCustomWidth", "Single", 0x40000001),
                field("nAlignment", "Integer", 0x40000002), field("nSortOrder", "fgSortTypeEnum", 0x40000003),
                field("nType", "Integer", 0x40000004), field("lWidth", "Long", 0x40000005),
                field("lX", "Long", 0x40000006), field("MoveControl", "Integer", 0x40000007),
                field("bVisible", "Boolean", 0x40000008), field("sCaption", "String", 0x40000009),
                field("sFormat", "String", 0x4000000A), field("sTag", "String", 0x4000000B)}),
        enumeration(
            "ScrollBarOrienationEnum", Guid::literal("{FB95B947-D94B-45F9-B73F-AF10CBBDAB7B}"),
            {constant("Scroll_Horizontal", 0), constant("Scroll_Vertical", 1), constant("Scroll_Both", 2)}),
        enumeration("ScrollBarStyleEnum", Guid::literal("{590F87AB-77C2-4AD7-9D2E-2F7CD9EF21C4}"),
                    {constant("Style_Regular", 1), constant("Style_Flat", 0)}),
        enumeration("EFSScrollBarConstants", Guid::literal("{5025AEC2-8220-4D05-92BF-B30A0C3DA3FC}"),
                    {constant("efsHorizontal", 0), constant("efsVertical", 1)}),
        enumeration("fgAllowUserResizingEnum", Guid::literal("{D4096A2E-BA78-43D3-97EB-22A4CCC305F4}"),
                    {constant("fgResizeNone", 0), constant("fgResizeCol", 1), constant("fgResizeBoth", 4)}),
        enumeration("fgAlignmentEnum", Guid::literal("{5612008E-7054-4982-AB7D-5EA89DF64D43}"),
                    {constant("fgAlignLeftTop", 0), constant("fgAlignCenterTop", 1), constant("fgAlignRightTop", 2),
                     constant("fgAlignLeftCenter", 4), constant("fgAlignCenterCenter", 5),
                     constant("fgAlignRightCenter", 6), constant("fgAlignLeftBottom", 8),
                     constant("fgAlignCenterBottom", 9), constant("fgAlignRightBottom", 10)}),
        enumeration("fgBorderStyleEnum", Guid::literal("{70774472-C0A2-4023-8637-67899C7DA35F}"),
                    {constant("fgNone", 0), constant("fgSingle", 1)}),
        enumeration("fgDataTypeEnum", Guid::literal("{6338EE3D-AC82-4A72-871A-139A17B8A63D}"),
                    {constant("fgString", 0), constant("fgNumeric", 1), constant("fgDate", 2), constant("fgBoolean", 3),
                     constant("fgProgressBar", 4), constant("fgCustom", 5)}),
        enumeration("fgEditTriggerEnum", Guid::literal("{4C3339DB-8090-4D21-A1B3-7D880370860C}"),
                    {constant("fgNone", 0), constant("fgEnterKey", 2), constant("fgF2Key", 4),
                     constant("fgMouseClick", 8), constant("fgMouseDblClick", 16)}),
        enumeration("fgFocusRectModeEnum", Guid::literal("{C6A12264-8A19-426A-A220-736110BA7BD2}"),
                    {constant("fgNone", 0), constant("fgRow", 1), constant("fgCol", 2)}),
        enumeration("fgFocusRectStyleEnum", Guid::literal("{E3B196AC-8C19-461A-B8B1-056A8592CBDE}"),
                    {constant("fgFRLight", 0), constant("fgFRHeavy", 1)}),
        enumeration("fgMoveControlEnum", Guid::literal("{D08A30F1-5F4C-4C53-87C3-0BC6A800B8A3}"),
                    {constant("fgBCNone", 0), constant("fgBCHeight", 1), constant("fgBCWidth", 2),
                     constant("fgBCLeft", 4), constant("fgBCTop", 8)}),
        enumeration("fgSearchModeEnum", Guid::literal("{27DFD222-C90C-483A-9054-310100468B75}"),
                    {constant("fgSMEqual", 0), constant("fgSMGreaterEqual", 1), constant("fgSMLike", 2),
                     constant("fgSMNavigate", 4), constant("fgWith", 5)}),
        enumeration("fgSortTypeEnum", Guid::literal("{537A6083-4EA3-4A59-AC6F-563CA9264B65}"),
                    {constant("fgSTAscending", 0), constant("fgSTDescending", 1)}),
        enumeration("fgThemeColorEnum", Guid::literal("{77C65F25-2399-4AF4-84E2-10A70280870F}"),
                    {constant("fgTCCustom", 0), constant("fgTCDefault", 1), constant("fgTCBlue", 2), constant("fgTCGreen", 3)}),
        enumeration("fgThemeStyleEnum", Guid::literal("{852BDB33-85A5-4A10-99ED-098A27245D55}"),
                    {constant("fgTSWindows3D", 0), constant("fgTSWindowsFlat", 1), constant("fgTSWindowsXP", 2),
                     constant("fgTSOfficeXP", 3)}),
    };
    // The built library is moved into typeLibrary's static, so callers see that one copy.
    return lib;
}

} // namespace

const TypeLibrary& typeLibrary()
{
    // Initialised on the first call, and C++ guarantees a single initialisation even when threads
    // race. Later calls return the same object, so the returned references stay valid until the
    // program ends.
    static const TypeLibrary library = build();
    return library;
}

const platform::com::VersionRecord& versionRecord()
{
    // Built on first call like the type library; the trailing true is the self-registering flag
    // the header mentions.
    static const platform::com::VersionRecord record{
        QStringLiteral("1.00"),
        QStringLiteral("1.00"),
        QStringLiteral("kpControls4"),
        QStringLiteral("kpControls4"),
        QStringLiteral("kpControls4.ocx"),
        true,
    };
    return record;
}

} // namespace kpcontrols
