/*
 * Checks the late-bound object that extenderObject builds over a widget sited on a Form.
 * Properties and methods reached by name through getByName, putByName and callByName act on the
 * widget and its form. Reads and writes both fail with a RuntimeError once the widget is deleted,
 * and the form's host object answers its scale mode.
 */
#include "platform/forms/ExtenderObject.h"

#include "platform/com/DispatchMap.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowHandles.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using platform::Variant;
using platform::forms::Form;

// Runs f and returns the number of the RuntimeError it throws, or 0 when it completes; any other
// exception passes through.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(ExtenderObject, ReachesTheSitedControlLateBound)
{
    Form form;
    auto* box = new QLineEdit;
    auto* site = form.siteWidget(box, "Text1");
    auto object = platform::forms::extenderObject(*site);

    EXPECT_EQ(platform::toLong(object->getByName(u"hwnd")), qint32(platform::forms::handleOf(box)));
    auto container = object->getByName(u"Container").value<platform::com::ObjectRef>().query<platform::com::Dispatch>();
    ASSERT_TRUE(container);
    EXPECT_EQ(platform::toLong(container->getByName(u"hwnd")), qint32(platform::forms::handleOf(&form)));

    // Positions are written in units fifteen times the pixel size: 150, 300, 1500 and 450 become
    // the geometry 10, 20, 100, 30, and Left reads back as the 150 written.
    object->putByName(u"Left", Variant(150));
    object->putByName(u"Top", Variant(300));
    object->putByName(u"Width", Variant(1500));
    object->putByName(u"Height", Variant(450));
    EXPECT_EQ(box->geometry(), QRect(10, 20, 100, 30));
    EXPECT_DOUBLE_EQ(platform::toDouble(object->getByName(u"Left")), 150);

    object->putByName(u"Visible", Variant(false));
    EXPECT_FALSE(site->isVisible());
    object->putByName(u"Enabled", Variant(false));
    EXPECT_FALSE(box->isEnabled());
    platform::com::Arguments none;
    EXPECT_NO_THROW(object->callByName(u"ZOrder", none));
    EXPECT_NO_THROW(object->callByName(u"SetFocus", none));
}

TEST(ExtenderObject, AControlThatIsGoneAnswersNothing)
{
    Form form;
    auto* box = new QLineEdit;
    auto object = platform::forms::extenderObject(*form.siteWidget(box, "Text1"));
    delete box;
    EXPECT_EQ(errorOf([&] { object->getByName(u"Left"); }), 438);
    EXPECT_EQ(errorOf([&] { object->putByName(u"Visible", Variant(true)); }), 438);
}

TEST(ExtenderObject, TheFormOffersItsScaleMode)
{
    Form form;
    form.setScaleMode(3);
    EXPECT_EQ(platform::toInteger(form.hostObject()->getByName(u"ScaleMode")), 3);
}

} // namespace
