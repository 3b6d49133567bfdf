/*
 * Shows the data set's readings as a plot with a colour legend on its right, a status strip above
 * it and a popup menu, and lets the user pick readings and electrodes. Picks come from clicks on
 * the plot or legend, from the table window and from the main window through DataSetViews signals.
 * Every pick goes through PaintBoxMouseDown, which sets nD, moves the marker and electrode marks,
 * and fills the status panels. Refresh signals go to FormResize (clears the pick and rebuilds),
 * Rebuild (rebuilds and keeps the pick) or Repaint. Painting happens on demand: the plot's paint
 * event calls PaintBoxPaint, which copies the shared map settings and calls Paint into Picture,
 * rebuilding when keyInit is set. Commands run inside guarded, so a std::exception becomes a
 * message box instead of escaping the event loop.
 */
#include "views/ui/SectForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Subsets.h"
#include "ui/MainLink.h"
#include "ui/WindowPlace.h"
#include "views/Placement.h"

// Set by the constructor; the destructor clears it only while it still points to that instance.
TSectForm *SectForm = nullptr;

namespace {

// Fixed pixel height of the status strip; the plot starts below it, which is why marks add the
// paint box's top.
constexpr int PanelHeight = 22;
// Side of the square marks in pixels; marks are centred by subtracting MarkSize / 2, that is 5.
constexpr int MarkSize = 11;

// The length is passed explicitly, so the whole buffer is converted, including any embedded zero
// bytes.
QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
// The pick's status texts: one extra figure.
QString num(float v) { return qs(RealToStrFig(v, 1)); }

// A sunken, framed label that a pick fills later; the hint is the tooltip and width its minimum
// width.
QLabel *statusPanel(QWidget *parent, const char *hint, int width)
{
    auto *l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setToolTip(QString::fromLatin1(hint));
    l->setMinimumWidth(width);
    return l;
}

// Under the main window's frame, across the work area, down to its bottom
// (the lower half of the work area without a main window).
void placeBelowMain(QWidget *w)
{
    // The work area of the main window's screen, or of w's own screen when there is no main
    // window.
    const QRect area = AvailableArea(mainWidget() ? mainWidget() : w);
    // Without a main window, the upper half of the work area is treated as taken, so w goes to the
    // lower half.
    QRect above(area.left(), area.top(), area.width(), area.height() / 2);
    if (mainWidget())
        above = FrameRect(mainWidget());
    const QMargins m = FrameMargins(w, mainWidget());
    PlaceFrame(w, placement::ArrayViewFrame(area, above, MinFrameSize(w, m)), m);
    // The callback repeats the whole placement with fresh frame margins; PlaceAgainWhenFramed
    // decides when it runs.
    PlaceAgainWhenFramed(w, m, [w] { placeBelowMain(w); });
}

} // namespace

// ------------------------------------------------------------ TShape

TShape::TShape(QWidget *parent) : QWidget(parent)
{
    // Marks are laid over the plot as children of the form; clicks must pass through them to the
    // plot beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(MarkSize, MarkSize);
    hide();
}

// Fills with Brush when Filled is set, then draws a 2-pixel Pen outline when Outline is set; an
// electrode mark is filled only, the pick marker is an outline only.
void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (Filled)
        p.fillRect(rect(), Brush);
    if (Outline) {
        p.setPen(QPen(Pen, 2));
        p.setBrush(Qt::NoBrush);
        // Inset by one pixel so the 2-pixel pen, centred on the edge, stays inside the 11-pixel
        // square.
        p.drawRect(QRect(1, 1, width() - 2, height() - 2));
    }
}

// ------------------------------------------------- plot and legend boxes

class TSectPaintBox : public QWidget
{
public:
    explicit TSectPaintBox(TSectForm *f) : QWidget(f), form_(f)
    {
        setCursor(Qt::CrossCursor);
        // The whole image is drawn on every paint, so Qt does not need to clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Rebuilds Picture first when keyInit is set, then blits it unscaled at the top left.
        form_->PaintBoxPaint();
        QPainter p(this);
        p.drawImage(0, 0, form_->Picture);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint pos = e->position().toPoint();
        // Coordinates are local to the paint box; PaintBoxMouseDown converts them with XtoPK and
        // YtoR.
        form_->guarded([&] { form_->PaintBoxMouseDown(tPickSender::PaintBox, e->button(), pos.x(), pos.y()); });
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            form_->guarded([&] { form_->DeleteMClick(); });
    }

private:
    TSectForm *form_;
};

class TSectLegendBox : public QWidget
{
public:
    explicit TSectLegendBox(TSectForm *f) : QWidget(f), form_(f) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The colour image is shown only with the map on, Status above 2 and an image already
        // made; otherwise the legend stays white.
        if (form_->KeyIso && Vari.Status > 2 && !form_->BackGroundColor.isNull())
            p.drawImage(0, 0, form_->BackGroundColor);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint pos = e->position().toPoint();
        // Legend clicks go to the same pick routine with legend-local coordinates, sent as if from
        // the plot.
        form_->guarded([&] { form_->PaintBoxMouseDown(tPickSender::PaintBox, e->button(), pos.x(), pos.y()); });
    }

private:
    TSectForm *form_;
};

// ------------------------------------------------------------ creation

TSectForm::TSectForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    // Registered before any child exists, so code reached during construction finds this instance.
    SectForm = this;
    setObjectName(QStringLiteral("SectForm"));
    setWindowTitle(QString::fromLatin1(CaptionArray));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(Font);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel = new QWidget(this);
    Panel->setFixedHeight(PanelHeight);
    Panel->setAutoFillBackground(true);
    QPalette pp = Panel->palette();
    // The status strip keeps the application's window colour, while the form's own background is
    // white.
    pp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    Panel->setPalette(pp);
    auto *pl = new QHBoxLayout(Panel);
    pl->setContentsMargins(1, 1, 1, 1);
    pl->setSpacing(2);
    RX_P = statusPanel(Panel, "Coordinate of pseudosection", 170);
    nD_p = statusPanel(Panel, "Number of quadripole", 70);
    El_P = statusPanel(Panel, "Numbers of electrodes", 170);
    Roa_P = statusPanel(Panel, "App. resistivity", 140);
    DeleteSb = new QToolButton(Panel);
    DeleteSb->setText(QStringLiteral("&Delete"));
    DeleteSb->setToolTip(QStringLiteral("Delete quadripole [Delete, Double-click]"));
    DeleteSb->setEnabled(false);
    DoubleSB = new QToolButton(Panel);
    DoubleSB->setText(QStringLiteral("Double"));
    DoubleSB->setToolTip(QStringLiteral("Remove double points in SEQ file [^D]"));
    DoubleSB->setEnabled(false);
    // Left to right: coordinates, reading number, electrodes, resistivity, then the two buttons;
    // the stretch keeps them packed on the left.
    for (QWidget *w : {static_cast<QWidget *>(RX_P), static_cast<QWidget *>(nD_p), static_cast<QWidget *>(El_P),
                       static_cast<QWidget *>(Roa_P), static_cast<QWidget *>(DeleteSb),
                       static_cast<QWidget *>(DoubleSB)})
        pl->addWidget(w);
    pl->addStretch(1);
    lay->addWidget(Panel);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    PaintBox = new TSectPaintBox(this);
    PaintBox->setFont(Font);
    PaintBoxColor = new TSectLegendBox(this);
    PaintBoxColor->setFont(Font);
    // The legend is as wide as thirteen zeros in the shared font.
    PaintBoxColor->setFixedWidth(QFontMetrics(Font).horizontalAdvance(QStringLiteral("0000000000000")));
    body->addWidget(PaintBox, 1);
    body->addWidget(PaintBoxColor);
    lay->addLayout(body, 1);

    // Marker and electrode marks, laid over the plot.
    Shape = new TShape(this);
    Shape->Filled = false;
    Shape->Pen = toQColor(clFuchsia);
    // Index 0 is unused, so marks and labels are indexed 1..4 as A, B, M, N.
    const char *const names[5] = {"", "A ", "B", "M", "N"};
    QFont lf(QStringLiteral("Arial"));
    lf.setPixelSize(15);
    lf.setBold(true);
    for (int e = 1; e <= 4; ++e) {
        auto *s = new TShape(this);
        s->Outline = false;
        // Current electrodes A and B are aqua; potential electrodes M and N are sky blue.
        s->Brush = toQColor(e <= 2 ? clAqua : clSkyBlue);
        Electrodes[e] = s;
        auto *l = new QLabel(QString::fromLatin1(names[e]), this);
        l->setFont(lf);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setAutoFillBackground(false);
        l->adjustSize();
        l->hide();
        ElectrodesLabel[e] = l;
    }

    // Popup menu and the shortcuts of its items.
    PopupMenu1 = new QMenu(this);
    RemoveDoubleM = PopupMenu1->addAction(QStringLiteral("Remove double points"));
    RemoveDoubleM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    RemoveDoubleM->setEnabled(false);
    DeleteM = PopupMenu1->addAction(QStringLiteral("Delete quadripole"));
    DeleteM->setShortcut(QKeySequence(Qt::Key_Delete));
    CopyImage1 = PopupMenu1->addAction(QStringLiteral("Copy Image"));
    CopyImage1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Shownames1 = PopupMenu1->addAction(QStringLiteral("Show names"));
    Shownames1->setCheckable(true);
    Shownames1->setChecked(true);
    Show1 = PopupMenu1->addMenu(QStringLiteral("Show"));
    ShowGroup = new QActionGroup(this);
    Observed1 = Show1->addAction(QStringLiteral("Observed"));
    Voltage1 = Show1->addAction(QStringLiteral("Voltage"));
    Current1 = Show1->addAction(QStringLiteral("Current"));
    Accuracy1 = Show1->addAction(QStringLiteral("Accuracy"));
    // The values drawn follow the section mode: the item chooses it in the
    // main window's group (which resets this view).
    const int modes[4] = {-1, smVoltage, smCurrent, smAccuracy};
    int item = 0;
    for (QAction *a : {Observed1, Voltage1, Current1, Accuracy1}) {
        a->setCheckable(true);
        ShowGroup->addAction(a);
        const int mode = modes[item++];
        connect(a, &QAction::triggered, this, [this, mode] {
            guarded([this, mode] {
                // If the mode changes and a listener exists, the request goes to that listener;
                // otherwise the mode is set here. FormResize then resets the view either way.
                const int m = mode >= 0 ? mode : (Vari.IPMode ? smIP : smResist);
                if (m != Vari.smMode && views().followed(&DataSetViews::sectionModeRequested))
                    emit views().sectionModeRequested(m);
                else
                    Vari.smMode = static_cast<std::uint8_t>(m);
                FormResize();
            });
        });
    }
    Observed1->setChecked(true);
    // Adding the actions to the window lets their shortcuts fire while the menu is closed, within
    // this window only.
    for (QAction *a : {RemoveDoubleM, DeleteM, CopyImage1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(RemoveDoubleM, &QAction::triggered, this, [this] { guarded([this] { DoubleClick(); }); });
    connect(DeleteM, &QAction::triggered, this, [this] { guarded([this] { DeleteMClick(); }); });
    connect(CopyImage1, &QAction::triggered, this, [this] { guarded([this] { CopyImage1Click(); }); });
    connect(Shownames1, &QAction::triggered, this, [this] { guarded([this] { FormResize(); }); });
    // Runs each time the submenu opens, so its checks and enabled states follow the current mode
    // and status.
    connect(Show1, &QMenu::aboutToShow, this, [this] { guarded([this] { Show1Click(); }); });
    connect(DeleteSb, &QToolButton::clicked, this, [this] { guarded([this] { DeleteMClick(); }); });
    connect(DoubleSB, &QToolButton::clicked, this, [this] { guarded([this] { DoubleClick(); }); });

    ListIndex = [] { return static_cast<int>(views().ListItem); };
    // Modes above 8 fall back to the first name, so the index stays inside the name table.
    ModeCaption = [] { return QString::fromLatin1(SectionModeNames[Vari.smMode <= 8 ? Vari.smMode : 0]); };

    // The shared palette: the 11 default colours become 21 pale ones.
    SetDefaultPalette(false);
    // Applied after the default palette: divided first, then made lighter.
    DivideColors(Pal);
    LighterColors(Pal);

    // Placed at once, again on each show, and again when the main window's placement changes.
    placeBelowMain(this);
    PlaceWhenShown(this, [this] { placeBelowMain(this); });
    FollowMainPlacement(this, 2, [this] { placeBelowMain(this); });

    ConnectNotifier();
}

TSectForm::~TSectForm()
{
    // The shared flags are cleared so other windows no longer see an array view that is shown or a
    // reading that is picked.
    views().ArrayViewShown = false;
    views().ArrayViewReading = 0;
    if (SectForm == this)
        SectForm = nullptr;
}

void TSectForm::ConnectNotifier()
{
    DataSetViews *v = &views();
    // Connects a parameterless signal to a function of the form, always run inside guarded.
    auto on = [this, v](auto signal, auto f) { connect(v, signal, this, [this, f] { guarded([this, f] { f(this); }); }); };
    on(&DataSetViews::arrayViewReset, [](TSectForm *s) { s->FormResize(); });
    // Unlike arrayViewReset, a resize only sets keyInit and repaints, so the pick and panels
    // remain.
    on(&DataSetViews::arrayViewResize, [](TSectForm *s) { s->Rebuild(); });
    on(&DataSetViews::arrayViewRepaint, [](TSectForm *s) { s->Repaint(); });
    on(&DataSetViews::badCountChanged, [](TSectForm *s) { s->Repaint(); });
    on(&DataSetViews::arrayViewClearSelection, [](TSectForm *s) { s->ClearSelection(); });
    // Another subset, or a new data set: nothing picked, panels empty.
    on(&DataSetViews::activeSubsetChanged, [](TSectForm *s) { s->FormResize(); });
    on(&DataSetViews::dataSetReplaced, [](TSectForm *s) { s->FormResize(); });
    connect(v, &DataSetViews::coloursCommand, this, [this](int tag) { guarded([&] { ChangeColors(tag); }); });
    // Room for a window beside it (the IP decay chart).
    connect(v, &DataSetViews::arrayViewFrameRequested, this,
            [this](const QRect &frame) { PlaceFrame(this, frame, FrameMargins(this)); });
    // Picks and the delete toggle asked for by the table window.
    connect(v, &DataSetViews::readingPickRequested, this, [this](long n) {
        // Ignored while hidden or for numbers outside 1..Ndata. The reading's own xi and ri become
        // pixel coordinates, so the pick lands on that reading as a table pick.
        if (!isVisible() || n < 1 || n > Vari.Ndata)
            return;
        const tData1 &d = Vari.Data[n];
        guarded([&] { PaintBoxMouseDown(tPickSender::Table, Qt::LeftButton, GetXcoord(d.xi), Getycoord(d.ri)); });
    });
    connect(v, &DataSetViews::electrodePickRequested, this, [this](float x) {
        // Y of 0 is the top row of the plot; the electrode lookup uses only the converted x.
        guarded([&] { PaintBoxMouseDown(tPickSender::MainWindow, Qt::LeftButton, GetXcoord(x), 0); });
    });
    connect(v, &DataSetViews::arrayViewDeleteRequested, this, [this] { guarded([this] { DeleteMClick(); }); });
    // The picked reading's values or mark changed (delete toggle, table
    // edit): its status panels follow.
    connect(v, &DataSetViews::readingChanged, this, [this](long n) {
        // Only a change to the reading now picked refreshes the panels.
        if (n == nD && n >= 1)
            guarded([this] { ShowPickTexts(); });
    });
    if (MainLink *m = mainLink()) {
        // The main window's colour and contour actions are marked available; its aPano action is
        // bound to show and hide this window.
        for (QAction *a : {m->Colors11, m->Increase1, m->Decrease1, m->Pale1, m->aIso})
            if (a)
                MainLink::markAvailable(a);
        m->bindWindowToggle(m->aPano, this);
    }
}

// Only std::exception is caught; its text is shown with this window's title. Any other exception
// propagates.
void TSectForm::guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromLatin1(e.what()));
    }
}

// Returns a reference, so assigning through it sets the shared selection that the table window
// uses.
long &TSectForm::selectedData() { return views().SelectedReading; }

// Snapshot of the view settings handed to Paint; ListIndex is -1 when no callback is set.
tArrayViewEnv TSectForm::env() const
{
    tArrayViewEnv e;
    e.ListIndex = ListIndex ? ListIndex() : -1;
    e.DataPointsOn = Vari.Options.DataPointsOn;
    e.DeleteLastLines = views().DeleteLastLines;
    e.ModeCaption = ModeCaption ? ModeCaption() : QString();
    e.IPWindow = views().IPWindow;
    e.ShowNames = Shownames1->isChecked();
    return e;
}

// ------------------------------------------------------------- refreshes

void TSectForm::FormResize()
{
    // With keepSelection_ set (during the bad-point recount), only a repaint is queued; the pick,
    // marks and panels survive.
    keyInit = true;
    if (keepSelection_) {
        PaintBox->update();
        return;
    }
    RX_P->clear();
    nD_p->clear();
    El_P->clear();
    Roa_P->clear();
    HideMarks();
    nD = 0;
    views().ArrayViewReading = 0;
    // Example: one file, or no doubles counted, disables both the "Double" button and its menu
    // item.
    const bool doubles = Vari.Status == 2 && Vari.nFiles >= 2 && Vari.nDouble >= 1;
    RemoveDoubleM->setEnabled(doubles);
    DoubleSB->setEnabled(doubles);
    // Delete stays off until a new reading is picked, because nD has just been cleared.
    DeleteSb->setEnabled(false);
    PaintBox->update();
    PaintBoxColor->update();
}

void TSectForm::Rebuild()
{
    keyInit = true;
    Repaint();
}

void TSectForm::Repaint()
{
    PaintBox->update();
    PaintBoxColor->update();
}

// Unlike FormResize, this leaves keyInit and the panel texts alone; only the pick and its marks
// go.
void TSectForm::ClearSelection()
{
    nD = 0;
    views().ArrayViewReading = 0;
    HideMarks();
}

void TSectForm::HideMarks()
{
    Shape->hide();
    for (int e = 1; e <= 4; ++e) {
        Electrodes[e]->hide();
        ElectrodesLabel[e]->hide();
    }
}

void TSectForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Every resize clears the pick, since the marks' pixel positions no longer match the rebuilt
    // plot.
    FormResize();
}

void TSectForm::closeEvent(QCloseEvent *e)
{
    FormClose();
    QWidget::closeEvent(e);
}

void TSectForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    views().ArrayViewShown = true;
}

void TSectForm::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    views().ArrayViewShown = false;
}

void TSectForm::FormClose()
{
    // "Section On/Off" follows through the main window's binding.
}

void TSectForm::wheelEvent(QWheelEvent *e)
{
    const int d = e->angleDelta().y();
    if (d != 0)
        guarded([&] { emit views().wheelStep(d < 0 ? 1 : -1); });
    e->accept();
}

void TSectForm::contextMenuEvent(QContextMenuEvent *e) { PopupMenu1->popup(e->globalPos()); }

// -------------------------------------------------------------- painting

void TSectForm::PaintBoxPaint()
{
    const QSize sz = PaintBox->size();
    // The image is reallocated only on a size change, and is at least 1×1, so a zero-size box
    // never gives a null image.
    if (Picture.size() != sz)
        Picture = QImage(sz.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Read before Paint runs, so the legend update at the end matches whether this paint started
    // as a rebuild.
    const bool rebuilding = keyInit;
    // The hourglass while grid, map and legend are rebuilt.
    struct WaitCursor
    {
        bool on;
        explicit WaitCursor(bool b) : on(b)
        {
            if (on)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~WaitCursor()
        {
            if (on)
                QGuiApplication::restoreOverrideCursor();
        }
    } wait(rebuilding && views().MapOn && Vari.Status > 2);
    // The shared choices: the colour map on or off and the colour-range factors.
    KeyIso = views().MapOn;
    Kmin = views().Kmin;
    Kmax = views().Kmax;
    try {
        Paint(Picture, PaintBoxColor->width(), env());
    } catch (const std::exception &e) {
        // No message box inside a paint event: show it once painting is over.
        keyInit = false;
        const QString msg = QString::fromLatin1(e.what());
        // The guarded pointer drops the deferred message box if the window is deleted before the
        // zero-delay timer fires.
        QPointer<TSectForm> self(this);
        QTimer::singleShot(0, this, [self, msg] {
            if (self)
                QMessageBox::critical(self, self->windowTitle(), msg);
        });
    }
    // The level range that the "Contours" menu shows.
    views().LevelCount = nl_rok;
    if (nl_rok >= 1) {
        views().LevelLow = LevRo[1];
        views().LevelHigh = LevRo[nl_rok];
    }
    setWindowTitle(QString::fromLatin1(Caption));
    if (RNan)
        emit views().programCaption(QStringLiteral("r-NAN"));
    // After a rebuild the legend is repainted too, so it matches the new plot.
    if (rebuilding)
        PaintBoxColor->update();
}

void TSectForm::CopyImage1Click()
{
    // Painted first, so the clipboard gets the current picture even if the plot was never shown.
    PaintBoxPaint();
    QGuiApplication::clipboard()->setImage(Picture);
}

// Grabs the whole window, including the status strip and the marks, unlike Picture.
QImage TSectForm::Screenshot() { return grab().toImage(); }

// --------------------------------------------------------------- picking

void TSectForm::PaintBoxMouseDown(tPickSender Sender, Qt::MouseButton Button, int X, int Y)
{
    // Below Status 2 nothing happens, not even an update of the shared ArrayViewReading.
    if (Vari.Status < 2)
        return;
    // Marks are children of the form, not the paint box, so their y positions add the paint box's
    // top edge.
    const int pbTop = PaintBox->y();
    // Only a left click with spacings and electrodes present picks; otherwise only the colour and
    // shared-reading tail below runs, using the old nD.
    if (Button == Qt::LeftButton && Y >= 0 && Vari.nAB > 0 && Vari.nEl_all > 0) {
        nD = 0;
        float x = XtoPK(X);
        float r = YtoR(Y);
        int shift = 0;
        const int k = ListIndex ? ListIndex() : -1;

        // Rows above half the first spacing, AB[1], form the electrode strip.
        if (r < Vari.AB[1] / 2) {
            // Electrode strip: the first electrode within half the mean spacing.
            r = 0;
            const long n = Vari.nEl_all;
            // d is half the mean electrode spacing. Example: 11 electrodes from 0 to 100 give d =
            // 100 / 10 / 2 = 5, so x = 12 picks the electrode at 10. With a single electrode d is
            // infinite and any x finds it. The lowest index that is close enough wins.
            const float d = n >= 2 ? std::fabs(Vari.El_All[n] - Vari.El_All[1]) / (n - 1) / 2
                                   : std::numeric_limits<float>::infinity();
            long found = 0;
            for (long i = 1; i <= n && !found; ++i)
                if (std::fabs(x - Vari.El_All[i]) < d)
                    found = i;
            if (found) {
                x = Vari.El_All[found];
                // Not re-announced to the main window when the pick came from it.
                if (Sender != tPickSender::MainWindow)
                    emit views().electrodeSelected(found);
                Shape->Pen = toQColor(clFuchsia);
                Shape->move(GetXcoord(x) - MarkSize / 2, Getycoord(0) - MarkSize / 2 + pbTop);
                Shape->show();
                Shape->raise();
            } else
                Shape->hide();
        } else {
            // The search covers only the active subset's reading range.
            const tSubsetRange range = SubsetRange(k);
            const long first = range.first, last = range.last;
            long i = 0, p = 0;
            // Table picks reuse the shared selection set by the table; a number out of range means
            // no pick.
            if (Sender == tPickSender::Table) {
                nD = selectedData();
                if (nD < 1 || nD > Vari.Ndata)
                    nD = 0;
            } else {
                // Any other source picks the closest reading in the subset and writes it to the
                // shared selection.
                nD = FindClosest(x, r, first, last);
                if (nD > 0)
                    selectedData() = nD;
            }
            if (nD > 0) {
                i = Vari.Data[nD].nABi;
                p = Vari.Data[nD].nPKi;
                x = Vari.Pk[p];
                // Two spacing entries of equal AB share a row.
                if (Sender == tPickSender::Table) {
                    if (i > 1 && Equal(Vari.AB[i - 1], Vari.AB[i]))
                        shift = 1;
                    r = Vari.AB[i];
                } else {
                    long target = 0;
                    if (r > Vari.AB[i] && i < Vari.nAB && Equal(Vari.AB[i + 1], Vari.AB[i])) {
                        r = Vari.AB[i];
                        target = ++i;
                        shift = 1;
                    } else if (r <= Vari.AB[i] && i > 1 && Equal(Vari.AB[i - 1], Vari.AB[i])) {
                        target = --i;
                        r = Vari.AB[i];
                    } else
                        r = Vari.AB[i];
                    if (target)
                        for (long c = first; c <= last; ++c)
                            if (Vari.Data[c].nABi == target && Vari.Data[c].nPKi == p) {
                                nD = c;
                                selectedData() = nD;
                                break;
                            }
                }

                Shape->move(GetXcoord(x) - MarkSize / 2 + shift, Getycoord(r) - MarkSize / 2 + shift + pbTop);
                Shape->show();
                Shape->raise();
                RX_P->setText(QStringLiteral("X=") + num(x) + QStringLiteral(" Ps.Z=") + num(r));

                // A table pick is not sent back as readingPicked, so it does not echo to the
                // table.
                if (Sender != tPickSender::Table) {
                    views().ArrayViewReading = nD;
                    emit views().readingPicked(nD);
                }

                ShowPickTexts();
                ShowElectrodeMarks(nD);
            } else
                Shape->hide();
        }

        // nD is still 0 after an electrode pick or a miss; the panels show dashes and the
        // electrode marks hide.
        if (nD == 0) {
            DeleteSb->setEnabled(false);
            nD_p->setText(QStringLiteral("---"));
            El_P->setText(QStringLiteral("- - - -"));
            Roa_P->setText(QStringLiteral("---"));
            for (int e = 1; e <= 4; ++e) {
                Electrodes[e]->hide();
                ElectrodesLabel[e]->hide();
            }
        }
    }

    // Runs for any button while a valid reading is picked: the marker turns red for a bad value,
    // fuchsia otherwise.
    if (nD > 0 && nD <= Vari.Ndata) {
        Shape->Pen = toQColor(IsBadValue(nD) ? clRed : clFuchsia);
        Shape->update();
        PaintBox->update();
    }
    views().ArrayViewReading = nD;
}

void TSectForm::ShowPickTexts()
{
    if (nD < 1 || nD > Vari.Ndata)
        return;
    const tSubsetRange range = SubsetRange(ListIndex ? ListIndex() : -1);
    // Numbers count from the subset's first reading. Example: first 101 and nD 105 show N=5.
    const long shown = range.subset ? nD - range.first + 1 : nD;
    nD_p->setText(QStringLiteral("N=") + QString::number(shown));
    DeleteSb->setEnabled(true);

    const tData1 &d = Vari.Data[nD];
    const QString q = QStringLiteral(" (q=") + QString::number(d.er) + QStringLiteral(")");
    // Electrode numbers need a single file, Status at most 3 and a Quadro entry for nD. A
    // resistivity of V / i × K is shown only when TypeDoc is 256 and a viePP entry exists; a
    // current of at most 1e-8 in size shows dashes.
    if (Vari.nFiles == 1 && Vari.Status <= 3 && Vari.Quadro.inRange(nD)) {
        const tDispositif &Q = Vari.Quadro[nD];
        El_P->setText(QStringLiteral("nA=%1 nB=%2 nM=%3 nN=%4").arg(Q.eA).arg(Q.eB).arg(Q.eM).arg(Q.eN));
        if (Vari.Sign.TypeDoc == 256 && Vari.viePP.inRange(nD)) {
            const tViePP &v = Vari.viePP[nD];
            if (std::fabs(v.i) <= 1e-8f)
                Roa_P->setText(QStringLiteral("---"));
            else
                Roa_P->setText(num(v.V / v.i * Q.K) + q);
        }
    } else {
        El_P->setText(QStringLiteral("- - - -"));
        // Otherwise the stored Rho_A is shown, but only when Status is above 2.
        Roa_P->setText(Vari.Status > 2 ? num(d.Rho_A) + q : QStringLiteral("---"));
    }
}

void TSectForm::ShowElectrodeMarks(long n)
{
    const tData1 &d = Vari.Data[n];
    // Index 0 is padding, so positions line up with the 1..4 mark arrays.
    const float xs[5] = {0, d.xA, d.xB, d.xM, d.xN};
    const float ys[5] = {0, d.ya, d.yb, d.ym, d.yn};
    const int pbTop = PaintBox->y();
    const bool bore = Vari.KeyBoreHoleData;
    for (int e = 1; e <= 4; ++e) {
        TShape *m = Electrodes[e];
        QLabel *l = ElectrodesLabel[e];
        m->hide();
        l->hide();
        // Three-electrode readings have no B, so its mark stays hidden.
        if (e == 2 && d.nElectrodes == 3)
            continue;
        const int xe = GetXcoord(xs[e]);
        // Electrodes outside the plot's width get no mark.
        if (xe < 0 || xe > PaintBox->width())
            continue;
        const int ye = Getycoord(ys[e]) + pbTop;
        const int left = xe - m->width() / 2 - 1;
        // Borehole data places marks at the electrode's own depth, with the label 15 pixels above
        // it; otherwise marks sit on the top edge of Area and labels at the top of the plot.
        m->move(left, bore ? ye - m->height() / 2 : Area.Top - m->height() / 2 + pbTop);
        l->move(left, bore ? ye - 15 : pbTop - 2);
        m->show();
        m->raise();
        if (Shownames1->isChecked()) {
            const bool always = bore || e == 1 || e == 3;
            // The B and N labels are shown only when their x differs from the A and M labels, so
            // coincident names do not overprint each other.
            if (always || l->x() != ElectrodesLabel[e - 1]->x()) {
                l->show();
                l->raise();
            }
        }
    }
}

// ------------------------------------------------------------- commands

void TSectForm::DeleteMClick()
{
    // Nothing happens without a picked reading; toggling again restores the mark.
    if (nD == 0 || nD > Vari.Ndata)
        return;
    tData1 &d = Vari.Data[nD];
    d.er = toggleDelete(d.er);
    emit views().readingChanged(nD);
    Shape->hide();
    // The recount asks the view to rebuild; the selection stays, so that a
    // second Delete restores the mark.
    keepSelection_ = true;
    try {
        CalcBadPoints();
    } catch (...) {
        keepSelection_ = false;
        throw;
    }
    keepSelection_ = false;
    keyInit = true;
    // The data set is flagged modified only for Status 2 with a single file.
    if (Vari.Status == 2 && Vari.nFiles == 1)
        views().setModified(true);
    emit views().qualityMarksChanged();
    Repaint();
}

void TSectForm::DoubleClick()
{
    // Requires Status 2, at least two files, and a file count different from nLastFiles.
    if (Vari.Status != 2 || Vari.nFiles == Vari.nLastFiles || Vari.nFiles < 2)
        return;
    // From the first reading of the second file to the last reading of the last file, clamped to
    // 1..Ndata.
    const long first = std::max<long>(Vari.DataList[2].nData1, 1);
    const long last = std::min<long>(Vari.DataList[Vari.nFiles].NdataLst, Vari.Ndata);
    for (long i = first; i <= last; ++i)
        if (Vari.Data[i].er == erRepeat) {
            Vari.Data[i].er = 3;
            emit views().readingChanged(i);
        }
    Vari.nDouble = 0;
    // The entries just marked are bad now: the header's count follows.
    keepSelection_ = true;
    try {
        CalcBadPoints();
    } catch (...) {
        keepSelection_ = false;
        throw;
    }
    keepSelection_ = false;
    // The last subset item (nFiles - 1) is selected both through the signal and directly through
    // ListBoxChange.
    const int lastItem = Vari.nFiles - 1;
    emit views().subsetChosen(lastItem);
    ::ListBoxChange(lastItem);
    // The view's reset, also when the last subset was active already: no
    // repeated readings are left, so "Double" and its menu item go off.
    FormResize();
    Repaint();
}

void TSectForm::ChangeColors(int Key)
{
    // 1 restores the default palette. 2 divides it unless nFillMax_ exceeds 51. 3 removes colours
    // unless (nFillMax_ - 1) / 2 + 1 < 3; e.g. 3 gives 2 and is refused, 5 gives 3 and is allowed.
    // 4 makes it lighter. Any other key does nothing.
    switch (Key) {
    case 1: SetDefaultPalette(false); break;
    case 2:
        if (nFillMax_ > 51)
            return;
        DivideColors(Pal);
        break;
    case 3:
        if ((nFillMax_ - 1) / 2 + 1 < 3)
            return;
        RemoveColors(Pal);
        break;
    case 4: LighterColors(Pal); break;
    default: return;
    }
    // With the map on and Status above 2 the map is rebuilt through a full reset; otherwise a
    // repaint is enough.
    if (Vari.Status > 2 && views().MapOn)
        FormResize();
    else
        Repaint();
}

void TSectForm::Show1Click()
{
    // The item of the section mode in use is checked.
    switch (Vari.smMode) {
    case smVoltage: Voltage1->setChecked(true); break;
    case smCurrent: Current1->setChecked(true); break;
    case smAccuracy: Accuracy1->setChecked(true); break;
    default: Observed1->setChecked(true); break;
    }
    // Voltage and current exist only for Status 3. Accuracy is also available for Status 5 when
    // the open file's suffix is INV, in any letter case.
    const bool data3 = static_cast<int>(Vari.Status) == 3;
    Voltage1->setEnabled(data3);
    Current1->setEnabled(data3);
    const bool inv =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(views().OpenFileName))).suffix().toUpper() == QLatin1String("INV");
    Accuracy1->setEnabled(data3 || (Vari.Status == 5 && inv));
}
