#pragma once
// The sort window "Optimize sequence for SysCal-Pro": created for one sort
// (its creation takes the copy of the quadripoles, its destruction frees
// it), a label with the number of quadripoles and an idle progress bar. The
// sorting commands keep it hidden; the switch-box export shows it while the
// sort runs. After a sort that wrote the Electre II file, the file is
// re-opened in place of the data (MainLink::reopenWritten).
//
// The global OptimizeForm is set by its creation and cleared by its
// destruction, so a command keeps it on the stack for one sort. The re-open
// is that of entry 8 (Electre II), with the "Amn2mnB" item (tag 200) as the
// sender.

#include <QWidget>

#include <string>

#include "sequences/quadro_sort.h"

class QLabel;
class QProgressBar;
class MainLink;

class TOptimizeForm : public QWidget, public tQuadroSort
{
public:
    // FormCreate: the copy of the quadripoles of the last load.
    explicit TOptimizeForm(MainLink &main);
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
    MainLink &main_;
};

// The sort window while one exists (null otherwise): set by its
// construction, cleared by its destruction.
extern TOptimizeForm *OptimizeForm;
