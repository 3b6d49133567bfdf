// The windows placed at start and the decay chart beside the array view or
// over the small sections window, as that window comes and goes: their
// frames lie within the screen's available area and none covers another. The virtual screen of the tests is smaller than the windows'
// least sizes, so the checks run in a child run of this program on virtual
// screens of common sizes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QMoveEvent>
#include <QTemporaryDir>

#include <set>

#include <memory>

#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/TableForm.h"
#include "views/ui/SectForm.h"
#include "views/ui/SectXform.h"
#include "ui/WindowPlace.h"
#include "support/screen_child.h"

namespace {

constexpr const char *ChildKey = "TOLVANE_PLACEMENT_CHILD";

QString rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The checks, on the screen this run has.
void checkPlaces()
{
    // As at start: the main window, the view, the table.
    screenchild::StartWindows w;
    TMain *main = w.main.get();
    TSectForm *view = w.view.get();
    TTableForm *table = w.table.get();

    const QRect area = AvailableArea(main);
    const QRect m = main->frameGeometry(), v = view->frameGeometry(), t = table->frameGeometry();
    for (const QRect &r : {m, v, t})
        EXPECT_TRUE(area.contains(r)) << rect(r).toStdString() << " in " << rect(area).toStdString();
    EXPECT_FALSE(m.intersects(v)) << rect(m).toStdString() << " " << rect(v).toStdString();
    EXPECT_FALSE(m.intersects(t)) << rect(m).toStdString() << " " << rect(t).toStdString();
    EXPECT_FALSE(t.intersects(v)) << rect(t).toStdString() << " " << rect(v).toStdString();
    EXPECT_EQ(m.topLeft(), area.topLeft());
    EXPECT_EQ(t.left(), m.right() + 1);
    EXPECT_EQ(t.right(), area.right());
    EXPECT_EQ(v.top(), m.bottom() + 1);
    EXPECT_EQ(v.bottom(), area.bottom());

    // The decay chart beside the view, which gives it room.
    auto chart = std::make_unique<TIPchartForm>(main);
    // It finds the view by its name.
    chart->show();
    chart->FormShow();
    QApplication::processEvents();
    const QRect c = chart->frameGeometry(), v2 = view->frameGeometry();
    EXPECT_TRUE(area.contains(c)) << rect(c).toStdString() << " in " << rect(area).toStdString();
    EXPECT_FALSE(c.intersects(v2)) << rect(c).toStdString() << " " << rect(v2).toStdString();
    // In the view's place: its top and height, a third of the width at the
    // right; over neither the main window nor the table.
    EXPECT_EQ(c.right(), area.right());
    EXPECT_EQ(c.top(), v.top()) << rect(c).toStdString() << " view " << rect(v).toStdString();
    EXPECT_EQ(c.height(), v.height()) << rect(c).toStdString() << " view " << rect(v).toStdString();
    EXPECT_EQ(c.width(), area.width() / 3) << rect(c).toStdString();
    EXPECT_FALSE(c.intersects(m)) << rect(c).toStdString() << " " << rect(m).toStdString();
    EXPECT_FALSE(c.intersects(t)) << rect(c).toStdString() << " " << rect(t).toStdString();
    EXPECT_EQ(v2.right(), c.left() - 1);
    chart->hide();
    QApplication::processEvents();

    // The small sections window beside the view, the chart over it: moved
    // in by d at the top left where its least size allows, within the
    // sections window and the screen in any case.
    auto sections = std::make_unique<TSmallSectXform>(main);
    sections->show();
    sections->FormShow();
    QApplication::processEvents();
    const QRect s = sections->frameGeometry(), v3 = view->frameGeometry();
    EXPECT_TRUE(area.contains(s)) << rect(s).toStdString() << " in " << rect(area).toStdString();
    EXPECT_FALSE(s.intersects(m) || s.intersects(t) || s.intersects(v3))
        << rect(s).toStdString() << " " << rect(v3).toStdString();
    chart->show();
    chart->FormShow();
    QApplication::processEvents();
    const QRect o = chart->frameGeometry();
    const int d = view->frameGeometry().height() - view->geometry().height() + 25;   // the view's title and frame, + 25
    EXPECT_TRUE(area.contains(o)) << rect(o).toStdString() << " in " << rect(area).toStdString();
    EXPECT_TRUE(s.contains(o)) << rect(o).toStdString() << " over " << rect(s).toStdString();
    EXPECT_EQ(o.right(), s.right());
    EXPECT_EQ(o.bottom(), s.bottom());
    const QSize least = chart->minimumSize().expandedTo(chart->minimumSizeHint());
    if (least.width() <= s.width() - d) {
        EXPECT_EQ(o.left(), s.left() + d) << rect(o).toStdString();
    }
    if (least.height() <= s.height() - d) {
        EXPECT_EQ(o.top(), s.top() + d) << rect(o).toStdString();
    }
    // Every control of the chart can be reached: scrolled to, it lies
    // within the window.
    for (QWidget *c : {static_cast<QWidget *>(chart->CloseBtn), static_cast<QWidget *>(chart->UndoBtn),
                       static_cast<QWidget *>(chart->CheckMarks), static_cast<QWidget *>(chart->UpdateIPbt),
                       static_cast<QWidget *>(chart->ComboBoxTo), static_cast<QWidget *>(chart->CheckExp)}) {
        chart->SidePanel->ensureWidgetVisible(c, 0, 0);
        QApplication::processEvents();
        const QRect at(c->mapTo(chart.get(), QPoint(0, 0)), c->size());
        EXPECT_TRUE(chart->rect().contains(at)) << c->metaObject()->className() << " " << rect(at).toStdString();
        EXPECT_TRUE(chart->SidePanel->viewport()->rect().contains(
            QRect(c->mapTo(chart->SidePanel->viewport(), QPoint(0, 0)), c->size())))
            << c->metaObject()->className();
    }

    // "Section" to hide: the view takes its width back and the chart, which
    // stood over the small window, stands beside the view again, over none
    // of it. "Section" to show: the chart over the small window once more.
    sections->hide();
    QApplication::processEvents();
    const QRect b = chart->frameGeometry(), v4 = view->frameGeometry();
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(area.contains(b)) << rect(b).toStdString() << " in " << rect(area).toStdString();
    EXPECT_FALSE(b.intersects(v4)) << rect(b).toStdString() << " view " << rect(v4).toStdString();
    EXPECT_EQ(b.right(), area.right()) << rect(b).toStdString();
    EXPECT_EQ(b.top(), v.top()) << rect(b).toStdString();
    EXPECT_EQ(v4.right(), b.left() - 1) << rect(v4).toStdString() << " chart " << rect(b).toStdString();
    sections->show();
    sections->FormShow();
    QApplication::processEvents();
    const QRect s2 = sections->frameGeometry(), o2 = chart->frameGeometry();
    EXPECT_TRUE(s2.contains(o2)) << rect(o2).toStdString() << " over " << rect(s2).toStdString();
    EXPECT_FALSE(s2.intersects(view->frameGeometry())) << rect(s2).toStdString();
    // Hidden with the chart closed before, the view has its whole width.
    chart->hide();
    sections->hide();
    QApplication::processEvents();
    EXPECT_EQ(view->frameGeometry().right(), area.right());

    // "IP time sections" shown while the chart stands beside the view: they
    // take the small sections' column from the table's grid down and end
    // just above the chart, which keeps its place; none over another.
    // Hidden again: the chart beside the view, the view not under it.
    auto ipSections = std::make_unique<TSmallSectX_IPform>(main);
    chart->show();
    QApplication::processEvents();
    ipSections->show();
    QApplication::processEvents();
    QApplication::processEvents();
    auto sharedRoom = [&](const char *when, bool overSmall) {
        SCOPED_TRACE(when);
        const QRect ip = ipSections->frameGeometry(), ch = chart->frameGeometry(), vw = view->frameGeometry();
        for (const QRect &r : {ip, ch, vw})
            EXPECT_TRUE(area.contains(r)) << rect(r).toStdString() << " in " << rect(area).toStdString();
        EXPECT_FALSE(ip.intersects(ch)) << rect(ip).toStdString() << " chart " << rect(ch).toStdString();
        EXPECT_FALSE(ip.intersects(vw)) << rect(ip).toStdString() << " view " << rect(vw).toStdString();
        EXPECT_FALSE(ch.intersects(vw)) << rect(ch).toStdString() << " view " << rect(vw).toStdString();
        EXPECT_FALSE(ch.intersects(m) || ch.intersects(t)) << rect(ch).toStdString();
        EXPECT_EQ(ip.bottom(), ch.top() - 1) << rect(ip).toStdString() << " chart " << rect(ch).toStdString();
        EXPECT_LT(ip.top(), t.bottom()) << "over the table's grid, " << rect(ip).toStdString();
        if (overSmall) {
            const QRect sm = sections->frameGeometry();
            EXPECT_TRUE(sm.contains(ch)) << rect(ch).toStdString() << " over " << rect(sm).toStdString();
            EXPECT_EQ(ip.left(), sm.left());
            EXPECT_EQ(vw.right(), sm.left() - 1) << rect(vw).toStdString() << " small " << rect(sm).toStdString();
        } else {
            EXPECT_EQ(ch.left(), vw.right() + 1) << rect(ch).toStdString() << " view " << rect(vw).toStdString();
            EXPECT_EQ(ch.right(), area.right());
            EXPECT_EQ(ch.top(), vw.top());
            EXPECT_EQ(ch.height(), vw.height());
            EXPECT_EQ(ip.left(), ch.left());
            EXPECT_EQ(ip.width(), ch.width());
        }
    };
    sharedRoom("IP time sections shown beside the chart", false);
    // The chart closed: the IP time sections reach the view's bottom again,
    // and the view takes its width back up to them, not under them.
    chart->hide();
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect alone = ipSections->frameGeometry(), v7 = view->frameGeometry();
    EXPECT_EQ(alone.bottom(), v7.bottom()) << rect(alone).toStdString();
    EXPECT_EQ(v7.right(), alone.left() - 1) << rect(v7).toStdString() << " " << rect(alone).toStdString();
    // Shown again while they stand: they make room once more.
    chart->show();
    QApplication::processEvents();
    QApplication::processEvents();
    sharedRoom("the chart shown beside the IP time sections", false);
    ipSections->hide();
    QApplication::processEvents();
    const QRect b2 = chart->frameGeometry(), v5 = view->frameGeometry();
    EXPECT_FALSE(b2.intersects(v5)) << rect(b2).toStdString() << " view " << rect(v5).toStdString();
    EXPECT_EQ(b2.right(), area.right()) << rect(b2).toStdString();
    EXPECT_EQ(v5.right(), b2.left() - 1) << rect(v5).toStdString() << " chart " << rect(b2).toStdString();
    chart->hide();
    QApplication::processEvents();
    EXPECT_EQ(view->frameGeometry().right(), area.right());

    // With the small sections window shown and the chart over it, the IP
    // time sections in the small window's column end above the chart; when
    // they go, the chart stays over the small window, the view beside it.
    chart->show();
    QApplication::processEvents();
    sections->show();
    sections->FormShow();
    QApplication::processEvents();
    QApplication::processEvents();
    ipSections->show();
    QApplication::processEvents();
    QApplication::processEvents();
    sharedRoom("IP time sections over the small sections' column", true);
    ipSections->hide();
    QApplication::processEvents();
    const QRect s3 = sections->frameGeometry(), o3 = chart->frameGeometry(), v6 = view->frameGeometry();
    EXPECT_TRUE(s3.contains(o3)) << rect(o3).toStdString() << " over " << rect(s3).toStdString();
    EXPECT_EQ(v6.right(), s3.left() - 1) << rect(v6).toStdString() << " small " << rect(s3).toStdString();
    // The chart, which first stood beside the view, closed over the small
    // window: the view stays beside that window, not under it.
    chart->hide();
    QApplication::processEvents();
    EXPECT_EQ(view->frameGeometry().right(), s3.left() - 1) << rect(view->frameGeometry()).toStdString();
    sections->hide();
    QApplication::processEvents();
    EXPECT_EQ(view->frameGeometry().right(), area.right());
    ipSections.reset();

    chart.reset();
    sections.reset();
}

// The window system frames the windows late, the main window last: the
// frames it gives differ from those the windows were placed with, and the
// windows stand side by side all the same.
void checkLateFrames()
{
    Vari.reset();
    ScriptedPrompter sp;
    PrompterScope scope(&sp);
    std::set<const QWidget *> framed;
    const QMargins real(3, 26, 3, 3);
    SetFrameMarginsSource([&](const QWidget *w) { return framed.count(w) ? real : QMargins(); });
    auto main = std::make_unique<TMain>();
    auto view = std::make_unique<TSectForm>(main.get());
    auto table = std::make_unique<TTableForm>();
    main->show();
    view->show();
    table->show();
    QApplication::processEvents();
    for (QWidget *w : {static_cast<QWidget *>(table.get()), static_cast<QWidget *>(view.get()),
                       static_cast<QWidget *>(main.get())}) {
        framed.insert(w);
        QMoveEvent e(w->pos(), w->pos());
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    auto frame = [&](QWidget *w) { return w->geometry().marginsAdded(real); };
    const QRect area = AvailableArea(main.get());
    const QRect m = frame(main.get()), v = frame(view.get()), t = frame(table.get());
    for (const QRect &r : {m, v, t})
        EXPECT_TRUE(area.contains(r)) << rect(r).toStdString() << " in " << rect(area).toStdString();
    EXPECT_EQ(m.topLeft(), area.topLeft());
    EXPECT_EQ(t.left(), m.right() + 1) << rect(m).toStdString() << " " << rect(t).toStdString();
    EXPECT_EQ(t.right(), area.right());
    EXPECT_EQ(t.top(), m.top());
    EXPECT_EQ(v.top(), m.bottom() + 1) << rect(m).toStdString() << " " << rect(v).toStdString();
    EXPECT_EQ(v.bottom(), area.bottom());
    SetFrameMarginsSource({});
    table.reset();
    view.reset();
    main.reset();
    Vari.reset();
}

} // namespace

TEST(WindowPlaces, WindowsFramedLateStandSideBySide)
{
    if (qEnvironmentVariableIsSet(ChildKey)) {
        checkLateFrames();
        return;
    }
    screenchild::expectPassesOnScreen(QSize(1366, 768), "WindowPlaces.WindowsFramedLateStandSideBySide", ChildKey);
}

TEST(WindowPlaces, StartWindowsAndTheDecayChartKeepToTheScreenAndApart)
{
    if (qEnvironmentVariableIsSet(ChildKey)) {
        checkPlaces();
        return;
    }
    for (QSize screen : {QSize(1920, 1080), QSize(1600, 900), QSize(1366, 768)}) {
        QString out;
        screenchild::expectPassesOnScreen(screen, "WindowPlaces.StartWindowsAndTheDecayChartKeepToTheScreenAndApart",
                                          ChildKey, &out);
        // The child really had the screen asked for.
        EXPECT_FALSE(out.contains(QStringLiteral("800x800"))) << out.toStdString();
    }
}
