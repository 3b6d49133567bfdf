#pragma once
// The sort window "Optimize sequence for SysCal-Pro": created for one sort
// (its creation takes the copy of the quadripoles, its destruction frees
// it), a label with the number of quadripoles and an idle progress bar. The
// sorting commands keep it hidden; the switch-box export shows it while the
// sort runs. After a sort that wrote the Electre II file, the file is
// re-opened through the open dispatcher in its re-open mode.

#include <QWidget>

#include <string>

#include "sequences/quadro_sort.h"

class QLabel;
class QObject;
class QProgressBar;
class TMain;

class TOptimizeForm : public QWidget, public tQuadroSort
{
public:
    // FormCreate: the copy of the quadripoles of the last load.
    explicit TOptimizeForm(TMain &main);
    // FormDestroy: the copy is freed.
    ~TOptimizeForm() override;

    QLabel *Label = nullptr;
    QProgressBar *ProgressBar = nullptr;

    // The sort (see tQuadroSort::Sort) with the label showing the number
    // of quadripoles; a written file becomes the open dialog's file name
    // and only selected file, FileName, filter index 8, and is re-opened
    // with the "Amn2mnB" item as sender.
    tSortResult Sort();

private:
    TMain &main_;
};

// The sort window while one exists (null otherwise): set by its
// construction, cleared by its destruction.
extern TOptimizeForm *OptimizeForm;

// Re-opens an Electre II file just written through the open dispatcher in
// its re-open mode: the open dialog's file name and only selected file,
// FileName, filter index 8, sender the command's item (tag 200).
void reopenWritten(TMain &m, const std::string &file, QObject *sender);
