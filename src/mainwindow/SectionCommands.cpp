/*
 * Runs and wires the main window's section commands: the sections windows, the contour-map toggle,
 * the median filter launch and the array animation. ShowSections is the shared filler. It builds
 * one section per spec from SectionPlan into a TSectXform, works out common ranges, then shows the
 * window and repaints each section. The menu commands and the sectionsFillRequested signal all
 * reach it, the commands after clearing the window with FormClose. The animation steps through
 * AnimationOrder's readings and can save each shown view as a BMP frame. Meanwhile an
 * application-wide event filter swallows input and records any request to stop.
 */
#include "mainwindow/SectionCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QBuffer>
#include <QImageWriter>
#include <QListWidget>
#include <QStatusBar>

#include <algorithm>
#include <utility>
#include <vector>

#include "datamodel/Animation.h"
#include "datamodel/Grid.h"
#include "datamodel/Notify.h"
#include "datamodel/SectionFill.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"
#include "platform/TextEncoding.h"
#include "table/ui/MedianFilterLaunch.h"
#include "table/ui/TableForm.h"
#include "table/ui/medianXform.h"
#include "ui/GuiCommon.h"
#include "ui/WindowPlace.h"
#include "views/SectionOptions.h"
#include "views/SectionRanges.h"
#include "views/ui/SectForm.h"
#include "views/ui/SectXform.h"

namespace {

// Puts the same text into the tool tip and the status tip, as tRow::hint does for rows of the menu
// table.
void hint(QAction *a, const char *text)
{
    a->setToolTip(QString::fromLatin1(text));
    a->setStatusTip(QString::fromLatin1(text));
}

// Takes every key and mouse input while the animation runs; a key press or
// a mouse-button press asks it to stop.
class tAnimationInput : public QObject
{
public:
    // Set by any key or mouse-button press and read by KeyPressed. It is never cleared, because
    // each animation run makes a fresh filter object.
    bool pressed = false;

protected:
    // Returning true swallows the event, so no release, move, wheel or shortcut override reaches a
    // window or fires a menu shortcut mid-animation. Presses are swallowed too, but recorded.
    // Every other event, such as paint, passes through, so the views keep redrawing.
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

// Points to the running animation's filter and is null otherwise. Arrayanimation1Click refuses to
// start while it is set, which blocks a second run started from inside processEvents.
tAnimationInput *animationInput = nullptr;

// The array view's plot as it is on the screen (with its marks).
QImage viewFrame()
{
    // Gives an empty image when the array view or its plot is missing or hidden; the animation
    // treats a null image as a frame it cannot save.
    if (!SectForm || !SectForm->PaintBox || !SectForm->isVisible())
        return {};
    QWidget *pb = SectForm->PaintBox;
    // mapTo gives the plot's top-left corner in SectForm's coordinates, so grab cuts exactly the
    // plot's area out of the form.
    const QRect r(pb->mapTo(SectForm, QPoint(0, 0)), pb->size());
    return SectForm->grab(r).toImage();
}

} // namespace

// ------------------------------------------------------------ ShowSections

void TMain::ShowSections(TSectXform *SectXForm, bool KeyModal, bool KeyTopo, bool KeyIptimes)
{
    // Nothing is built for a null window or a Status below 3, the same threshold the section
    // commands check.
    if (!SectXForm || Vari.Status < 3)
        return;
    tSectionFillInput in;
    in.KeyTopo = KeyTopo;
    in.KeyIptimes = KeyIptimes;
    in.From = views().IPWindowRange.first;
    in.To = views().IPWindowRange.second;
    in.ListItem = SelectedItem();
    in.IPWindow = views().IPWindow;
    in.United = Vari.Options.UnitedSection;
    // The IP time sections window rebuilds its sections later from what
    // they were built of.
    auto *ipWindow = qobject_cast<TSmallSectX_IPform *>(SectXForm);
    // The loop stops once the window holds MaxNsect sections; later specs are not built at all.
    for (const tSectionSpec &spec : SectionPlan(in)) {
        if (SectXForm->nWindows >= TSectXform::MaxNsect)
            break;
        tDerivedSection d = BuildSection(spec);
        // The count taken before AddSection shows whether a section was really added. Only those
        // specs go into Sources, which keeps Sources in step with the IP window's sections.
        const int before = SectXForm->nWindows;
        SectXForm->AddSection(gui::qs(spec.Title), d.Prof, d.Raw, d.AB, d.MN, d.PK, static_cast<int>(d.nVES),
                              static_cast<int>(d.nAB), spec.Kind, spec.nfile, spec.Topo, spec.KeyArray);
        if (ipWindow && SectXForm->nWindows > before)
            ipWindow->Sources.push_back(spec);
    }

    // Pseudos is indexed from 1 to nWindows; empty slots are skipped.
    std::vector<tPseudoSection *> sections;
    for (int i = 1; i <= SectXForm->nWindows; ++i)
        if (TPseudoForm *s = SectXForm->Pseudos[i])
            sections.push_back(s);
    // Only a modal fill sets the log scale, and it sets it from ScaleIndex == 1.
    if (KeyModal)
        for (tPseudoSection *s : sections)
            s->KeyLog = Vari.Options.ScaleIndex == 1;

    tRangeChoice c;
    c.KeyModal = KeyModal;
    c.FixedRange = SectControls.FileBox;
    c.Min = SectGlobals.Min;
    c.max = SectGlobals.max;
    c.CommonX = SectGlobals.KeyCommonX;
    // IP ranges are computed only for ordinary sections of data that has IP, not for IP time
    // sections.
    c.IPRanges = !KeyIptimes && Vari.KeyIP;
    const tRangeResult r = CommonSectionRanges(sections, c);
    // Only a modal fill writes the ranges back to SectGlobals, so a small-window fill leaves the
    // shared ranges as they were.
    if (KeyModal) {
        SectGlobals.Min = r.Min;
        SectGlobals.max = r.max;
        if (r.haveIP)
            SectGlobals.maxIP = r.maxIP;
    }

    if (KeyModal) {
        // The large window's font (FormShow applies the options' font).
        if (SectXForm->isVisible() && SectXForm->windowModality() != Qt::ApplicationModal)
            SectXForm->hide();
        SectXForm->setWindowModality(Qt::ApplicationModal);
    }
    // show() on a window that is already visible changes nothing, so FormShow is run directly for
    // it.
    if (SectXForm->isVisible())
        SectXForm->FormShow();
    SectXForm->show();
    SectXForm->raise();
    // Each section is repainted after the window is shown, so it draws with the ranges just set.
    for (int i = 1; i <= SectXForm->nWindows; ++i)
        if (TPseudoForm *s = SectXForm->Pseudos[i])
            s->Repaint();
}

// ---------------------------------------------------------------- commands

void TMain::ManySectClick(QObject *Sender)
{
    // The large sections window is always filled as a modal window. Topography is used only when
    // the sender is aTopo; aMany gives sections without it.
    if (!SectXform || Vari.Status < 3)
        return;
    // The window is filled afresh.
    tCloseAction a = tCloseAction::None;
    SectXform->FormClose(this, a);
    ShowSections(SectXform, true, Sender == aTopo, false);
}

// Toggles the small sections window. A visible window is hidden and cleared; a hidden one is
// cleared and filled afresh.
void TMain::aManySmallExecute()
{
    TSmallSectXform *w = SmallSectXform;
    if (!w)
        return;
    if (w->isVisible()) {
        w->hide();
        tCloseAction a = tCloseAction::None;
        w->FormClose(this, a);
        // Unchecked by hand, because hiding the window does not pass through ShowSections.
        aManySmall->setChecked(false);
        // The window's hiding gives the array view its place back.
        return;
    }
    tCloseAction a = tCloseAction::None;
    w->FormClose(this, a);
    Vari.KeyInitSmallSect = false;
    ShowSections(w, false, false, false);
    // The check mark follows what ShowSections did. It stays off when ShowSections returned early,
    // for example at a Status below 3.
    aManySmall->setChecked(w->isVisible());
}

// Refills only a visible small window that has something to show: a Status above 2 and either more
// than one file or IP data. This is the same condition that enables aManySmall.
void TMain::RefillSmallSections()
{
    TSmallSectXform *w = SmallSectXform;
    if (!w || !w->isVisible() || Vari.Status <= 2 || !(Vari.nFiles > 1 || Vari.KeyIP))
        return;
    tCloseAction a = tCloseAction::None;
    w->FormClose(this, a);
    ShowSections(w, false, false, false);
}

void TMain::SectionsAfterLoad()
{
    const tVariState &v = Vari;
    if (TSmallSectXform *w = SmallSectXform) {
        // With 2 to 5 files or IP data, the mark on and a Status above 2, the window is refilled.
        // For example, 6 files without IP make wanted false, so a visible window is switched off
        // through aManySmallExecute, which also clears its mark.
        const bool wanted = ((v.nFiles >= 2 && v.nFiles <= 5) || v.KeyIP) && aManySmall->isChecked() && v.Status > 2;
        tCloseAction a = tCloseAction::None;
        if (wanted) {
            w->FormClose(this, a);
            ShowSections(w, false, false, false);
        } else if (w->isVisible()) {
            aManySmallExecute();
        } else {
            w->FormClose(this, a);
        }
    }
    // The IP time sections window is always hidden and emptied after a load.
    if (TSmallSectX_IPform *ip = SmallSectX_IPform) {
        ip->hide();
        tCloseAction a = tCloseAction::None;
        ip->FormClose(this, a);
    }
}

void TMain::IsoBtClick()
{
    // Connected to toggled, so a setChecked made in code also switches the map and resets the
    // array view.
    views().MapOn = aIso->isChecked();
    emit views().arrayViewReset();
}

void TMain::MedianAExecute()
{
    if (Vari.Status < 3 || !medianFilterLauncher())
        return;
    // A negative k from MedianSubset means there is no reading to filter, and the command does
    // nothing.
    const long k = MedianSubset(SelectedItem(), Vari.nFiles, ListBox->count());
    if (k < 0)
        return;
    tVariState &v = Vari;
    EnsureTmpProfs();
    // A data number is given only if there is none yet.
    if (!v.DataNumb)
        v.DataNumb = newDataNumb();
    tMedianRequest req;
    req.k = k;
    req.Title = GetName(static_cast<int>(k + 1));
    // The filter works on IP only when IP mode is on and the data has IP.
    req.IP = v.IPMode && v.KeyIP;
    // Fills the temporary profiles from reading k; the launch choices and the 1-D part below read
    // them.
    CreateOrvi_prof(*v.ProfTMP, *v.ProfTmp_2, v.KeyArray, static_cast<int>(k), v.ABtmp, v.MNtmp, v.PkTMP, v.nABTMP,
                    v.nVESTMP, true, req.IP, 0, 0);
    if (!req.IP) {
        // An array code without a mode of its own keeps the mode the filter
        // window holds.
        const tArrayType current = medianXform ? medianXform->Array_Type : schlumb;
        req.Choices = MedianLaunchChoices(v.KeyArray, v.MNtmp, v.nABTMP, v.ABtmp, current);
        req.OneD = OneDPartSection(*v.ProfTmp_2, v.ABtmp, v.MNtmp, v.PkTMP, v.nABTMP, v.nVESTMP);
    }
    // The launcher runs to completion before the view is reset and the small sections are
    // refilled.
    medianFilterLauncher()(req);
    // The filter may have changed the readings.
    emit views().arrayViewReset();
    RefillSmallSections();
}

// ---------------------------------------------------------------- animation

bool TMain::KeyPressed(int pauseMs)
{
    // Handles events until pauseMs has passed, each wait shortened by the time already spent, for
    // example to at most 18 ms after 12 of 30 have gone. max(1, …) keeps each wait at least 1 ms.
    // Because the loop is do-while, a pause of 0 still handles events once.
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, std::max(1, pauseMs - static_cast<int>(t.elapsed())));
        if (animationInput && animationInput->pressed)
            return true;
    } while (t.elapsed() < pauseMs);
    // A press recorded earlier in the run still counts. Without a running animation the answer is
    // false.
    return animationInput && animationInput->pressed;
}

void TMain::Arrayanimation1Click()
{
    tVariState &v = Vari;
    // Refuses to run while another animation is running, when nothing is loaded (Status below 2)
    // or when there are no data.
    if (v.Status < 2 || v.Ndata < 1 || animationInput)
        return;
    const std::vector<long> order = AnimationOrder();
    const bool save = SaveAnimation1->isChecked();
    QDir folder;
    if (save) {
        // The frames go where the user says, the data's folder offered first;
        // frames of an earlier animation there are replaced only when the
        // user agrees.
        const QString start = OpenInitialDir.isEmpty() ? QDir::currentPath() : OpenInitialDir;
        // A cancelled folder choice ends the command before anything is shown or changed.
        const auto chosen = prompter().chooseFolder(AnimationFolderTitle, gui::pathBytes(start));
        if (!chosen)
            return;
        folder = QDir(gui::pathText(*chosen));
        // Counts the frame files 1 to N already in the folder, so the question can say how many of
        // them would be replaced.
        long present = 0;
        for (std::size_t i = 1; i <= order.size(); ++i)
            if (QFileInfo::exists(folder.filePath(QString::fromStdString(AnimationFrameName(static_cast<long>(i))))))
                ++present;
        if (present > 0 &&
            prompter().question(AnimationReplaceText(fileNameText(*chosen), present, static_cast<long>(order.size())),
                                Prompter::Yes | Prompter::No) != Prompter::Yes)
            return;
    }
    const QString caption = windowTitle();
    const QString status = statusBar()->currentMessage();
    emit views().tableFirstPageRequested();
    statusBar()->showMessage(QStringLiteral("Press any key to stop animation"));
    // Every reading is shown: no subset chosen.
    if (v.nFiles > 1 && SelectedItem() >= 0)
        ListBoxExit();
    const bool tableShown = TableForm && TableForm->isVisible();
    if (TableForm)
        TableForm->hide();

    // The filter lives on the stack. Restore is declared after it, so it is destroyed first: the
    // filter is removed and the pointer cleared on every way out, including a break.
    tAnimationInput input;
    animationInput = &input;
    qApp->installEventFilter(&input);
    struct Restore
    {
        TMain *m;
        tAnimationInput *in;
        ~Restore()
        {
            qApp->removeEventFilter(in);
            animationInput = nullptr;
        }
    } restore{this, &input};

    // i counts from 1, giving the number shown in the title and the frame file name, matching the
    // count taken above.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        setWindowTitle(QString::number(i));
        const long n = order[i - 1];
        views().SelectedReading = n;
        emit views().readingPicked(n);
        emit views().readingPickRequested(n);
        // repaint draws at once, so the grab that follows sees the new reading.
        if (SectForm)
            SectForm->repaint();
        if (save) {
            const QImage frame = viewFrame();
            // An unsavable frame shows STOP and pauses for half a second, then the run goes on to
            // the next reading.
            if (frame.isNull()) {
                setWindowTitle(QStringLiteral("STOP"));
                KeyPressed(500);
            } else {
                const QImage bmp = frame.convertToFormat(QImage::Format_Indexed8);
                const std::string name =
                    gui::pathBytes(folder.filePath(QString::fromStdString(AnimationFrameName(static_cast<long>(i)))));
                // The bitmap is encoded in memory first, so replaceFile gets the whole file at
                // once.
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter w(&buffer, "bmp");
                // Failures are told as every writer tells them: the file
                // quoted once, what failed, whether a file of its name was kept.
                if (!w.write(bmp)) {
                    // The platform's reason; nothing was written.
                    std::string why = w.errorString().toLatin1().toStdString();
                    // Trailing periods are stripped so the reason ends cleanly inside the
                    // message's parentheses.
                    while (!why.empty() && why.back() == '.')
                        why.pop_back();
                    prompter().message(safewrite::WriteError(name, "the picture could not be made a bitmap (" + why + ")",
                                                             QFileInfo::exists(gui::pathText(name)))
                                           .what());
                    // The first failed frame ends the animation; Restore still runs.
                    break;
                }
                try {
                    // A frame replaces a file of its name only once it is written whole.
                    safewrite::replaceFile(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
                } catch (const safewrite::WriteError &e) {
                    prompter().message(e.what());
                    break;
                }
            }
        }
        // Showing only pauses 30 ms per frame; saving pauses 0 ms but still handles events once,
        // so a key press can stop either kind of run.
        if (KeyPressed(save ? 0 : 30))
            break;
    }
    // The table is shown again only if it was visible before.
    if (TableForm && tableShown)
        TableForm->show();
    setWindowTitle(caption);
    statusBar()->showMessage(status);
}

// ------------------------------------------------------------ connections

void connectSectionCommands(TMain &m)
{
    TMain *pm = &m;
    // Every command runs through runGuarded.
    auto on = [pm](QAction *a, auto f) {
        QObject::connect(a, &QAction::triggered, pm, [pm, f] { gui::runGuarded(pm, f); });
    };
    // Marks these pending menu rows as connected. aManySmall is then enabled only under the
    // condition RefillSmallSections checks.
    for (QAction *a : {m.aMany, m.aTopo, m.aManySmall, m.aIso, m.ArrayAnimation1})
        TMain::markAvailable(a);
    hint(m.aMany, "Show sections' window");
    hint(m.aTopo, "Show sections' window with topography");
    hint(m.aIso, "Contour maps On/Off");
    hint(m.SaveAnimation1, "Save each postion as new BMP file");
    // Made checkable because its mark tracks whether the small window is showing.
    m.aManySmall->setCheckable(true);
    TMain::enableIf(m.aManySmall, Vari.Status > 2 && (Vari.nFiles > 1 || Vari.KeyIP));
    on(m.aMany, [pm] { pm->ManySectClick(pm->aMany); });
    on(m.aTopo, [pm] { pm->ManySectClick(pm->aTopo); });
    on(m.aManySmall, [pm] { pm->aManySmallExecute(); });
    QObject::connect(m.aIso, &QAction::toggled, pm, [pm] { gui::runGuarded(pm, [pm] { pm->IsoBtClick(); }); });
    on(m.aMedian, [pm] { pm->MedianAExecute(); });
    on(m.ArrayAnimation1, [pm] { pm->Arrayanimation1Click(); });
    // The sections windows ask to be filled.
    QObject::connect(&views(), &DataSetViews::sectionsFillRequested, pm,
                     [pm](QObject *window, bool modal, bool topo, bool ipTimes) {
                         // qobject_cast gives null for a window that is not a TSectXform, and
                         // ShowSections then does nothing.
                         gui::runGuarded(pm, [=] {
                             pm->ShowSections(qobject_cast<TSectXform *>(window), modal, topo, ipTimes);
                         });
                     });
    if (medianFilterLauncher())
        setMedianFilterLauncher(medianFilterLauncher());
}
