/*
 * Provides a tool bar whose tools wrap into further rows. For each action added, actionEvent makes
 * or fetches a widget: the widget of a QWidgetAction, a TBarSeparator for a separator, or a new
 * QToolButton. It records the widget in tools_ and made_ and inserts it into the TRowsLayout at
 * the action's own index. TRowsLayout builds rows from each item's size hint in arrange, which
 * both heightForWidth and setGeometry call, so the height the bar asks for matches where the items
 * are placed. Separators carry a dynamic property that the layout reads to drop a separator that
 * would start a row.
 */
#include "views/ui/WrapBar.h"

#include <QAction>
#include <QActionEvent>
#include <QPainter>
#include <QStyleOption>
#include <QLayout>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

namespace {

// The name of the dynamic property that marks a separator; TBarSeparator sets it and
// TRowsLayout::separator reads it, so both must use this same string.
const char *const kSeparator = "tolvaneBarSeparator";

// A separator drawn as the style draws those of tool bars.
class TBarSeparator : public QWidget
{
public:
    explicit TBarSeparator(QWidget *parent) : QWidget(parent)
    {
        setProperty(kSeparator, true);
        QStyleOption opt;
        opt.initFrom(this);
        // The width is at least 6 pixels, however narrow the style's tool-bar separator extent is.
        extent_ = std::max(6, style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, &opt, this));
    }
    QSize sizeHint() const override { return {extent_, 16}; }
    // Left out at a row's start: no room at all.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        // Marks the bar as horizontal, so the style draws the separator it draws for a horizontal
        // tool bar.
        opt.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, &p, this);
    }

private:
    int extent_ = 6;
};

// Lays its items out in rows: left to right, a new row where the next item
// would pass the right edge; items centred in the height of their row; a
// separator that would start a row is left out.
class TRowsLayout : public QLayout
{
public:
    explicit TRowsLayout(QWidget *parent) : QLayout(parent)
    {
        // These margins and this spacing enter sizeHint, minimumSize and arrange alike.
        setContentsMargins(1, 1, 1, 1);
        setSpacing(2);
    }
    ~TRowsLayout() override
    {
        // The layout owns its QLayoutItems. takeAt returns nullptr once the list is empty, which
        // ends the loop.
        while (QLayoutItem *i = takeAt(0))
            delete i;
    }

    void addItem(QLayoutItem *item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem *itemAt(int i) const override
    {
        return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)] : nullptr;
    }
    QLayoutItem *takeAt(int i) override
    {
        if (i < 0 || i >= count())
            return nullptr;
        QLayoutItem *item = items_[static_cast<std::size_t>(i)];
        items_.erase(items_.begin() + i);
        return item;
    }
    // Nothing expands: the bar takes the width its parent gives, and its height comes from
    // heightForWidth.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // This is the same pass setGeometry uses, but it places nothing, so the height reported for
    // width w is the one the items later fill. Only widths decide the rows, so a rectangle of zero
    // height is enough.
    int heightForWidth(int w) const override { return arrange(QRect(0, 0, w, 0), false); }
    QSize sizeHint() const override
    {
        // All in one row.
        int w = 0, h = 0, n = 0;
        for (QLayoutItem *i : items_) {
            if (i->isEmpty())
                continue;
            const QSize s = i->sizeHint();
            // Spacing is added only between visible items, and n counts those already summed.
            // Hints 20, 30 and 40 wide with spacing 2 give 94, plus margins 1 + 1, so 96.
            w += s.width() + (n++ ? spacing() : 0);
            h = std::max(h, s.height());
        }
        const QMargins m = contentsMargins();
        return {w + m.left() + m.right(), h + m.top() + m.bottom()};
    }
    QSize minimumSize() const override
    {
        // The widest tool: the rows hold the others.
        QSize s;
        // Hidden items are skipped. A separator's minimum is 0 × 0, so it never widens the result.
        for (QLayoutItem *i : items_)
            if (!i->isEmpty())
                s = s.expandedTo(i->minimumSize());
        const QMargins m = contentsMargins();
        return s + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    void setGeometry(const QRect &r) override
    {
        // The base class stores the rectangle before the items are placed inside it.
        QLayout::setGeometry(r);
        arrange(r, true);
    }

private:
    static bool separator(const QLayoutItem *i)
    {
        return i->widget() && i->widget()->property(kSeparator).toBool();
    }

    // The height the rows take within r; with place, the items are put there.
    int arrange(const QRect &r, bool place) const
    {
        const QRect area = r.marginsRemoved(contentsMargins());
        // Rows of items first, then each row placed at its height.
        std::vector<std::vector<QLayoutItem *>> rows(1);
        int x = 0;
        for (QLayoutItem *i : items_) {
            if (i->isEmpty())
                continue;
            const int w = i->sizeHint().width();
            const bool first = rows.back().empty();
            // The first item of a row always goes in, even when it is wider than the area;
            // otherwise a new row starts where spacing plus width would pass the edge. At width
            // 100 with spacing 2, items 40, 40 and 30 put the third on a new row, because 82 + 2 +
            // 30 = 114.
            if (!first && x + spacing() + w > area.width()) {
                rows.emplace_back();
                x = 0;
            }
            // A separator at a row's start gets an empty rectangle at the area's corner, so it
            // takes no room. x stays 0 and the row stays empty, so the next item still counts as
            // the row's first.
            if (rows.back().empty() && separator(i)) {
                if (place)
                    i->setGeometry(QRect(area.topLeft(), QSize(0, 0)));
                continue;
            }
            x += (rows.back().empty() ? 0 : spacing()) + w;
            rows.back().push_back(i);
        }
        int y = area.top();
        for (const auto &row : rows) {
            // A row can stay empty when the only item that fell into it was a dropped separator.
            if (row.empty())
                continue;
            int h = 0;
            for (QLayoutItem *i : row)
                h = std::max(h, i->sizeHint().height());
            int left = area.left();
            for (QLayoutItem *i : row) {
                const QSize s = i->sizeHint();
                if (place)
                    i->setGeometry(QRect(QPoint(left, y + (h - s.height()) / 2), s));
                left += s.width() + spacing();
            }
            y += h + spacing();
        }
        const QMargins m = contentsMargins();
        // Takes back the spacing added after the last row, then adds the margins. With margins 1
        // and rows 24 and 20 high at spacing 2, y ends 48 below the area's top, so the result is
        // 48 − 2 + 2 = 48. With no rows the result is just the margins, 2.
        return y - area.top() - (y > area.top() ? spacing() : 0) + m.top() + m.bottom();
    }

    std::vector<QLayoutItem *> items_;
};

} // namespace

TWrapBar::TWrapBar(QWidget *parent) : QWidget(parent)
{
    // Constructed with this widget as parent, the layout installs itself as the bar's layout;
    // actionEvent later casts layout() back to TRowsLayout.
    new TRowsLayout(this);
    // As high as its rows need at the width it is given.
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With height-for-width set, the parent layouts ask arrange how tall the bar is at the width
    // they give it.
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

QAction *TWrapBar::addWidget(QWidget *w)
{
    auto *a = new QWidgetAction(this);
    a->setDefaultWidget(w);
    // addAction sends ActionAdded, and that handler puts the widget on the layout.
    addAction(a);
    return a;
}

QAction *TWrapBar::addSeparator()
{
    auto *a = new QAction(this);
    a->setSeparator(true);
    addAction(a);
    return a;
}

QWidget *TWrapBar::widgetForAction(QAction *a) const { return tools_.value(a, nullptr); }

void TWrapBar::fitButton(QWidget *w) const
{
    // Only QToolButtons are restyled. Other widgets given to addWidget keep their look.
    if (auto *b = qobject_cast<QToolButton *>(w)) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(iconSize_);
        b->setToolButtonStyle(style_);
    }
}

void TWrapBar::setIconSize(const QSize &s)
{
    iconSize_ = s;
    // Tools already on the bar take the new size now; tools added later get it through fitButton
    // in actionEvent.
    for (QWidget *w : tools_)
        fitButton(w);
}

void TWrapBar::setToolButtonStyle(Qt::ToolButtonStyle s)
{
    style_ = s;
    for (QWidget *w : tools_)
        fitButton(w);
}

void TWrapBar::actionEvent(QActionEvent *e)
{
    QAction *a = e->action();
    switch (e->type()) {
    case QEvent::ActionAdded: {
        QWidget *w = nullptr;
        bool made = false;
        // An action that yields no widget is left off the bar and is not recorded.
        if (auto *wa = qobject_cast<QWidgetAction *>(a)) {
            w = wa->requestWidget(this);
        } else if (a->isSeparator()) {
            w = new TBarSeparator(this);
            // made marks the widgets the bar creates itself; only these are deleted when their
            // action is removed.
            made = true;
        } else {
            auto *b = new QToolButton(this);
            b->setDefaultAction(a);
            w = b;
            made = true;
        }
        if (!w)
            return;
        if (w->parentWidget() != this)
            w->setParent(this);
        fitButton(w);
        tools_.insert(a, w);
        made_.insert(w, made);
        // In the order of the bar's actions.
        const int at = static_cast<int>(actions().indexOf(a));
        auto *rows = static_cast<TRowsLayout *>(layout());
        rows->addWidget(w);
        // addWidget appended the item at the end. When the action stands earlier, that item is
        // taken off again, the items from index at onward are lifted out, and all are re-added
        // after it. With four items and at = 1, the order becomes 0, new, 1, 2, 3.
        if (at >= 0 && at < rows->count() - 1) {
            QLayoutItem *item = rows->takeAt(rows->count() - 1);
            std::vector<QLayoutItem *> after;
            while (rows->count() > at)
                after.push_back(rows->takeAt(at));
            rows->addItem(item);
            for (QLayoutItem *i : after)
                rows->addItem(i);
        }
        // A hidden widget counts as an empty item, so the layout skips it.
        w->setVisible(a->isVisible());
        break;
    }
    case QEvent::ActionChanged:
        if (QWidget *w = tools_.value(a, nullptr))
            w->setVisible(a->isVisible());
        // The rows are recomputed after any change to an action, not only a change of visibility.
        layout()->invalidate();
        break;
    case QEvent::ActionRemoved:
        // take drops the mapping. A QWidgetAction's widget is handed back through releaseWidget; a
        // widget the bar made is deleted later rather than at once.
        if (QWidget *w = tools_.take(a)) {
            layout()->removeWidget(w);
            if (auto *wa = qobject_cast<QWidgetAction *>(a))
                wa->releaseWidget(w);
            else if (made_.value(w))
                w->deleteLater();
            made_.remove(w);
        }
        break;
    default:
        break;
    }
    QWidget::actionEvent(e);
}
