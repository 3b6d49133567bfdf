#pragma once
// A tool bar that wraps: its tools stand left to right and go on in a
// further row where the bar is too narrow for one, so every tool stays on
// the screen whatever the window's width (a QToolBar outside a main window
// hides what does not fit behind an extension menu, which cannot hold the
// buttons and boxes added as widgets).
//
// Used like a QToolBar: actions added (QWidget::addAction) become flat tool
// buttons, widgets added with addWidget keep their own look, and the
// visibility of an item's action shows or hides it.
//
// The table window's "Data", "Electrodes", "Spacing" and "INV results" bars
// are TWrapBars; the QToolBars that remain hold plain actions only (the
// sections and filter windows) or stand in a main window, whose extension
// shows the hidden tools. tests/gui/test_tool_bar_reach.cpp opens every
// window on a 1366 x 768 screen and finds every tool of every bar reachable.

#include <QHash>
#include <QSize>
#include <QWidget>

class QAction;
class QLayoutItem;

class TWrapBar : public QWidget
{
    Q_OBJECT

public:
    explicit TWrapBar(QWidget *parent = nullptr);

    // The widget as a tool of the bar; its action shows or hides it.
    QAction *addWidget(QWidget *w);
    // A vertical line between groups of tools (left out at a row's start).
    QAction *addSeparator();
    // The tool that stands for action a (nullptr: not on the bar).
    QWidget *widgetForAction(QAction *a) const;

    void setIconSize(const QSize &s);
    QSize iconSize() const { return iconSize_; }
    void setToolButtonStyle(Qt::ToolButtonStyle s);

protected:
    void actionEvent(QActionEvent *e) override;

private:
    // The look a tool button takes on the bar.
    void fitButton(QWidget *w) const;
    QHash<QAction *, QWidget *> tools_;   // each action's tool
    QHash<QWidget *, bool> made_;          // tools the bar made (and frees)
    QSize iconSize_{16, 16};
    Qt::ToolButtonStyle style_ = Qt::ToolButtonTextOnly;
};
