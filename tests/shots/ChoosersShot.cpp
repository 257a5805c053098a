// Hosts the date-range chooser three times on one form, one in each view
// (by date, by month, by year), with the year list of the third dropped
// down, and saves a picture of it. Today is 29 February 2024.
//
//     choosers_shot <picture.png>

#include "controls/grid/kpDatePicker.h"
#include "controls/grid/kpYearView.h"
#include "platform/controls/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "tests/support/FakeServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

namespace forms = platform::forms;

constexpr double kTwips = 15;

kpcontrols::kpDatePicker* site(forms::Form& form, const QString& name, QPoint at)
{
    auto* control = new kpcontrols::kpDatePicker;
    forms::Extender* ext = form.siteControl(
        platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(control)), name);
    ext->move(at.x() * kTwips, at.y() * kTwips, 180 * kTwips, 167 * kTwips);
    return control;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: choosers_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    testsupport::FakeServices fake;
    fake.setNow(platform::combine(platform::dateSerial(2024, 2, 29), platform::timeFraction(15, 30, 0)));

    forms::Form form;
    form.setBackColor(platform::OleColor(0xFFFFFF));
    form.resize(620, 330);
    std::vector<std::unique_ptr<forms::Label>> labels;
    const char* const titles[] = {"ViewIndex 0", "ViewIndex 1", "ViewIndex 2, list dropped"};
    std::vector<kpcontrols::kpDatePicker*> choosers;
    for (int view = 0; view < 3; ++view) {
        const QPoint at(10 + view * 200, 30);
        labels.push_back(std::make_unique<forms::Label>(QStringLiteral("lblView")));
        labels.back()->setAutoSize(true);
        labels.back()->setBackStyle(forms::Label::Transparent);
        labels.back()->setCaption(QString::fromLatin1(titles[view]));
        labels.back()->move(at.x(), 8);
        form.addPart(labels.back().get());
        choosers.push_back(site(form, QStringLiteral("kpDP%1").arg(view), at));
    }
    form.show();
    for (int view = 0; view < 3; ++view)
        choosers[std::size_t(view)]->setViewIndex(qint16(view));

    platform::ComboBox& years = choosers[2]->yearView().yearList();
    years.showPopup();
    app.processEvents();

    // The drop-down is a window of its own: painted onto the form's picture
    // where it stands on the screen.
    QImage shot = form.grab().toImage();
    if (QWidget* popup = years.view()->window(); popup && popup->isVisible()) {
        QPainter painter(&shot);
        painter.drawImage(form.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
    }
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
