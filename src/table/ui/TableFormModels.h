#pragma once
// The table window's grid models, the red-frame delegate and the chart view
// with its mouse callbacks.

#include <QAbstractTableModel>
#include <QChartView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <string>
#include <vector>

class TTableForm;

// Data grid: row r (0-based) is reading n1 + r; texts computed on demand,
// so a grid of 200,000 readings costs nothing until it is painted.
class TDataGridModel : public QAbstractTableModel
{
public:
    explicit TDataGridModel(TTableForm *f) : QAbstractTableModel(nullptr), f_(f) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    long readingAt(int row) const;
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void rowChanged(int row);
    // Reading n is bad: its cells (columns 1 and up) are framed red.
    bool frameCell(const QModelIndex &index) const;

private:
    TTableForm *f_;
};

// Electrode grid: number and x as the main window made them, altitude from
// the data set's altitude texts (the only editable column).
class TElectrodeGridModel : public QAbstractTableModel
{
public:
    explicit TElectrodeGridModel(TTableForm *f) : QAbstractTableModel(nullptr), f_(f) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void setRows(const std::vector<std::array<std::string, 3>> &rows);
    void refresh();
    bool frameCell(const QModelIndex &index) const;

private:
    TTableForm *f_;
    std::array<std::string, 3> head_{"  N", "  X", " Alt"};
    std::vector<std::array<std::string, 2>> rows_;   // N and X texts of rows 1..
};

// Paints a red frame one pixel inside the cells the test names.
class TRedFrameDelegate : public QStyledItemDelegate
{
public:
    TRedFrameDelegate(std::function<bool(const QModelIndex &)> test, QObject *parent)
        : QStyledItemDelegate(parent), test_(std::move(test)) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &opt, const QModelIndex &index) const override;
    // Commits and closes the open editor, if any.
    void finishEditing();
    bool editing() const { return !editor_.isNull(); }

private:
    std::function<bool(const QModelIndex &)> test_;
    mutable QPointer<QWidget> editor_;
};

// A chart view that hands its mouse and size events to the window.
class TTableChartView : public QChartView
{
public:
    explicit TTableChartView(QChart *chart, QWidget *parent = nullptr);

    std::function<void(const QPointF &viewPos, Qt::MouseButton b)> onPress;
    std::function<void()> onDoubleClick;
    std::function<void()> onResize;
    std::function<void(bool inside)> onHover;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};
