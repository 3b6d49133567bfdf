// Every command of every window can be reached on a 1366 x 768 screen: the
// windows stand as the program places them after a Prosys export with IP
// windows is opened, the table window shows each of its pages in turn, and
// the sections windows, the decay chart, the filter windows and the
// sequence designer are opened as the user opens them. A tool that does not
// fit its bar stands in a further row of the bar, or (tool bars of actions)
// in the bar's extension menu; it is never hidden where nothing leads to
// it. Every other button, box, edit and slider of a window stands whole
// within the window, or within a part of it that scrolls to it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QMainWindow>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <cstdio>
#include <string>

#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/Main.h"
#include "mainwindow/SectionCommands.h"
#include "mainwindow/WindowList.h"
#include "platform/TextFile.h"
#include "sequences/ui/New_PS.h"
#include "support/gui_open.h"
#include "support/screen_child.h"
#include "support/settle.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/MedianFilterLaunch.h"
#include "table/ui/TableForm.h"
#include "table/ui/medianIPform.h"
#include "table/ui/medianXform.h"
#include "views/ui/SectForm.h"
#include "views/ui/SectXform.h"
#include "views/ui/WrapBar.h"

namespace {

constexpr const char *ChildKey = "TOLVANE_TOOLBAR_REACH_CHILD";

// What a user reads on a tool.
QString toolName(QAction *a, QWidget *t)
{
    if (auto *b = qobject_cast<QAbstractButton *>(t))
        return b->text();
    if (t && !t->toolTip().isEmpty())
        return t->toolTip();
    return a->text().isEmpty() && t ? QString::fromLatin1(t->metaObject()->className()) : a->text();
}

bool within(QWidget *t, QWidget *outer)
{
    return outer->rect().contains(QRect(t->mapTo(outer, QPoint(0, 0)), t->size()));
}

// The tools of window w's bars that a user cannot reach, as "window: tool".
QStringList unreachable(QWidget *w)
{
    QStringList out;
    const QString where = w->windowTitle() + QStringLiteral(": ");
    for (TWrapBar *bar : w->findChildren<TWrapBar *>()) {
        if (!bar->isVisibleTo(w))
            continue;
        for (QAction *a : bar->actions()) {
            QWidget *t = bar->widgetForAction(a);
            // Tools the program hides are not offered.
            if (a->isSeparator() || !a->isVisible() || !t || t->isHidden())
                continue;
            if (!within(t, bar) || !within(t, w))
                out << where + toolName(a, t);
        }
    }
    for (QToolBar *bar : w->findChildren<QToolBar *>()) {
        if (!bar->isVisibleTo(w))
            continue;
        // In a main window the extension shows the bar's hidden tools in
        // further rows; elsewhere it opens a menu of the hidden actions,
        // which leaves out the widgets of their own.
        const bool expands = qobject_cast<QMainWindow *>(bar->parentWidget()) != nullptr;
        for (QAction *a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            QWidget *t = bar->widgetForAction(a);
            if (t && t->isVisible() && within(t, bar) && within(t, w))
                continue;
            auto *own = qobject_cast<QWidgetAction *>(a);
            if (!expands && own && own->defaultWidget())
                out << where + toolName(a, t);
        }
    }
    return out;
}

// Whether the user can bring control c into view within window w: each
// window or panel it stands in shows it whole, or scrolls to it (a scroll
// area's content; not along a direction whose scroll bar is always off).
bool reachable(QWidget *c, QWidget *w)
{
    QRect r(QPoint(0, 0), c->size());
    QWidget *at = c;
    for (QWidget *p = c->parentWidget(); p; p = p->parentWidget()) {
        r.translate(at->pos());
        at = p;
        auto *area = p->parentWidget() ? qobject_cast<QAbstractScrollArea *>(p->parentWidget()) : nullptr;
        if (area && p == area->viewport()) {
            // Within the content it scrolls (the viewport's child), or
            // within the viewport along a direction that does not scroll.
            const QRect view(QPoint(0, 0), p->size());
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                (r.left() < view.left() || r.right() > view.right()))
                return false;
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                (r.top() < view.top() || r.bottom() > view.bottom()))
                return false;
            // Scrolled to, it stands where the viewport is: go on with the area.
            r = QRect(QPoint(0, 0), area->size());
            at = area;
            p = area;
            if (p == w)
                return true;
            continue;
        }
        if (!QRect(QPoint(0, 0), p->size()).contains(r))
            return false;
        if (p == w)
            return true;
    }
    return false;
}

// The controls of window w (buttons, boxes, edits, sliders) shown but out
// of the user's reach, as "window: control".
QStringList unreachableControls(QWidget *w)
{
    QStringList out;
    const QString where = w->windowTitle() + QStringLiteral(": ");
    for (QWidget *c : w->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c) ||
                             qobject_cast<QAbstractSpinBox *>(c) || qobject_cast<QLineEdit *>(c) ||
                             qobject_cast<QAbstractSlider *>(c);
        // Scroll bars are the way to the others; a tool button of a tool
        // bar is held by the bar's check.
        if (!control || qobject_cast<QScrollBar *>(c) || c->window() != w || !c->isVisibleTo(w))
            continue;
        if (qobject_cast<QToolBar *>(c->parentWidget()) || qobject_cast<TWrapBar *>(c->parentWidget()))
            continue;
        // The inner parts of a compound control (a spin box's edit, a tab
        // bar's scroll buttons, the buttons of a combo box) come with it.
        if (qobject_cast<QAbstractSpinBox *>(c->parentWidget()) || qobject_cast<QComboBox *>(c->parentWidget()) ||
            qobject_cast<QTabBar *>(c->parentWidget()))
            continue;
        if (!reachable(c, w)) {
            QString name = c->objectName();
            if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->text().isEmpty())
                name = b->text();
            if (name.isEmpty())
                name = QString::fromLatin1(c->metaObject()->className());
            out << where + name;
        }
    }
    return out;
}

class ToolBarReachTest : public GuiOpenTest
{
protected:
    ToolBarReachTest() : GuiOpenTest("tolvane_reach_") {}

    void TearDown() override
    {
        setMedianFilterLauncher([](tMedianRequest &r) { LaunchMedianFilter(r); });
        GuiOpenTest::TearDown();
    }

    // A Prosys export on 32 electrodes 2 m apart, dipole-dipole, eight IP
    // windows.
    std::string prosys()
    {
        std::string t = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM";
        for (int k = 1; k <= 8; ++k)
            t += "\tM" + std::to_string(k);
        t += "\r\n";
        char buf[256];
        for (int n = 1; n <= 6; ++n)
            for (int i = 0; i + n + 2 <= 31; ++i) {
                const double a = 2.0 * i, m = a + 2.0 * (n + 1), x = (2 * a + 2 + 2 * m + 2) / 4;
                const double rho = 100 + 60 * std::exp(-std::pow((x - 30) / 8, 2));
                const double eta = 5 + 10 * std::exp(-std::pow((x - 40) / 6, 2));
                std::snprintf(buf, sizeof buf, "Dipole-Dipole\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t0.3\t%.3f", a, a + 2, m,
                              m + 2, rho, eta);
                t += buf;
                for (int k = 1; k <= 8; ++k) {
                    std::snprintf(buf, sizeof buf, "\t%.3f", eta * 1.8 * std::exp(-0.25 * k));
                    t += buf;
                }
                t += "\r\n";
            }
        textfile::writeAll(path("line_7.txt"), t);
        return path("line_7.txt");
    }

    void check(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        settle();
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        const QStringList lost = unreachable(w) + unreachableControls(w);
        EXPECT_TRUE(lost.isEmpty()) << lost.join(QStringLiteral("; ")).toStdString();
    }

    void run()
    {
        showStartWindows();
        settle();
        open(prosys(), iDataProsys);
        ASSERT_TRUE(sp.shown.empty()) << sp.last();
        ASSERT_GT(Vari.nIPtimes, 0);
        settle();
        check(main_.get());
        check(SectForm);
        // The table window on each of its pages.
        for (int i = 0; i < TableForm->PageControl->count(); ++i) {
            if (!TableForm->PageControl->isTabVisible(i))
                continue;
            TableForm->PageControl->setCurrentIndex(i);
            SCOPED_TRACE(TableForm->PageControl->tabText(i).toStdString());
            check(TableForm);
        }
        TableForm->PageControl->setCurrentIndex(0);
        // The small sections window and the decay chart over it.
        main_->aManySmall->trigger();
        check(SmallSectXform);
        TableForm->DecayBox->click();
        check(IPchartForm);
        // "IP time sections".
        TableForm->aIPtimesShow->trigger();
        check(SmallSectX_IPform);
        // The large sections window.
        main_->aMany->trigger();
        check(SectXform);
        SectXform->close();
        SectXform->setWindowModality(Qt::NonModal);
        // The filters, shown without waiting for them to close.
        setMedianFilterLauncher([](tMedianRequest &r) { LaunchMedianFilter(r, false); });
        main_->ShowData(1);
        main_->aMedian->trigger();
        check(medianXform);
        medianXform->ActionClose->trigger();
        main_->acIPExecute();
        main_->aMedian->trigger();
        check(medianIPform);
        medianIPform->ActionClose->trigger();
        // The sequence designer, in the main window's place.
        main_->aNew_HS->trigger();
        check(New_PS);
        New_PS->close();
    }
};

} // namespace

TEST_F(ToolBarReachTest, EveryCommandOfEveryWindowIsReachableAt1366x768)
{
    if (qEnvironmentVariableIsSet(ChildKey)) {
        run();
        return;
    }
    screenchild::expectPassesOnScreen(QSize(1366, 768), "ToolBarReachTest.EveryCommandOfEveryWindowIsReachableAt1366x768",
                                      ChildKey);
}
