/*
 * Resolves a programmatic id, the library name and a class name joined by a dot, to a constituent
 * class holding a creation function and the class's event interface, so another control can site
 * the class in a ConstituentArray without looking it up in a registration store; ids the library
 * cannot make raise the cannot-create-object error.
 */
#include "controls/chrome/kpToolButton.h"
#include "controls/library/ConstituentClasses.h"
#include "platform/com/Creation.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/UserControl.h"

#include <gtest/gtest.h>

using kpcontrols::constituentClass;
using kpcontrols::kpToolButton;
namespace com = platform::com;

TEST(ConstituentClasses, APublicClassResolvesInTheClassTableWithItsEventInterface)
{
    // Both spellings resolve, so the match ignores case.
    for (const char* id : {"kpControls4.kpToolButton", "KPCONTROLS4.kptoolbutton"}) {
        SCOPED_TRACE(id);
        const platform::forms::ConstituentClass cls = constituentClass(QString::fromLatin1(id));
        ASSERT_TRUE(cls.create);
        const com::Ref<com::Object> object = cls.create();
        EXPECT_NE(dynamic_cast<kpToolButton*>(object.get()), nullptr);
        EXPECT_EQ(cls.eventInterface, kpToolButton::kEventInterfaceId);
    }
}

TEST(ConstituentClasses, SitesAClassInsideAnotherControlWithoutRegistration)
{
    com::Ref<com::Object> outerObject(static_cast<com::Control*>(new platform::forms::UserControl));
    auto& outer = dynamic_cast<platform::forms::UserControl&>(*outerObject.get());
    platform::forms::ConstituentArray buttons(outer, QStringLiteral("cmd"),
                                              constituentClass(QStringLiteral("kpControls4.kpToolButton")));
    buttons.design(0, nullptr, QRect(0, 0, 60, 20));
    // Loading index 1 creates a second button from the design at index 0; its caption starts as
    // the class name.
    buttons.load(1);
    EXPECT_EQ(buttons[1].get(kpToolButton::idCaption).toString(), "kpToolButton");
}

TEST(ConstituentClasses, AClassTheLibraryCannotMakeRaises429)
{
    // An unknown class, another library's prefix, an empty class name and a missing prefix.
    for (const char* id : {"kpControls4.kpNothing", "otherLibrary.kpToolButton", "kpControls4.", "kpToolButton"}) {
        SCOPED_TRACE(id);
        try {
            constituentClass(QString::fromLatin1(id));
            ADD_FAILURE() << "resolved";
        } catch (const platform::RuntimeError& error) {
            EXPECT_EQ(error.number(), com::kCannotCreateObjectError);
        }
    }
}
