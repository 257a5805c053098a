/*
 * Paints a two-colour linear gradient as a sweep of one-pixel lines and exposes it through late
 * binding. Draw and the Draw member both go through drawObject, which locks the target window,
 * takes its client rect and calls DrawGradient inside the target's paint callback. DrawGradient
 * lays a diameter through the centre, turns it perpendicular to the angle, slides it onto the
 * starting edge and steps it one pixel at a time past the far edge, then draws each line with its
 * own colour from BlendColors. declareMembers registers the methods and properties in m_members,
 * to which invoke and memberId forward.
 */
#include "controls/chrome/GradientRect.h"

#include "platform/core/OleColor.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/gdi/DeviceHandles.h"
#include "platform/gdi/LineDevice.h"
#include "platform/gdi/PaintTarget.h"
#include "platform/gdi/WindowUpdate.h"
#include "platform/services/Services.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace kpcontrols {

using platform::RuntimeError;
using platform::Variant;
using platform::com::ParameterInfo;
using platform::com::ValueType;

namespace {

// Every value below is computed in double precision and stored as a float
// only where a float is named, as the painter's lines depend on those exact
// roundings (a line end half a pixel off moves a whole line).
struct PointF {
    float x;
    float y;
};

struct LineEnd {
    qint32 x;
    qint32 y;
};

// Just below pi / 180; the painter's rotations are built on this factor.
constexpr double kRadiansPerDegree = 0.017453292519943278;

// The line-end list starts with room for this many points and grows by as
// many at a time.
constexpr std::size_t kLineEndChunk = 1000;

// Initial Color1, Color2 and Angle of a new painter, in the 0x00BBGGRR form the setters keep.
constexpr qint32 kNewColor1 = 0xFFFFD0;
constexpr qint32 kNewColor2 = 0x400000;
constexpr float kNewAngle = 315.0f;

// Error number raised together with the "not set" message when drawObject gets no object.
constexpr int kRuntimeObjectNotSet = 91;

// Rotates by angle degrees about centre, counterclockwise on screen since y grows downward: at 90,
// an offset of (10, 0) ends up at (0, -10), above the centre.
void RotatePoint(const PointF& centre, PointF& point, float angle)
{
    const float r = static_cast<float>(angle * kRadiansPerDegree);
    const float p = static_cast<float>(static_cast<double>(point.x) - centre.x);
    const float q = static_cast<float>(static_cast<double>(point.y) - centre.y);
    const double c = std::cos(static_cast<double>(r));
    const double s = std::sin(static_cast<double>(r));
    point.x = static_cast<float>((q * s + p * c) + centre.x);
    point.y = static_cast<float>(centre.y - (p * s - q * c));
}

// Gives 0 instead of dividing by zero; in BlendColors the divisor is at least 2.
double SafeDivide(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

// Uses floor, so negative angles also land in [0, 360): -90 gives 270 and 725 gives 5.
double reduceDegrees(double a)
{
    return a - 360.0 * std::floor(a / 360.0);
}

// A negative value whose low 31 bits are an index from 0 to 24, e.g. 0x80000005, is replaced by
// that system colour's current value; any other value passes through.
qint32 resolveSystemColor(qint32 value)
{
    if (value < 0) {
        const quint32 index = static_cast<quint32>(value) & 0x7FFFFFFFu;
        if (index <= 24)
            return static_cast<qint32>(platform::SystemColors::get(static_cast<platform::SystemColor>(index)));
    }
    return value;
}

// Low byte red, next green, third blue; the top byte is ignored.
QColor penColor(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Raises the platform overflow error instead of wrapping when a line end steps past the 32-bit
// range.
qint32 stepChecked(qint32 from, int by)
{
    qint32 result;
    if (__builtin_add_overflow(from, by, &result))
        platform::raiseOverflow();
    return result;
}

} // namespace

// The destructor is private, so instances are made here on the heap and not as plain objects.
platform::com::Ref<platform::com::Object> clsGrad::create()
{
    return platform::com::Ref<platform::com::Object>(new clsGrad);
}

clsGrad::clsGrad()
    : m_color1(kNewColor1), m_color2(kNewColor2), m_angle(kNewAngle),
      m_members(QStringLiteral("_clsGrad"), kDefaultInterfaceId)
{
    declareMembers();
}

clsGrad::~clsGrad() = default;

void clsGrad::setColor1(qint32 color)
{
    m_color1 = resolveSystemColor(color);
}

void clsGrad::setColor2(qint32 color)
{
    m_color2 = resolveSystemColor(color);
}

void clsGrad::setAngle(float degrees)
{
    // NaN and infinities become 0 before reduceDegrees, e.g. -45 is stored as 315.
    if (!std::isfinite(degrees))
        degrees = 0;
    m_angle = static_cast<float>(reduceDegrees(degrees));
}

// ---- Draw -----------------------------------------------------------------------

bool clsGrad::Draw(platform::gdi::PaintTarget* picObj)
{
    return drawObject(picObj);
}

bool clsGrad::drawObject(platform::com::Object* picObj)
{
    // Stays false unless the paint callback runs and the sweep draws at least one line.
    bool result = false;
    try {
        if (!picObj)
            throw RuntimeError(kRuntimeObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        // queryInterface yields null when the object has no PaintTarget interface, which is
        // reported as MemberNotSupported.
        auto* target = static_cast<platform::gdi::PaintTarget*>(
            picObj->queryInterface(platform::gdi::PaintTarget::kInterfaceId));
        QWidget* window = target ? target->paintWindow() : nullptr;
        if (!window)
            throw RuntimeError(RuntimeError::MemberNotSupported);
        platform::gdi::lockWindowUpdate(window);
        const auto client = platform::gdi::clientRect(window);
        // With no client rect, or one at most a pixel wide or tall, nothing is drawn and false is
        // returned without a message.
        if (client && client->right > 1 && client->bottom > 1) {
            target->paint([&](platform::gdi::LineDevice& dc) {
                result = DrawGradient(dc, client->right, client->bottom) > 0;
            });
        }
    } catch (const RuntimeError& error) {
        // Only the null-object and unsupported-target errors reach here; DrawGradient reports its
        // own failures and returns 0.
        platform::messageBox(error.description(), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
        result = false;
    }
    // Released on every path, also when the lock was never taken.
    platform::gdi::lockWindowUpdate(nullptr);
    return result;
}

// ---- DrawGradient -----------------------------------------------------------------

qint32 clsGrad::DrawGradient(platform::gdi::LineDevice& hDc, qint32 lWidth, qint32 lHeight)
{
    try {
        // Pixel sizes are 16-bit numbers; a larger area would only make the
        // line-end list grow beyond any use before the sweep fails.
        if (!std::in_range<qint16>(lWidth) || !std::in_range<qint16>(lHeight))
            platform::raiseOverflow();
        // E.g. 200 x 100: centre (100, 50), span 200, radius (282.84 + 2) / 2 = 142.42, so p0 is
        // (-42.42, 50) and p1 (242.42, 50).
        const double w = lWidth;
        const double h = lHeight;

        // 1-4: a diameter through the centre, as long as the diagonal of a
        // square over the longer side plus two pixels.
        const PointF centre{static_cast<float>(std::floor(w / 2)), static_cast<float>(std::floor(h / 2))};
        const float span = static_cast<float>(lWidth > lHeight ? lWidth : lHeight);
        const double spanD = span;
        const float radius = static_cast<float>((std::sqrt(spanD * spanD + spanD * spanD) + 2) / 2);
        PointF p0{static_cast<float>(static_cast<double>(centre.x) - radius), centre.y};
        PointF p1{static_cast<float>(static_cast<double>(radius) + centre.x), centre.y};

        // 5-6: turned perpendicular to the gradient's direction.
        const float theta = static_cast<float>(reduceDegrees(static_cast<double>(m_angle) + 90));
        RotatePoint(centre, p0, theta);
        RotatePoint(centre, p1, theta);

        // 7: 90 belongs to sector 1, 180 to sector 2, 270 to sector 3.
        int sector = 4;
        // An angle of 0 falls in sector 1 and anything above 270 in sector 4.
        if (0 <= m_angle && m_angle <= 90)
            sector = 1;
        else if (90 <= m_angle && m_angle <= 180)
            sector = 2;
        else if (180 <= m_angle && m_angle <= 270)
            sector = 3;

        // 8-9: slide the diameter onto the starting edge.
        const float ax = static_cast<float>(std::fabs(static_cast<double>(p0.x) - p1.x));
        const float ay = static_cast<float>(std::fabs(static_cast<double>(p0.y) - p1.y));
        float ox = 0;
        float oy = 0;
        int dx = 0;
        int dy = 0;
        // A diameter at least as tall as it is wide is swept sideways: sectors 1 and 4 shift it so
        // its rightmost end sits at x = 0 and step right, sectors 2 and 3 put its leftmost end at
        // x = w and step left. Otherwise it is swept vertically, upward from y = h for sectors 1
        // and 2, downward from y = 0 for 3 and 4. At angle 0 the 200 x 100 diameter is vertical at
        // x = 100, so ox is about -100.
        if (ax <= ay) {
            if (sector == 1 || sector == 4) {
                ox = static_cast<float>(-std::max(p0.x, p1.x));
                dx = 1;
            } else {
                ox = static_cast<float>(w - std::min(p0.x, p1.x));
                dx = -1;
            }
        } else {
            if (sector == 1 || sector == 2) {
                oy = static_cast<float>(h - std::min(p0.y, p1.y));
                dy = -1;
            } else {
                oy = static_cast<float>(-std::max(p0.y, p1.y));
                dy = 1;
            }
        }

        // 10: the first line.
        std::vector<LineEnd> ends;
        ends.reserve(kLineEndChunk);
        ends.push_back({platform::toInt32(static_cast<double>(ox) + p0.x), platform::toInt32(static_cast<double>(oy) + p0.y)});
        ends.push_back({platform::toInt32(static_cast<double>(ox) + p1.x), platform::toInt32(static_cast<double>(oy) + p1.y)});

        // 11: step every end along the sweep until the last two appended
        // both lie beyond the far edge; the sweep may stop after the first
        // end of a line, which is then never drawn.
        auto beyondFarEdge = [&](const LineEnd& end) {
            if (dx > 0)
                return end.x > lWidth;
            if (dx < 0)
                return end.x < 0;
            if (dy > 0)
                return end.y > lHeight;
            return end.y < 0;
        };
        // Each pass copies the end two places back and steps it by (dx, dy), so even indices hold
        // the p0-side ends and odd ones the p1-side ends. With a vertical line starting at x = 0
        // in a 200-wide area, lines run from x = 0 to 201, giving 404 ends.
        for (;;) {
            // Capacity grows in steps of kLineEndChunk; a failed allocation ends the sweep in the
            // bad_alloc handler.
            if (ends.size() == ends.capacity())
                ends.reserve(ends.size() + kLineEndChunk);
            // The two ends pushed above guarantee there are always at least two to index.
            const LineEnd from = ends[ends.size() - 2];
            ends.push_back({stepChecked(from.x, dx), stepChecked(from.y, dy)});
            const std::size_t n = ends.size();
            if (beyondFarEdge(ends[n - 1]) && beyondFarEdge(ends[n - 2]))
                break;
        }
        const auto n = static_cast<qint32>(ends.size());

        // 12: one colour per line; for an odd count the ramp may hold one
        // colour that is never drawn.
        std::vector<qint32> colors;
        // Half the end count rounded half to even, e.g. 404 ends give a 202-colour ramp.
        BlendColors(m_color1, m_color2, static_cast<qint32>(platform::roundHalfEven(n / 2.0)), colors);

        // 13: each line with a pen of its own, the device's pen put back
        // after it.
        qint32 k = 0;
        // Line k/2 runs from ends[k] to ends[k + 1] in colors[k / 2]; on exit k is the number of
        // ends used, twice the line count, e.g. 404 for 202 lines.
        for (; k <= n - 2; k += 2) {
            hDc.moveTo(ends[k].x, ends[k].y);
            const platform::gdi::Pen pen{platform::gdi::PenStyle::Solid, 1, penColor(colors[k / 2])};
            const platform::gdi::Pen kept = hDc.selectPen(pen);
            hDc.lineTo(ends[k + 1].x, ends[k + 1].y);
            hDc.selectPen(kept);
        }
        return k;
    } catch (const RuntimeError& error) {
        platform::messageBox(error.description(), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation,
                             QString::fromLatin1(kFailureTitle));
    } catch (const std::bad_alloc&) {
        platform::messageBox(QStringLiteral("Out of memory"), platform::MessageButtons::Ok,
                             platform::MessageIcon::Exclamation, QString::fromLatin1(kFailureTitle));
    }
    return 0;
}

// ---- BlendColors ------------------------------------------------------------------

qint32 clsGrad::BlendColors(qint32 lColor1, qint32 lColor2, qint32 lSteps, std::vector<qint32>& laRetColors)
{
    // Fewer than two steps is raised to two, so lSteps 0 yields just [lColor1, lColor2].
    const qint32 s = lSteps < 2 ? 2 : lSteps;
    const int r1 = lColor1 & 0xFF;
    const int g1 = (lColor1 >> 8) & 0xFF;
    const int b1 = (lColor1 >> 16) & 0xFF;
    const int r2 = lColor2 & 0xFF;
    const int g2 = (lColor2 >> 8) & 0xFF;
    const int b2 = (lColor2 >> 16) & 0xFF;

    // The divisor is s, not s - 1: the inner entries stop one step short of
    // the second colour.
    const auto step = [s](int from, int to) {
        // E.g. red from 0 to 100 over s = 4 steps by 25, giving entries 0, 25, 50 and then 100.
        return static_cast<float>(SafeDivide(static_cast<float>(to - from), static_cast<float>(s)));
    };
    const float stepR = step(r1, r2);
    const float stepG = step(g1, g2);
    const float stepB = step(b1, b2);

    laRetColors.assign(static_cast<std::size_t>(s), 0);
    laRetColors[0] = lColor1;
    laRetColors[s - 1] = lColor2;
    for (qint32 i = 1; i <= s - 2; ++i) {
        const double fi = static_cast<float>(i);
        const auto red = static_cast<qint32>(platform::roundHalfEven(fi * stepR + r1));
        const auto green = static_cast<qint32>(platform::roundHalfEven(fi * stepG + g1));
        const auto blue = static_cast<qint32>(platform::roundHalfEven(fi * stepB + b1));
        // Repacked as 0x00BBGGRR; each channel lies between the two source bytes, so it stays
        // within 0 to 255.
        laRetColors[i] = red + 256 * green + 65536 * blue;
    }
    return s;
}

// ---- Late binding ---------------------------------------------------------------

void clsGrad::declareMembers()
{
    auto& m = m_members;
    m.method(QStringLiteral("Draw"), idDraw, ValueType::Boolean,
             {ParameterInfo{QStringLiteral("picObj"), ValueType::Object, true}},
             [this](platform::com::Arguments& args) {
                 // A missing object reaches drawObject as null and is reported there.
                 const auto object = args[0].value<platform::com::ObjectRef>();
                 return Variant(drawObject(object.get()));
             });
    m.method(QStringLiteral("BlendColors"), idBlendColors, ValueType::Long,
             {ParameterInfo{QStringLiteral("lColor1"), ValueType::Long},
              ParameterInfo{QStringLiteral("lColor2"), ValueType::Long},
              ParameterInfo{QStringLiteral("lSteps"), ValueType::Long},
              ParameterInfo{QStringLiteral("laRetColors"), ValueType::Variant, true}},
             [](platform::com::Arguments& args) {
                 std::vector<qint32> colors;
                 const qint32 count = BlendColors(platform::toLong(args[0]), platform::toLong(args[1]),
                                                  platform::toLong(args[2]), colors);
                 QVariantList list;
                 list.reserve(static_cast<qsizetype>(colors.size()));
                 for (qint32 c : colors)
                     list.append(Variant(c));
                 // The ramp is returned through the fourth, by-reference argument as a list of
                 // Long values, its length as the result.
                 args[3] = Variant(list);
                 return Variant(count);
             });
    m.method(QStringLiteral("DrawGradient"), idDrawGradient, ValueType::Long,
             {ParameterInfo{QStringLiteral("hDc"), ValueType::Long},
              ParameterInfo{QStringLiteral("lWidth"), ValueType::Long},
              ParameterInfo{QStringLiteral("lHeight"), ValueType::Long}},
             [this](platform::com::Arguments& args) {
                 // A handle that names no device draws nowhere, as the
                 // system's drawing calls do on an invalid handle.
                 platform::gdi::NullLineDevice nowhere;
                 // A handle with no device maps to a null device, so the sweep still runs and
                 // returns its count without drawing.
                 platform::gdi::LineDevice* device = platform::gdi::deviceFromHandle(platform::toLong(args[0]));
                 return Variant(DrawGradient(device ? *device : nowhere, platform::toLong(args[1]),
                                             platform::toLong(args[2])));
             });
    // The property setters go through setColor1, setColor2 and setAngle, so late-bound values are
    // normalised as direct calls are.
    m.property(QStringLiteral("Color1"), idColor1, ValueType::Long, [this] { return Variant(color1()); },
               [this](const Variant& v) { setColor1(platform::toLong(v)); });
    m.property(QStringLiteral("Color2"), idColor2, ValueType::Long, [this] { return Variant(color2()); },
               [this](const Variant& v) { setColor2(platform::toLong(v)); });
    m.property(QStringLiteral("Angle"), idAngle, ValueType::Single, [this] { return Variant(angle()); },
               [this](const Variant& v) { setAngle(platform::toSingle(v)); });
}

Variant clsGrad::invoke(platform::com::MemberId id, platform::com::InvokeKind kind, platform::com::Arguments& args)
{
    return m_members.invoke(id, kind, args);
}

std::optional<platform::com::MemberId> clsGrad::memberId(QStringView name) const
{
    return m_members.memberId(name);
}

// The default interface id is answered with the Dispatch pointer; other ids go to interfaceCast
// and then to the base object.
void* clsGrad::queryInterface(const platform::com::Guid& iid) noexcept
{
    if (iid == kDefaultInterfaceId)
        return static_cast<platform::com::Dispatch*>(this);
    if (auto* p = platform::com::interfaceCast<platform::com::Dispatch>(this, iid))
        return p;
    return Object::queryInterface(iid);
}

} // namespace kpcontrols
