/*
 * Checks the static description that typeLibrary() returns for the control library, plus the
 * toolbox pictures keyed by the classes' bitmap numbers. Every test reads the same shared object,
 * so the expectations pin both its contents and its order: the library header and imports, sixteen
 * classes with their identifiers, the misc status bits each control gets, and the records and
 * enumerations. The version record from versionRecord() is checked on its own. Pictures are
 * matched against the set of nonzero toolboxBitmap values, so a class given a new bitmap number
 * also needs a picture for that number.
 */
#include "controls/library/TypeLibrary.h"
#include "controls/library/ToolboxPictures.h"

#include <gtest/gtest.h>

#include <set>

using namespace kpcontrols;
using platform::com::ClassInfo;
using platform::com::Guid;
using platform::com::TypeDeclaration;

TEST(TypeLibrary, DescribesTheLibrary)
{
    // lib binds to the object typeLibrary() returns, so every test in this file sees the same
    // library.
    const auto& lib = typeLibrary();
    EXPECT_EQ(lib.name, QStringLiteral("kpControls4"));
    EXPECT_EQ(lib.description, QStringLiteral("kpControls4"));
    // Identifiers are compared in the braced upper-case text that toString() produces, so the
    // expected strings must use that exact form.
    EXPECT_EQ(lib.id.toString(), QStringLiteral("{1865B8A7-B184-473C-A7C9-DFC68F98F81D}"));
    EXPECT_EQ(lib.versionText(), QStringLiteral("1.0"));
    EXPECT_EQ(lib.locale, 0x409u);
    EXPECT_TRUE(lib.describesControls);
    // ASSERT rather than EXPECT, so that imports[0] and imports[1] below are never read when the
    // list is shorter.
    ASSERT_EQ(lib.imports.size(), 2u);
    EXPECT_EQ(lib.imports[0].id.toString(), QStringLiteral("{00020430-0000-0000-C000-000000000046}"));
    EXPECT_EQ(lib.imports[0].majorVersion, 2);
    EXPECT_EQ(lib.imports[1].id.toString(), QStringLiteral("{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}"));
    EXPECT_EQ(lib.imports[1].majorVersion, 6);
}

TEST(TypeLibrary, ListsTheClassesInTypeLibraryOrderWithTheirIdentifiers)
{
    // One expected class, listed in the order the type library holds its classes.
    struct Row {
        const char* name;
        const char* classId;
        const char* defaultInterface;
        const char* eventInterface; // "" for none
        int bitmap;
    };
    // clang-format off
    const Row rows[] = {
        {"kpWinTab", "{4E9253FD-168D-4867-B974-BE46F74EFED1}", "{A61456FD-F51A-4D03-9B04-19D256C662CE}", "{C112432C-4468-4779-98C4-59E6F2699E52}", 30014},
        {"kpWinTabs", "{287E637C-7475-442D-A304-0A8E0F2225E0}", "{B7E33DBB-B3E8-4D82-88B0-F0E66B1B09F5}", "{D3763343-BB6C-45EF-A133-77C24C1E76B6}", 30013},
        {"kpTitleBar", "{8BD0719C-B50C-4A0D-B691-5EC1086112A1}", "{B27FF75B-122A-40EC-934A-C21A7F666991}", "{96FD7E56-4855-4777-86C7-A3B3BD64427A}", 30012},
        {"kpSBCenter", "{2907D857-EC39-418F-979C-2A5AE86959C6}", "{81127F53-5DB9-40D4-BFC2-F1594D20F5D1}", "{B3152092-60EF-4932-AC32-A6A87C3364A2}", 30011},
        {"kpGradLine", "{3E9C7BCB-39F0-4C2B-8885-743B392BBB76}", "{126E73D7-BE07-4C7F-87F3-2EC27A13FDD9}", "{B9793B96-BBCC-4B19-BE32-0A48A63EFC24}", 30010},
        {"kpSBtop", "{C19730FB-DD48-4900-9C5A-28214DDFE0DF}", "{222E2868-9641-4BAC-A8F6-72F827335C95}", "{DED93A3A-CCEC-4E0B-8489-2FF801D04FB4}", 30009},
        {"kpSideTab", "{F12196EF-27EE-42B6-935A-9FCD5C43FFC5}", "{8717272A-ECD5-4B7E-A7B5-4C544F6CE8B7}", "{DEB76157-0348-4A74-A8B3-C1F475E3EA6F}", 30008},
        {"FernGrid3", "{EFC14149-DE3D-4065-8817-518ABD2A47CD}", "{C7E000DE-E5CE-4E80-A50D-6412066C21DC}", "{C6571B39-69CA-4668-9052-3D050B9F2144}", 30007},
        {"clsGrad", "{881FA6C6-C9EC-4624-B0CB-154A73303213}", "{E9744901-113A-4D89-B26B-0C5C8B0DF024}", "", 0},
        {"kpLine", "{40DB779C-7AA1-4D44-8CF5-A9057368C79A}", "{BFEFAAFC-AA64-4A2B-8D04-518D5FA7446D}", "{7C7F5337-B940-4C5B-82AD-F797041FDC4D}", 30006},
        {"kpToolButton", "{CE82495D-3881-4F53-A1A2-7F4D129F59C5}", "{DC7D3CD8-8AD6-4F36-BBF8-17356FA2C43E}", "{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}", 30005},
        {"kpDatePicker", "{B1E213C6-C812-4C19-B755-C17341EF9B76}", "{B5B65C08-F32B-4B23-ACDD-B31AEF774EE4}", "{3126C248-315F-4662-B15D-691A871BC52D}", 30004},
        {"kpMonthView", "{1E83BBCA-FBF4-4CBD-8375-3A085DDB0AA6}", "{7CF978BC-0362-4A0A-B03B-1B5CEEC2EE1E}", "{9F92B2A2-44A4-477A-829A-AFA84F0A5A1A}", 30003},
        {"kpYearView", "{090F34C1-0DD0-46E9-A959-B6739B827FB5}", "{FA161927-CD73-4677-AAF9-2AB493F4879F}", "{9E25BBDC-F0B5-4A39-8128-D5023B4A1D52}", 30002},
        {"kpMenu", "{80DB70FE-1B28-4374-A941-3137F536C799}", "{175B6661-2B44-423E-B1BF-5C43186FB52D}", "{A62C13BE-3AA0-4D15-AC2A-5D2F79B87C8B}", 30001},
        {"kp3DRect", "{C09C30AA-3DB4-4143-B6F6-889988054645}", "{140DA204-176D-4D0C-9AC1-61999789894F}", "{C835A3A9-F59F-4D72-AC33-27137BC9B825}", 30000},
    };
    // clang-format on
    const auto& classes = typeLibrary().classes;
    // Stops the test before the index loop can read past the end of rows.
    ASSERT_EQ(classes.size(), std::size(rows));
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const Row& row = rows[i];
        const ClassInfo& c = classes[i];
        // Puts the class name into every failure message from this iteration.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(c.name, QLatin1String(row.name));
        EXPECT_EQ(c.classId.toString(), QLatin1String(row.classId));
        EXPECT_EQ(c.defaultInterface.toString(), QLatin1String(row.defaultInterface));
        // When eventInterface is empty the left side becomes an empty QString, which matches the
        // "" that the clsGrad row uses for no event interface.
        EXPECT_EQ(c.eventInterface ? c.eventInterface->toString() : QString(),
                  QLatin1String(row.eventInterface));
        EXPECT_EQ(c.toolboxBitmap, row.bitmap);
        // control is set exactly when a bitmap is given, so clsGrad with bitmap 0 is the one class
        // that is not a control.
        EXPECT_EQ(c.control, row.bitmap != 0);
        // The programmatic id is the library name, a dot and the class name, for example
        // "kpControls4.kpWinTab".
        EXPECT_EQ(typeLibrary().programmaticId(c), QStringLiteral("kpControls4.") + QLatin1String(row.name));
    }
    // The lookup spells the name "clsgrad" while the class is named "clsGrad", so findClass has to
    // match names without regard to case.
    const ClassInfo* grad = typeLibrary().findClass(u"clsgrad");
    ASSERT_NE(grad, nullptr);
    // The one class that is not a control must be creatable, an application object and
    // predeclared, all at once.
    EXPECT_TRUE(grad->creatable && grad->applicationObject && grad->predeclared);
}

TEST(TypeLibrary, MiscStatusIsTheBaseBitsPlusContainerAlignableAndNoActivate)
{
    using namespace miscstatus;
    // Bits that every control carries before any per-class additions.
    const std::uint32_t base =
        RecomposeOnResize | CantLinkInside | InsideOut | ActivateWhenVisible | SetClientSiteFirst;
    // Pins the combined value, so a change to any of the five flag constants shows up here.
    EXPECT_EQ(base, 0x20191u);
    const std::set<QString> containers{QStringLiteral("kpSideTab"), QStringLiteral("kpSBtop"),
                                       QStringLiteral("kpSBCenter")};
    const std::set<QString> alignable{QStringLiteral("kpTitleBar"), QStringLiteral("kpSBCenter")};
    for (const ClassInfo& c : typeLibrary().classes) {
        // Classes that are not controls, here only clsGrad, have no misc status checked.
        if (!c.control)
            continue;
        SCOPED_TRACE(c.name.toStdString());
        std::uint32_t expected = base;
        // The three container classes add SimpleFrame.
        if (containers.count(c.name))
            expected |= SimpleFrame;
        if (alignable.count(c.name))
            expected |= Alignable;
        // kp3DRect is the only class that adds NoUiActivate.
        if (c.name == QStringLiteral("kp3DRect"))
            expected |= NoUiActivate;
        EXPECT_EQ(c.miscStatus, expected);
    }
    // kpSBCenter is both a container and alignable, so 0x38191 minus the base 0x20191 leaves
    // 0x18000, which is SimpleFrame and Alignable together.
    EXPECT_EQ(typeLibrary().findClass(u"kpSBCenter")->miscStatus, 0x38191u);
}

TEST(TypeLibrary, PublishesTheRecordsAndEnumerations)
{
    struct Row {
        const char* name;
        TypeDeclaration::Kind kind;
        const char* id;
    };
    // Short aliases keep each table row on a single line.
    const auto R = TypeDeclaration::Kind::Record;
    const auto E = TypeDeclaration::Kind::Enumeration;
    const Row rows[] = {
        {"tForm", R, "{CA693F48-DD03-4463-85D7-F77A60CF06B6}"},
        {"eSizeState", E, "{50B34555-E4FD-4FD3-A010-F5CB6A69B6D2}"},
        {"udtColumn", R, "{E52B80A1-3ED9-4712-8681-A5C027A080DE}"},
        {"ScrollBarOrienationEnum", E, "{FB95B947-D94B-45F9-B73F-AF10CBBDAB7B}"},
        {"ScrollBarStyleEnum", E, "{590F87AB-77C2-4AD7-9D2E-2F7CD9EF21C4}"},
        {"EFSScrollBarConstants", E, "{5025AEC2-8220-4D05-92BF-B30A0C3DA3FC}"},
        {"fgAllowUserResizingEnum", E, "{D4096A2E-BA78-43D3-97EB-22A4CCC305F4}"},
        {"fgAlignmentEnum", E, "{5612008E-7054-4982-AB7D-5EA89DF64D43}"},
        {"fgBorderStyleEnum", E, "{70774472-C0A2-4023-8637-67899C7DA35F}"},
        {"fgDataTypeEnum", E, "{6338EE3D-AC82-4A72-871A-139A17B8A63D}"},
        {"fgEditTriggerEnum", E, "{4C3339DB-8090-4D21-A1B3-7D880370860C}"},
        {"fgFocusRectModeEnum", E, "{C6A12264-8A19-426A-A220-736110BA7BD2}"},
        {"fgFocusRectStyleEnum", E, "{E3B196AC-8C19-461A-B8B1-056A8592CBDE}"},
        {"fgMoveControlEnum", E, "{D08A30F1-5F4C-4C53-87C3-0BC6A800B8A3}"},
        {"fgSearchModeEnum", E, "{27DFD222-C90C-483A-9054-310100468B75}"},
        {"fgSortTypeEnum", E, "{537A6083-4EA3-4A59-AC6F-563CA9264B65}"},
        {"fgThemeColorEnum", E, "{77C65F25-2399-4AF4-84E2-10A70280870F}"},
        {"fgThemeStyleEnum", E, "{852BDB33-85A5-4A10-99ED-098A27245D55}"},
    };
    const auto& types = typeLibrary().types;
    // Stops the test before the index loop can read past the end of rows.
    ASSERT_EQ(types.size(), std::size(rows));
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(types[i].name, QLatin1String(rows[i].name));
        EXPECT_EQ(types[i].kind, rows[i].kind);
        EXPECT_EQ(types[i].id.toString(), QLatin1String(rows[i].id));
    }
    const TypeDeclaration* form = typeLibrary().findType(u"tForm");
    // tForm has two fields; the second, Caption, must carry the id 0x40000001.
    ASSERT_EQ(form->fields.size(), 2u);
    EXPECT_EQ(form->fields[1].name, QStringLiteral("Caption"));
    EXPECT_EQ(form->fields[1].id, 0x40000001);
    const TypeDeclaration* sizeState = typeLibrary().findType(u"eSizeState");
    // eSizeState has two constants, and ssExpanded is the second, with value 1.
    ASSERT_EQ(sizeState->constants.size(), 2u);
    EXPECT_EQ(sizeState->constants[1].name, QStringLiteral("ssExpanded"));
    EXPECT_EQ(sizeState->constants[1].value, 1);
    EXPECT_EQ(typeLibrary().findType(u"udtColumn")->fields.size(), 12u);
}

TEST(TypeLibrary, CarriesTheVersionRecord)
{
    // The version record comes from versionRecord(), not from the type library object.
    const auto& v = versionRecord();
    EXPECT_EQ(v.fileVersion, QStringLiteral("1.00"));
    EXPECT_EQ(v.productVersion, QStringLiteral("1.00"));
    EXPECT_EQ(v.productName, QStringLiteral("kpControls4"));
    EXPECT_EQ(v.internalName, QStringLiteral("kpControls4"));
    EXPECT_EQ(v.originalFilename, QStringLiteral("kpControls4.ocx"));
    EXPECT_TRUE(v.selfRegistering);
}

TEST(ToolboxPictures, OneDistinct16By15PictureIn16ColoursPerControlClass)
{
    // Collects the nonzero toolboxBitmap values; the set drops repeats, leaving the 15 distinct
    // numbers 30000 to 30014.
    std::set<int> classBitmaps;
    for (const ClassInfo& c : typeLibrary().classes)
        if (c.toolboxBitmap)
            classBitmaps.insert(c.toolboxBitmap);
    const auto ids = toolboxPictureIds();
    // ids is turned into a set too, so this compares membership only.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), classBitmaps);
    // The class set has 15 entries, so a size of 15 here also rules out a repeated id, which the
    // set comparison above cannot see.
    EXPECT_EQ(ids.size(), 15u);

    std::set<QByteArray> seen;
    for (int id : ids) {
        SCOPED_TRACE(id);
        const QImage image = toolboxPicture(id);
        // ASSERT, because the raw bytes taken below are only comparable when every image has the
        // same size.
        ASSERT_EQ(image.size(), QSize(16, 15));
        EXPECT_EQ(image.colorCount(), 16);
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), ids.size());
    // An id with no picture gives a null image; 29999 sits just below the lowest class bitmap,
    // 30000.
    EXPECT_TRUE(toolboxPicture(29999).isNull());
}
