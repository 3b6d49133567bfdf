/*
 * Qt models and helpers for the table window. TDataGridModel shows readings from the form's n1
 * onward, taking cell texts from CellText and passing edits to EditCell. TElectrodeGridModel keeps
 * the N and X texts handed to setRows and reads or writes altitudes through AltitudeText and
 * SetAltitudeText. Both models call back into the form for messages and redraws. TRedFrameDelegate
 * draws over the cells its test accepts and remembers its last editor so finishEditing can commit
 * it. TTableChartView passes mouse, resize and hover events to optional callbacks after the base
 * class has handled them.
 */
#include "table/ui/TableFormModels.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "table/tablecore.h"
#include "table/ui/TableForm.h"

namespace {

// Each byte of the std::string becomes one Latin-1 QChar; in the other direction, toLatin1 cannot
// represent characters outside Latin-1.
QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string ls(const QString &s) { return s.toLatin1().toStdString(); }

} // namespace

// ------------------------------------------------------------- data grid

int TDataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(f_->RowCount());
}

int TDataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : f_->Columns.count();
}

// Row 0 is reading n1. With n1 = 101, row 4 is reading 105.
long TDataGridModel::readingAt(int row) const { return f_->n1 + row; }

QVariant TDataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return qs(CellText(f_->Columns, f_->n1, readingAt(index.row()), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

bool TDataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const long n = readingAt(index.row());
    // EditCell decides whether the typed text is accepted. A refusal that carries a message is
    // reported through the form rather than from inside the view.
    tCellEdit e = EditCell(f_->Columns, n, index.column(), ls(value.toString()));
    if (e.Result == tEditResult::Refused && !e.Message.empty())
        f_->ShowQueuedMessage(e.Message);
    // The row is announced even after a refusal, so the view fetches the stored text again instead
    // of keeping what was typed.
    rowChanged(index.row());
    if (e.Result == tEditResult::Changed) {
        // The decay chart is asked to redraw, with argument 0, only while the decay box is checked
        // and the edited reading is the selected one.
        if (f_->DecayBox && f_->DecayBox->isChecked() && n == f_->nSelectedData)
            emit views().decayReadingRequested(0);
        f_->RedrawActiveChart();
        // The views that show this reading follow the edit.
        emit views().readingChanged(n);
    }
    // Only a Changed result reports success to the view; every other result counts as not stored.
    return e.Result == tEditResult::Changed;
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CellEditable(f_->Columns, index.column()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal) {
        if (section >= 0 && section < f_->Columns.count())
            return qs(f_->Columns.Header[static_cast<std::size_t>(section)]);
        return {};
    }
    // The vertical header numbers rows from 1, not readings: with n1 = 101, row 0 shows 1.
    return section + 1;
}

void TDataGridModel::rowChanged(int row)
{
    // An empty model or a row out of range emits nothing, since index(row, -1) would be invalid.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool TDataGridModel::frameCell(const QModelIndex &index) const
{
    // Nothing is framed while Vari.Status is 0, and column 0 is never framed. The reading must
    // also lie in 1..Ndata before IsBadValue is asked.
    if (Vari.Status == 0 || index.column() < 1)
        return false;
    long n = readingAt(index.row());
    return n >= 1 && n <= Vari.Ndata && IsBadValue(n);
}

// ------------------------------------------------------- electrode grid

int TElectrodeGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The row count is the smaller of the stored rows and Vari.nEl_all. For example, 40 stored
    // rows with nEl_all = 32 show 32 rows.
    return static_cast<int>(std::min<long>(static_cast<long>(rows_.size()), Vari.nEl_all));
}

int TElectrodeGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant TElectrodeGridModel::data(const QModelIndex &index, int role) const
{
    // data checks rows_ as well, since rowCount may have been computed when the stored rows
    // differed.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() < 2)
            return qs(rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
        // Column 2 is never stored: the altitude text of electrode row + 1 is fetched each time.
        return qs(AltitudeText(index.row() + 1));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

bool TElectrodeGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the altitude column accepts edits.
    if (!index.isValid() || role != Qt::EditRole || index.column() != 2)
        return false;
    std::string msg;
    const bool ok = SetAltitudeText(index.row() + 1, ls(value.toString()), msg);
    if (!ok && !msg.empty())
        f_->ShowQueuedMessage(msg);
    // The cell is refreshed whether or not the text was accepted, so a refused value reverts on
    // screen.
    emit dataChanged(index, index);
    // The altitude graph is redrawn only after a successful change.
    if (ok)
        f_->ShowAltiGraph();
    return ok;
}

Qt::ItemFlags TElectrodeGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 2)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant TElectrodeGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section >= 0 && section < 3 ? qs(head_[static_cast<std::size_t>(section)]) : QVariant();
    return section + 1;
}

void TElectrodeGridModel::setRows(const std::vector<std::array<std::string, 3>> &rows)
{
    beginResetModel();
    rows_.clear();
    // The first array is the header and replaces the defaults. An empty vector keeps the old
    // header and leaves no rows. The third string of each data row is dropped, because altitudes
    // come from AltitudeText.
    if (!rows.empty())
        head_ = rows.front();
    for (std::size_t i = 1; i < rows.size(); ++i)
        rows_.push_back({rows[i][0], rows[i][1]});
    endResetModel();
}

void TElectrodeGridModel::refresh()
{
    // Refreshes all three columns of every row, for example after altitudes change elsewhere.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 2));
}

bool TElectrodeGridModel::frameCell(const QModelIndex &index) const
{
    const long r = index.row() + 1;
    // KeyEl_All is indexed by the 1-based electrode number, so row 0 checks KeyEl_All[1].
    return Vari.Status != 0 && r >= 1 && r <= Vari.nEl_all && Vari.KeyEl_All[r];
}

// ------------------------------------------------------------ delegate

void TRedFrameDelegate::paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const
{
    // The frame is drawn after the standard painting so it sits on top of the cell's text and
    // background.
    QStyledItemDelegate::paint(p, opt, index);
    if (test_ && test_(index)) {
        // The painter state is saved and restored so the red pen and empty brush do not affect
        // later painting.
        p->save();
        p->setPen(QPen(Qt::red, 1));
        p->setBrush(Qt::NoBrush);
        // The rectangle is inset one pixel on the left and top and two on the right and bottom, so
        // the whole frame stays inside the cell.
        p->drawRect(opt.rect.adjusted(1, 1, -2, -2));
        p->restore();
    }
}

QWidget *TRedFrameDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &opt,
                                         const QModelIndex &index) const
{
    QWidget *w = QStyledItemDelegate::createEditor(parent, opt, index);
    // editor_ is a mutable QPointer because createEditor is const. It becomes null when the view
    // destroys the editor, so editing() turns false without help.
    editor_ = w;
    return w;
}

void TRedFrameDelegate::finishEditing()
{
    if (!editor_)
        return;
    QWidget *w = editor_;
    // editor_ is cleared before the signals are emitted, so a reentrant finishEditing during
    // commit or close finds no editor.
    editor_ = nullptr;
    emit commitData(w);
    emit closeEditor(w, QAbstractItemDelegate::NoHint);
}

// ----------------------------------------------------------- chart view

TTableChartView::TTableChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing, false);
    setMouseTracking(true);
}

void TTableChartView::mousePressEvent(QMouseEvent *e)
{
    // The base class handles each event first; a callback runs only if one is set.
    QChartView::mousePressEvent(e);
    if (onPress)
        onPress(e->position(), e->button());
}

void TTableChartView::mouseDoubleClickEvent(QMouseEvent *e)
{
    QChartView::mouseDoubleClickEvent(e);
    if (onDoubleClick)
        onDoubleClick();
}

void TTableChartView::resizeEvent(QResizeEvent *e)
{
    QChartView::resizeEvent(e);
    if (onResize)
        onResize();
}

void TTableChartView::enterEvent(QEnterEvent *e)
{
    QChartView::enterEvent(e);
    if (onHover)
        onHover(true);
}

void TTableChartView::leaveEvent(QEvent *e)
{
    QChartView::leaveEvent(e);
    if (onHover)
        onHover(false);
}
