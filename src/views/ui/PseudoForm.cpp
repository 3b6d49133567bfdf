/*
 * Shows a pseudo-section (the tPseudoSection this window inherits) in a window that either sits
 * docked in a host panel or floats as a tool window of its owner. A private paint box repaints
 * through PaintBoxPaint, which keeps Picture the size of the box and starts it afresh whenever
 * KeyInit is set. PaintOver then marks a copy of Picture, so overlays never build up in the
 * picture itself. Menu and mouse commands run inside guarded, which turns exceptions into message
 * boxes. TPseudoMForm adds the segment-filter link: a left click adds a picket to the averaging,
 * and the averaging borders are drawn as vertical lines.
 */
#include "views/ui/PseudoForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <functional>
#include <string>

#include "datamodel/NumberFormat.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "ui/GuiPrompter.h"
#include "ui/MainLink.h"
#include "ui/WindowPlace.h"
#include "views/Placement.h"
#include "views/ui/ClipboardPicture.h"
#include "views/ui/LevelsForm.h"
#include "views/ui/SectForm.h"
#include "views/ui/SectionSet.h"

TPseudoForm *PseudoForm = nullptr;
TPseudoMForm *PseudoMForm = nullptr;
tSegmentFilterLink *SegmentFilterLink = nullptr;

namespace {

// The client size a floating window asks for.
constexpr int FloatWidth = 640, FloatHeight = 300;

// Treats each byte as one Latin-1 character, so any byte string converts without a decoding
// failure.
QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

// Returns the extension with its dot, or an empty string when no dot follows the last slash or
// backslash. For example, "prof.dat" gives ".dat", while "C:\run.1\prof" gives an empty string
// because its dot is before the backslash.
std::string extensionOf(const std::string &name)
{
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return name.substr(dot);
}

} // namespace

// ------------------------------------------------------------ paint box

class TPseudoPaintBox : public QWidget
{
public:
    // paintEvent draws a picture as large as the box over all of it, so Qt need not clear the
    // background first.
    explicit TPseudoPaintBox(TPseudoForm *f) : QWidget(f), form_(f) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        form_->PaintBoxPaint();
        // A copy is taken so the marks PaintOver adds are drawn fresh on each paint and never stay
        // in Picture.
        QImage shown = form_->Picture;
        form_->PaintOver(shown);
        QPainter p(this);
        p.drawImage(0, 0, shown);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint pos = e->position().toPoint();
        form_->guarded([&] { form_->FormMouseDown(e->button(), pos.x(), pos.y()); });
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A click: the left button released over the window.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            form_->guarded([this] { form_->FormDblClick(); });
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            form_->guarded([this] { form_->FormDblClick(); });
    }

private:
    TPseudoForm *form_;
};

// ------------------------------------------------------------ creation

TPseudoForm::TPseudoForm(QWidget *owner) : QWidget(owner, Qt::Tool), owner_(owner)
{
    // Closing only hides the window, so the section's grids survive for the host to show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(FloatWidth, FloatHeight);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    PaintBox = new TPseudoPaintBox(this);
    lay->addWidget(PaintBox);

    PopupMenu = new QMenu(this);
    Copy1 = PopupMenu->addAction(QStringLiteral("&Copy"));
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Savedata1 = PopupMenu->addAction(QStringLiteral("Save data"));
    Editlevels1 = PopupMenu->addAction(QStringLiteral("Edit levels"));
    PopupMenu->addSeparator();
    postGroup_ = new QActionGroup(this);
    Map1 = PopupMenu->addAction(QStringLiteral("Map"));
    Post1 = PopupMenu->addAction(QStringLiteral("Post"));
    MapPost1 = PopupMenu->addAction(QStringLiteral("Map && Post"));
    // The array has the same order as the actions in the loop below, and k indexes both; the same
    // holds for values at the Values submenu.
    const tPost posts[3] = {tPost::Map, tPost::Post, tPost::MapPost};
    int k = 0;
    for (QAction *a : {Map1, Post1, MapPost1}) {
        a->setCheckable(true);
        postGroup_->addAction(a);
        const tPost p = posts[k++];
        connect(a, &QAction::triggered, this, [this, p] { guarded([this, p] { Post1Click(p); }); });
    }
    Values1 = PopupMenu->addMenu(QStringLiteral("Values ..."));
    valueGroup_ = new QActionGroup(this);
    Auto1 = Values1->addAction(QStringLiteral("Auto"));
    N21 = Values1->addAction(QStringLiteral("2 "));
    N11 = Values1->addAction(QStringLiteral("1"));
    No1 = Values1->addAction(QStringLiteral("No"));
    const tValue values[4] = {tValue::Auto, tValue::t2, tValue::t1, tValue::No};
    k = 0;
    for (QAction *a : {Auto1, N21, N11, No1}) {
        a->setCheckable(true);
        valueGroup_->addAction(a);
        const tValue v = values[k++];
        connect(a, &QAction::triggered, this, [this, v] { guarded([this, v] { N21Click(v); }); });
    }
    PopupMenu->addSeparator();
    Float1 = PopupMenu->addAction(QStringLiteral("Float"));
    Dock1 = PopupMenu->addAction(QStringLiteral("Dock"));
    connect(Float1, &QAction::triggered, this, [this] { guarded([this] { Float1Click(); }); });
    connect(Dock1, &QAction::triggered, this, [this] { guarded([this] { Dock1Click(); }); });
    connect(Copy1, &QAction::triggered, this, [this] { guarded([this] { Copy1Click(); }); });
    connect(Savedata1, &QAction::triggered, this, [this] { guarded([this] { Savedata1Click(); }); });
    connect(Editlevels1, &QAction::triggered, this, [this] { guarded([this] { Editlevels1Click(); }); });
    // Before the menu opens, its checks and the visibility of Float and Dock are brought up to
    // date.
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] { guarded([this] { PopupMenuPopup(); }); });

    // Runs last because it checks Map1 and No1, which exist only from here on.
    FormCreate();
}

TPseudoForm::~TPseudoForm()
{
    // FormDestroy: the grids and pictures go with the section.
    if (PseudoForm == this)
        PseudoForm = nullptr;
    if (PseudoMForm == this)
        PseudoMForm = nullptr;
}

void TPseudoForm::FormCreate()
{
    KeyInit = true;
    KeyLog = false;
    KeyLogR = true;
    nVESsect = 0;
    KeyPost = tPost::Map;
    KeyEmpty = true;
    DepthCoeff = 2.5f;
    KeyArraySect = 0;
    KeyValue = tValue::No;
    Map1->setChecked(true);
    No1->setChecked(true);
    Font = owner_ ? owner_->font() : font();
}

void TPseudoForm::guarded(const std::function<void()> &f)
{
    // Each command runs inside this, so an exception becomes a critical message box with the
    // window's title instead of leaving the event loop.
    try {
        f();
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromLatin1(e.what()));
    }
}

// ------------------------------------------------------------ the section

void TPseudoForm::InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                           const tPK &PK, tSectType SectType, int nfile, bool boKeyUseTopo, int KeyArray,
                           bool KeyCopyData)
{
    tPseudoSection::InitProf(ProfP, ProfP_raw, nVES, nAB, AB, MN, PK, SectType, nfile, boKeyUseTopo, KeyArray,
                             KeyCopyData);
    Repaint();
}

// ------------------------------------------------------------ docking

void TPseudoForm::DockInto(QWidget *panel)
{
    const bool shown = isVisible();
    panel_ = panel;
    // Reparenting hides a widget, so the earlier visibility is saved above and restored below. The
    // Qt::Widget flag makes this a plain child of the panel.
    setParent(panel, Qt::Widget);
    // The size usually changes with the parent, so the next paint starts from a white picture.
    KeyInit = true;
    if (shown)
        show();
}

void TPseudoForm::Float(const QRect &client)
{
    const bool shown = isVisible();
    // A tool window of the owner's window (out of the panel it was docked
    // in, which then lays out the others without it).
    setParent(owner_ ? owner_->window() : nullptr, Qt::Tool);
    KeyInit = true;
    // With an invalid rectangle (the default), placed_ stays false, and the first showing places
    // the window through FloatPlace.
    if (client.isValid()) {
        setGeometry(client);
        placed_ = true;
    } else {
        placed_ = false;
    }
    if (shown)
        show();
}

void TPseudoForm::FloatPlace()
{
    const QRect area = AvailableArea(this);
    QRect free;
    TSectForm *view = nullptr;
    // When several top-level widgets are named SectForm, the last one found is used.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SectForm"))
            view = qobject_cast<TSectForm *>(w);
    // Free room comes from one of three cases: the plot of a visible section view, the strip below
    // the main window and a visible table, or, with neither visible, an empty rectangle.
    if (view && view->isVisible() && view->PaintBox) {
        // The view's plot: a picture without controls.
        free = QRect(view->PaintBox->mapToGlobal(QPoint(0, 0)), view->PaintBox->size());
    } else if (mainWidget() && mainWidget()->isVisible()) {
        // Below the main window and the table beside it.
        int bottom = FrameRect(mainWidget()).bottom();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TableForm") && w->isVisible())
                bottom = std::max(bottom, FrameRect(w, mainWidget()).bottom());
        // For example, with the main window's frame ending at y 400 and a table's at 520, free
        // runs from y 521 to the bottom of the available area.
        free = QRect(QPoint(area.left(), bottom + 1), area.bottomRight());
    }
    const QMargins m = FrameMargins(this, mainWidget());
    // The wanted frame is the 640 by 300 client area plus this window's frame margins.
    const QSize wanted(FloatWidth + m.left() + m.right(), FloatHeight + m.top() + m.bottom());
    PlaceFrame(this, placement::SectionWindowFrame(area, free, wanted, MinFrameSize(this, m)), m);
    // Once the window has its real frame, it is placed again, but only if it is still floating by
    // then.
    PlaceAgainWhenFramed(this, m, [this] {
        if (Floating())
            FloatPlace();
    });
}

// ------------------------------------------------------------ events

void TPseudoForm::FormShow()
{
    if (owner_)
        Font = owner_->font();
    setFont(Font);
    PaintBox->setFont(Font);
    // Keeps the host's action checked while the window is shown; FormClose unchecks it.
    if (ConnectAction)
        ConnectAction->setChecked(true);
    KeyInit = true;
}

void TPseudoForm::FormResize() { KeyInit = true; }

void TPseudoForm::FormClose()
{
    if (ConnectAction)
        ConnectAction->setChecked(false);
    hide();
}

void TPseudoForm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // Only Ctrl alone with Insert copies; Ctrl+Shift+Insert or Ctrl+Alt+Insert does nothing here.
    if (Key == Qt::Key_Insert && (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                                     Qt::ControlModifier)
        Copy1Click();
}

void TPseudoForm::FormDblClick()
{
    // Shows the data of this section's file, unless no file subset is set.
    if (numbFile != NoSubset && mainLink())
        mainLink()->ShowData(numbFile);
}

// Does nothing in the plain window; TPseudoMForm overrides it to pick pickets.
void TPseudoForm::FormMouseDown(Qt::MouseButton, int, int) {}

void TPseudoForm::PaintBoxPaint()
{
    // A box of zero width or height still gets a 1 by 1 image, so Paint always has an image to
    // draw on.
    const QSize sz = PaintBox->size().expandedTo(QSize(1, 1));
    if (Picture.size() != sz) {
        // A new image starts uninitialised, so KeyInit makes sure it is filled with white before
        // painting.
        Picture = QImage(sz, QImage::Format_RGB32);
        KeyInit = true;
    }
    // Without KeyInit, Paint draws onto the picture left from the last paint.
    if (KeyInit)
        Picture.fill(Qt::white);
    try {
        Paint(Picture, windowTitle(), toolTip());
    } catch (const std::exception &e) {
        // No message box inside a paint event: show it once painting is over.
        KeyInit = false;
        const QString msg = QString::fromLatin1(e.what());
        // The message is posted for after painting and is skipped if the window is gone by then.
        QPointer<TPseudoForm> self(this);
        QTimer::singleShot(0, this, [self, msg] {
            if (self)
                QMessageBox::critical(self, self->windowTitle(), msg);
        });
    }
}

void TPseudoForm::PaintOver(QImage &) {}

void TPseudoForm::PopupMenuPopup()
{
    // Docked in a host's panel: it can float; floating with a place in a
    // host: it can dock back.
    Float1->setVisible(!Floating() && parentWidget());
    Dock1->setVisible(Floating() && (DockBack || panel_));
    // The Values choices matter only when values are posted, so they are greyed out in Map mode.
    Values1->menuAction()->setEnabled(KeyPost != tPost::Map);
    Map1->setChecked(KeyPost == tPost::Map);
    Post1->setChecked(KeyPost == tPost::Post);
    MapPost1->setChecked(KeyPost == tPost::MapPost);
    Auto1->setChecked(KeyValue == tValue::Auto);
    N21->setChecked(KeyValue == tValue::t2);
    N11->setChecked(KeyValue == tValue::t1);
    No1->setChecked(KeyValue == tValue::No);
}

void TPseudoForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

void TPseudoForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    FormShow();
    // The first showing of a floating window without a set place puts it where it leaves the other
    // windows' controls free; later showings keep its place.
    if (Floating() && !placed_) {
        placed_ = true;
        FloatPlace();
    }
}

void TPseudoForm::closeEvent(QCloseEvent *e)
{
    // Hidden, not freed: the host shows it again.
    FormClose();
    e->accept();
}

void TPseudoForm::keyPressEvent(QKeyEvent *e)
{
    FormKeyDown(e->key(), e->modifiers());
    // The base class still gets the key, so keys not handled here keep their usual handling.
    QWidget::keyPressEvent(e);
}

void TPseudoForm::contextMenuEvent(QContextMenuEvent *e)
{
    PopupMenu->popup(e->globalPos());
}

// ------------------------------------------------------------ commands

void TPseudoForm::Repaint()
{
    KeyInit = true;
    PaintBox->update();
}

void TPseudoForm::Copy1Click() { copyWidgetAsBitmap(PaintBox); }

void TPseudoForm::Savedata1Click()
{
    const PromptOwnerScope owner(this);   // the file dialog over this section's window
    // A non-empty text is the reason the data cannot be saved; nothing is asked for then.
    if (const std::string refusal = SaveDataRefusal(); !refusal.empty()) {
        prompter().message(refusal, Prompter::Error);
        return;
    }
    std::optional<std::string> f = prompter().chooseFile("Save data", "Golden Software data (*.dat)", true);
    if (!f || f->empty())
        return;
    std::string name = *f;
    // A name without an extension gets ".DAT", so "prof" becomes "prof.DAT", while "prof.txt" is
    // kept as it is.
    if (extensionOf(name).empty())
        name += ".DAT";
    try {
        textfile::writeAll(name, SaveDataText());
    } catch (const std::exception &e) {
        prompter().message(e.what(), Prompter::Error);
    }
}

void TPseudoForm::Editlevels1Click()
{
    // When no shared dialog exists, a temporary one is made here and freed when the method
    // returns.
    std::unique_ptr<TLevelsForm> own;
    TLevelsForm *d = LevelsForm;
    if (!d) {
        own = std::make_unique<TLevelsForm>(this);
        d = own.get();
    }
    d->LogCheckBox->setChecked(KeyLogR);
    // The values are preset as well as the texts, so a field the user leaves untouched keeps the
    // section's value even if its text does not parse back.
    d->Minimum = MinR;
    d->Maximum = MaxR;
    d->MinEdit->setText(qs(RealToStrFig(MinR, 0)));
    d->MaxEdit->setText(qs(RealToStrFig(MaxR, 0)));
    const DialogOverScope over(d, this);
    if (d->exec() != QDialog::Accepted)
        return;
    // The picture is redrawn only when ApplyLevels reports that it took the levels.
    if (ApplyLevels(d->Minimum, d->Maximum, d->LogCheckBox->isChecked()))
        Repaint();
}

void TPseudoForm::Float1Click()
{
    if (Floating())
        return;
    Float();   // placed where it leaves the other windows' controls free
    show();
    raise();
}

void TPseudoForm::Dock1Click()
{
    if (!Floating())
        return;
    // A host's dock-back callback takes precedence over docking into the remembered panel.
    if (DockBack) {
        DockBack();
        return;
    }
    auto *panel = qobject_cast<QSplitter *>(panel_.data());
    if (!panel)
        return;
    // After docking, every visible widget in the splitter gets an equal share and hidden ones get
    // none; for example, three visible widgets and one hidden get 1000, 1000, 1000 and 0.
    dockSectionAtBottom(this, panel);
    QList<int> sizes;
    for (int i = 0; i < panel->count(); ++i)
        sizes << (panel->widget(i)->isHidden() ? 0 : 1000);
    panel->setSizes(sizes);
}

void TPseudoForm::Post1Click(tPost Key)
{
    KeyPost = Key;
    // Reuses the menu update so the checks follow the new mode before the repaint.
    PopupMenuPopup();
    Repaint();
}

void TPseudoForm::N21Click(tValue Key)
{
    KeyValue = Key;
    PopupMenuPopup();
    Repaint();
}

// ------------------------------------------------------ filter variant

TPseudoMForm::TPseudoMForm(QWidget *owner) : TPseudoForm(owner) {}

void TPseudoMForm::InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                            const tPK &PK, bool KeyRok)
{
    tPseudoSection::InitProf(ProfP, ProfP_raw, nVES, nAB, AB, MN, PK, KeyRok);
    Repaint();
}

bool TPseudoMForm::linked() const
{
    // The link applies only to sections with Tag 3 or below that the filter owns, and never while
    // the filter shows its mean window.
    return SegmentFilterLink && Tag <= 3 && SegmentFilterLink->Owns(this) && !SegmentFilterLink->MeanWindow();
}

void TPseudoMForm::FormMouseDown(Qt::MouseButton Button, int X, int)
{
    if (Button != Qt::LeftButton || !linked())
        return;
    // Only a picket at column 2 or above is added, so a click on the first picket or off the
    // section does nothing.
    const int c = PicketAt(X);
    if (c >= 2)
        SegmentFilterLink->Add_Avr(c);
}

void TPseudoMForm::PaintOver(QImage &picture)
{
    if (!linked() || KeyEmpty)
        return;
    const int n = SegmentFilterLink->nAvr();
    // The border lines run from the top to the filter's height, clipped to the picture.
    const int bottom = std::min(picture.height(), SegmentFilterLink->FilterHeight());
    const QRgb black = qRgb(0, 0, 0);
    // Averaging entries 1 to n-1 are drawn, so the last entry gets no line.
    for (int i = 1; i <= n - 1; ++i) {
        const int c = SegmentFilterLink->iAvr(i);
        // Entries outside the section's pickets, or beyond 1000, are skipped.
        if (c < 1 || c > nVESsect || c > 1000)
            continue;
        const int x = GetXcoord(Pksect[c]);
        if (x < 0 || x >= picture.width())
            continue;
        for (int y = 0; y < bottom; ++y)
            picture.setPixel(x, y, black);
    }
}

void TPseudoMForm::Float1Click()
{
    // The menu's Float behaves like a drop without a target, so the window floats over this
    // section's panel.
    FormEndDock(nullptr);
    if (Floating())
        raise();
}

void TPseudoMForm::FormEndDock(QWidget *Target)
{
    // A drop onto a real target, or a window already floating, needs nothing done here.
    if (Target || Floating())
        return;
    QWidget *p = SegmentFilterLink ? SegmentFilterLink->SectionsPanel(Tag) : nullptr;
    // The window floats at the panel's screen position and size. With no panel, Float() leaves it
    // unplaced, so showing it places it through FloatPlace.
    if (p)
        Float(QRect(p->mapToGlobal(QPoint(0, 0)), p->size()));
    else
        Float();
    show();
}
