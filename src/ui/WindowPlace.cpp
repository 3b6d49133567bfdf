/*
 * Works out the frame margins of top-level windows and puts their frames on rectangles inside the
 * screen's work area. knownMargins reads margins from the test source, or from the gap between a
 * window's frame and client geometry. FrameMargins falls back to another window's margins, or to a
 * guessed title bar. PlaceFrame stores the client rectangle it set in a window property, and
 * FrameWatch checks that property when a late frame arrives to decide whether to place the window
 * once more. Followers stay sorted by order for PlaceFollowers, and each FrameWatch or ShowWatch
 * fires at most once before deleting itself.
 */
#include "ui/WindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "views/Placement.h"

namespace {

// A function-local static, so it exists before first use; while it is empty, margins are read from
// the platform's geometry.
std::function<QMargins(const QWidget *)> &marginsSource()
{
    static std::function<QMargins(const QWidget *)> source;
    return source;
}

// The property under which PlaceFrame records the client rectangle it last set.
const char *const kPlaced = "tolvanePlacedGeometry";

// A null widget or a non-window gives zero margins; otherwise each side is the distance from
// client edge to frame edge.
QMargins knownMargins(const QWidget *w)
{
    if (!w || !w->isWindow())
        return {};
    if (marginsSource())
        return marginsSource()(w);
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// All-zero margins mean the window system has not framed the window yet.
bool framed(const QMargins &m) { return !m.isNull(); }

// Offscreen and minimal platforms never add frames, so a wait for one would never end; a test
// source turns this off so that tests can give frames.
bool platformWithoutFrames()
{
    if (marginsSource())
        return false;
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

// The windows placed against the main window, in their order.
struct tFollower
{
    QPointer<QWidget> w;
    int order;
    std::function<void()> place;
};
// Kept sorted by order; a new entry goes before the first larger order, so equal orders run in
// registration order.
std::vector<tFollower> &followers()
{
    static std::vector<tFollower> list;
    return list;
}

// Watches one window until the window system has framed it.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *w, const QMargins &used, std::function<void()> place)
        : QObject(w), w_(w), used_(used), place_(std::move(place)), placedAt_(w->geometry())
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == w_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
            const QMargins m = knownMargins(w_);
            // Margins equal to those used for placement mean the guess was right, and nothing is
            // redone.
            if (framed(m) && m != used_) {
                // Where the frame came from the window system, not the user:
                // the window stands where it was placed last (by the
                // placement of this window or of another one), however late
                // the frame comes.
                const QRect g = w_->geometry();
                const QVariant last = w_->property(kPlaced);
                const QRect placedAt = last.isValid() ? last.toRect() : placedAt_;
                // Example: placed with margins (1,25) and framed with (1,30), a shift of up to
                // 30+1+25+1 = 57 pixels with an unchanged size still counts as the window system's
                // doing.
                const bool untouched = g.size() == placedAt.size() &&
                                       (g.topLeft() - placedAt.topLeft()).manhattanLength() <=
                                           m.top() + m.left() + used_.top() + used_.left();
                // The function is taken out and the filter removed before place runs, so the Move
                // and Resize events of that placement do not come back to this watch.
                auto place = std::move(place_);
                deleteLater();
                w_->removeEventFilter(this);
                if (untouched && place)
                    place();
            }
        }
        // Events are only watched, never consumed.
        return false;
    }

private:
    QWidget *w_;
    QMargins used_;
    std::function<void()> place_;
    QRect placedAt_;
};

// Runs its function at the first show of a window.
class ShowWatch : public QObject
{
public:
    ShowWatch(QWidget *w, std::function<void()> place) : QObject(w), w_(w), place_(std::move(place))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == w_ && e->type() == QEvent::Show) {
            // Removed before place runs, so a show caused by the placement cannot fire it twice.
            w_->removeEventFilter(this);
            auto place = std::move(place_);
            deleteLater();
            if (place)
                place();
        }
        return false;
    }

private:
    QWidget *w_;
    std::function<void()> place_;
};

} // namespace

QRect AvailableArea(const QWidget *w)
{
    // Falls back to the primary screen, and to a fixed rectangle when there is no screen at all.
    QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1280, 1024);
}

QMargins FrameMargins(const QWidget *w, const QWidget *like)
{
    const QMargins own = knownMargins(w);
    // On frameless platforms the zero margins are final.
    if (framed(own) || platformWithoutFrames())
        return own;
    const QMargins other = knownMargins(like);
    if (framed(other))
        return other;
    const QStyle *st = w ? w->style() : QApplication::style();
    const int border = 1;
    // For example, a title bar of 20 gives margins (1,21,1,1); without a style, 24 is used.
    const int title = st ? st->pixelMetric(QStyle::PM_TitleBarHeight) : 24;
    return {border, title + border, border, border};
}

QRect FrameRect(const QWidget *w, const QWidget *like)
{
    return w ? w->geometry().marginsAdded(FrameMargins(w, like)) : QRect();
}

QSize MinFrameSize(const QWidget *w, const QMargins &m)
{
    if (!w)
        return {};
    // Per dimension, the larger of the minimum size and the minimum size hint.
    const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void PlaceFrame(QWidget *w, const QRect &frame, const QMargins &m)
{
    if (!w)
        return;
    // Never smaller than the window's least size (the window system would
    // grow it past the frame given), and never beyond the work area.
    const QRect kept = placement::KeptWithin(frame, AvailableArea(w), MinFrameSize(w, m));
    const QRect g = placement::clientOf(kept, m);
    w->setGeometry(g);
    // Recorded so that a pending FrameWatch compares against the latest placement, whichever code
    // made it.
    w->setProperty(kPlaced, g);
}

void SetFrameMarginsSource(std::function<QMargins(const QWidget *)> source)
{
    marginsSource() = std::move(source);
}

void FollowMainPlacement(QWidget *w, int order, std::function<void()> place)
{
    auto &list = followers();
    // Drops entries whose window is gone, along with any earlier entry for w, so registering again
    // replaces it.
    std::erase_if(list, [w](const tFollower &f) { return !f.w || f.w == w; });
    auto at = std::find_if(list.begin(), list.end(), [order](const tFollower &f) { return f.order > order; });
    list.insert(at, tFollower{w, order, std::move(place)});
}

void PlaceFollowers()
{
    // A copy: a placement may create or end windows.
    const std::vector<tFollower> list = followers();
    for (const tFollower &f : list)
        if (f.w && f.w->isVisible() && f.place)
            f.place();
}

void PlaceAgainWhenFramed(QWidget *w, const QMargins &used, std::function<void()> place)
{
    if (!w || platformWithoutFrames() || framed(knownMargins(w)))
        return;
    // At most one watch per window: while one is pending, later calls are ignored and the first
    // place function is kept.
    if (w->findChild<QObject *>(QStringLiteral("frameWatch"), Qt::FindDirectChildrenOnly))
        return;
    auto *watch = new FrameWatch(w, used, std::move(place));
    watch->setObjectName(QStringLiteral("frameWatch"));
}

void PlaceWhenShown(QWidget *w, std::function<void()> place)
{
    if (w)
        new ShowWatch(w, std::move(place));
}

DialogOverScope::DialogOverScope(QWidget *dialog, QWidget *from) : dialog_(dialog)
{
    QWidget *over = from ? from->window() : nullptr;
    // Nothing is lent without a window to lend to, or when the dialog already is that window or
    // belongs to it.
    if (!dialog || !over || over == dialog || over == dialog->parentWidget())
        return;
    owner_ = dialog->parentWidget();
    lent_ = true;
    // Passing the current flags keeps the dialog a top-level window under its new parent.
    dialog->setParent(over, dialog->windowFlags());
}

DialogOverScope::~DialogOverScope()
{
    // Only a lent dialog that still exists goes back; owner_ is null if the owner has gone.
    if (!lent_ || !dialog_)
        return;
    dialog_->hide();
    dialog_->setParent(owner_, dialog_->windowFlags());
}
