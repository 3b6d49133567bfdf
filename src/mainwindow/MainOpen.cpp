// The open dispatcher of the main window: every load of data into the data
// set comes through OpenBtnClick. It shows the open dialog (several files,
// a read-only box), picks the reader by the dialog's filter entry, merges
// the files into the data set (datamodel/Merge), rebuilds the derived
// tables, refreshes the windows and enables what the loaded data allow.
// Also the recent folders with their two menus and the extension of
// Res2dInv data files in the filters.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>


#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Load.h"
#include "import/Readers.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/Prompter.h"
#include "ui/GuiCommon.h"

using gui::ls;
using gui::pathBytes;
using gui::pathText;
using gui::qs;

namespace {

constexpr int kHistoryMax = 8;

// The folder of a file name without a trailing separator (empty for an
// empty name).
QString folderOf(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    QString f = QFileInfo(fileName).absolutePath();
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    return f;
}

// Hourglass for the length of a load, however it ends.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Same array code, or both pole-dipole (4 or 5), for every two neighbouring
// subsets, and the active code is not 8.
bool sameArrays()
{
    const tVariState &v = Vari;
    if (v.KeyArray == 8)
        return false;
    for (long k = 2; k <= v.nFiles; ++k) {
        int a = v.DataList[k - 1].KeyArray1, b = v.DataList[k].KeyArray1;
        bool pd = (a == 4 || a == 5) && (b == 4 || b == 5);
        if (a != b && !pd)
            return false;
    }
    return true;
}

bool someSubsetPoleDipole()
{
    for (long k = 1; k <= Vari.nFiles; ++k)
        if (Vari.DataList[k].KeyArray1 == 4 || Vari.DataList[k].KeyArray1 == 5)
            return true;
    return false;
}

void repaintNow(QWidget *w)
{
    w->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// --------------------------------------------------------- the dialog

QStringList TMain::OpenFilterTexts() const
{
    QStringList out;
    for (const tOpenEntry &e : openEntries())
        out << qs(openFilterText(e, Vari.Res2dInvExt));
    return out;
}

void TMain::InitOpenDispatcher()
{
    if (property("openDispatcher").toBool())
        return;
    setProperty("openDispatcher", true);
    connect(aOpen, &QAction::triggered, this, [this] { guarded([this] { OpenBtnClick(aOpen); }); });
    connect(aAdd, &QAction::triggered, this, [this] { guarded([this] { OpenBtnClick(aAdd); }); });
    markAvailable(aOpen);
    markAvailable(aAdd);
    if (OpenInitialDir.isEmpty())
        OpenInitialDir = pathText(Vari.PathToExe);
}

namespace {

// Shows the open dialog: several files, the 15 entries, the read-only box.
bool runOpenDialog(TMain *m)
{
    QFileDialog dlg(m, m->OpenDialogTitle);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = m->OpenFilterTexts();
    dlg.setNameFilters(filters);
    int idx = m->OpenFilterIndex >= 1 && m->OpenFilterIndex <= nOpenEntries ? m->OpenFilterIndex : 1;
    // The dialog keeps its filters with runs of blanks made single ("Data
    // from Syscal-Pro  (Prosys) "): entries are found by that form.
    dlg.selectNameFilter(filters[idx - 1].simplified());
    if (!m->OpenInitialDir.isEmpty())
        dlg.setDirectory(m->OpenInitialDir);
    if (!m->OpenFileName.isEmpty())
        dlg.selectFile(QFileInfo(m->OpenFileName).fileName());
    auto *ro = new QCheckBox(QStringLiteral("Open as read-only"), &dlg);
    ro->setChecked(m->OpenReadOnly);
    if (auto *grid = qobject_cast<QGridLayout *>(dlg.layout()))
        grid->addWidget(ro, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dlg.layout())
        dlg.layout()->addWidget(ro);
    m->OpenDialog = &dlg;
    const bool ok = dlg.exec() == QDialog::Accepted;
    m->OpenDialog = nullptr;
    if (!ok)
        return false;
    m->OpenFiles = dlg.selectedFiles();
    if (m->OpenFiles.isEmpty())
        return false;
    m->OpenFileName = m->OpenFiles.first();
    int chosen = -1;
    for (int i = 0; i < filters.size() && chosen < 0; ++i)
        if (filters[i].simplified() == dlg.selectedNameFilter().simplified())
            chosen = i;
    m->OpenFilterIndex = chosen >= 0 ? chosen + 1 : idx;
    m->OpenReadOnly = ro->isChecked();
    return true;
}

} // namespace

// ----------------------------------------------------------- dispatcher

namespace {

// The main window's part of a load (import/Load), as functions of the window.
struct WindowLoadView final : tLoadView
{
    std::function<void()> start;
    std::function<void(const tLoadStep &)> show;
    std::function<void(const tLoadResult &)> take;
    std::function<void()> derive;
    void starting() override { start(); }
    void showing(const tLoadStep &s) override { show(s); }
    void taken(const tLoadResult &r) override { take(r); }
    void derived() override { derive(); }
};

QString shownText(const tShownText &t) { return t.path ? pathText(t.text) : qs(t.text); }

bool readsFiles(tLoadMode m) { return m == tLoadMode::Open || m == tLoadMode::Append || m == tLoadMode::Reopen; }

} // namespace

void TMain::OpenBtnClick(QObject *Sender)
{
    WaitCursor wait;
    const int tag = tagOf(Sender);
    const bool refreshOnly = Sender && (Sender == Extractdoublepoints || Sender == Foldedcables11 ||
                                        Sender->objectName() == QLatin1String("XxKbt"));
    if (refreshOnly) {
        // Only the refresh of the data as they stand (their time-lapse
        // state included).
        AfterAnyLoad(Sender, false);
        return;
    }
    LastOpenLoaded = false;

    tLoadRequest request;
    request.entry = &openEntry(OpenFilterIndex);
    request.prompter = &prompter();
    if (tag == 101 || tag == 102) {
        // Data built in memory (sequence designer) or changed in the table window.
        request.mode = tag == 101 ? tLoadMode::NewSequence : tLoadMode::Changed;
        if (!OpenFileName.isEmpty())
            request.files = {pathBytes(OpenFileName)};
        RunLoad(request, tag == 102 ? Sender : this);
        return;
    }

    const bool append = tag == 10;
    const bool reopen = tag == 200;
    if (!reopen) {
        const bool chosen = OpenDialogRunner ? OpenDialogRunner() : runOpenDialog(this);
        if (!chosen || OpenFiles.isEmpty()) {
            AfterAnyLoad(this, true);   // the data set is unchanged
            return;
        }
        if (OpenFileName.isEmpty())
            OpenFileName = OpenFiles.first();
    } else {
        if (OpenFileName.isEmpty())
            return;
        OpenFiles = QStringList{OpenFileName};
    }
    request.mode = append ? tLoadMode::Append : reopen ? tLoadMode::Reopen : tLoadMode::Open;
    request.entry = &openEntry(OpenFilterIndex);
    // The dialog's file name first, then the other files in the dialog's order.
    for (const QString &f : OpenFiles)
        request.files.push_back(pathBytes(f));
    request.readOnly = OpenReadOnly;
    request.absValues = AbsValues->isChecked();
    RunLoad(request, this);
}

void TMain::RunLoad(const tLoadRequest &request, QObject *Sender)
{
    const tLoadMode mode = request.mode;
    // What the header and the caption showed of the data loaded before: an
    // append that takes nothing shows them again.
    const QString captionBefore = windowTitle();
    const QString fileBefore = ProfP->text();

    WindowLoadView view;
    view.start = [&] {
        if (!readsFiles(mode)) {
            if (mode == tLoadMode::NewSequence)
                ResetLineCounters();
            return;
        }
        repaintNow(this);
        MakeReopenMenu(OpenFileName);
        views().OpenFileName = pathBytes(OpenFileName);
        // View state of the previous data (the model part is in the load).
        acIP->setChecked(false);
        smItems[0]->setChecked(true);
        for (int i = 5; i <= 8; ++i)
            smItems[i]->setEnabled(false);
        // The array view's rebuild flag: to come with the array-configuration view.
        OpenInitialDir = folderOf(OpenFileName);
        if (mode != tLoadMode::Append)
            ResetLineCounters();
        ShiftE->setText(QStringLiteral("0"));
    };
    view.show = [&](const tLoadStep &s) {
        if (s.caption)
            setWindowTitle(shownText(*s.caption));
        if (s.fileText)
            ProfP->setText(shownText(*s.fileText));
        if (s.listChanged)
            SyncListBox();
    };
    view.take = [&](const tLoadResult &r) {
        // A refused append: the data loaded before, as they were shown.
        setWindowTitle(r.caption ? shownText(*r.caption) : captionBefore);
        ProfP->setText(r.fileText ? shownText(*r.fileText) : fileBefore);
        if (readsFiles(mode))
            LastOpenLoaded = !r.restored;
    };
    view.derive = [&] {
        tVariState &v = Vari;
        // A new data set: no pick, the colour range factors back to 1. Only
        // a load that replaces the readings (an open, a re-open, the
        // designer's sequence) clears "Modified": readings refreshed as they
        // stand, changed by the table window or added to by an append are
        // still the changed ones.
        const bool replaced =
            mode == tLoadMode::Open || mode == tLoadMode::Reopen || mode == tLoadMode::NewSequence;
        const bool stillModified = !replaced && views().Modified();
        views().resetForNewData();
        views().setModified(stillModified);
        FormShow(Sender);
        // The array view is reset, the table window refilled and placed,
        // the IP decay chart refreshed: every window follows the new data.
        emit views().dataSetReplaced();
        SetVisible(true);
        ListBox->setVisible(true);

        EnableCommands();
        SetSignVisible(true);
        SetBadVisible(static_cast<int>(v.Status) == 3 || v.KeyIP != 0);
        smGroup->setVisible(v.Status >= 3);
        if (v.Status >= 3) {
            smItems[1]->setEnabled(v.KeyIP != 0);
            for (int i = 2; i <= 4; ++i)
                smItems[i]->setEnabled(v.Status == 3.5f);
        }
        const bool data = v.Status > 2;
        for (QWidget *w : {static_cast<QWidget *>(TypeDocP), static_cast<QWidget *>(TypeVueP),
                           static_cast<QWidget *>(StatusP), static_cast<QWidget *>(AlphaP)})
            if (data)
                w->setVisible(false);
        const bool hideSite = v.Status > 3 || (data && AuthorT->text() == QLatin1String("ABEM"));
        for (QWidget *w : {static_cast<QWidget *>(AuthorLabel), static_cast<QWidget *>(AuthorT),
                           static_cast<QWidget *>(AreaLabel), static_cast<QWidget *>(AreaT),
                           static_cast<QWidget *>(LineLabel), static_cast<QWidget *>(LineT)})
            if (hideSite)
                w->setVisible(false);
        SetKeyTopo();
    };

    const tLoadResult r = loadDataSet(request, &view);

    if (r.res2dInvExtChanged)
        ChangeFilter(Vari.Res2dInvExt);
    if (r.notAvailable)
        return;
    if (r.failed) {
        if (!r.endedBy.empty())
            ListBox->setVisible(false);
        AfterFailedLoad();
        return;
    }
    if (r.inversion.responseRead)
        ShowInvResponse();
    const tVariState &v = Vari;
    if (v.nFiles > 0 && ListBox->count() >= v.nFiles)
        ListBox->setCurrentRow(v.nFiles - 1);
    enableIf(aManySmall, v.nFiles > 1 || v.KeyIP != 0);
    // The small sections window refilled, the IP time sections window emptied.
    SectionsAfterLoad();
    if (v.nTimeFiles > 0)
        aAdd->setEnabled(false);
}

// ------------------------------------------------------- after any load

void TMain::AfterAnyLoad(QObject *Sender, bool fromSelection)
{
    // The data as they stand: derived again (or, from the selection, only
    // the last subset made active and the bad readings counted).
    tLoadRequest request;
    request.mode = fromSelection ? tLoadMode::Unchanged : tLoadMode::Refresh;
    request.entry = &openEntry(OpenFilterIndex);
    if (!OpenFileName.isEmpty())
        request.files = {pathBytes(OpenFileName)};
    request.prompter = &prompter();
    RunLoad(request, Sender);
}

void TMain::EnableCommands()
{
    const tVariState &v = Vari;
    const bool data = v.Status > 2;
    enableIf(aInfinity, data && someSubsetPoleDipole());
    enableIf(aGeoSoft, static_cast<int>(v.Status) == 3); // Syscal binary data carry V and I too
    SetRes2dConverter(data && sameArrays() && usualRes2dInvFormPossible(), data);
    SetOrviConverter(data);
    enableIf(acIP, v.KeyIP != 0);
    enableIf(aTimeLapse, v.Status > 3 && v.nFiles > 1);
    enableIf(aSyscalPro, v.Status != 0 && v.nFiles >= 1 && v.DataList[v.nFiles].NdataLst == v.Config.nQuadripole);
    enableIf(aMedian, data);   // field data and a program's files alike
    // The sections windows show measured values only.
    enableIf(aMany, data);
    enableIf(aTopo, data);
    enableIf(aSP, v.KeySP != 0);
}

void TMain::AfterFailedLoad()
{
    // The data set is empty (or holds nothing the windows can show): the
    // caption and the file panel name nothing loaded.
    setWindowTitle(ProgramCaption());
    ProfP->clear();
    SetVisible(false);
    views().resetForNewData();
    views().setModified(false);
    FormShow(this);   // nothing loaded: no array picture, the writers disabled
    EnableCommands();
    enableIf(aManySmall, false);
    SectionsAfterLoad();
    smGroup->setVisible(false);
    emit views().dataSetReplaced();
}

// -------------------------------------------------------- recent folders

void TMain::MakeReopenMenu(const QString &Filename)
{
    const QString folder = folderOf(Filename);
    HistoryList.removeAll(folder);
    // An entry that is no folder (any more) is not offered.
    HistoryList.removeIf([](const QString &f) { return !f.isEmpty() && !QFileInfo(f).isDir(); });
    while (HistoryList.size() >= kHistoryMax)
        HistoryList.removeLast();
    HistoryList.prepend(folder);

    MRUDPopup->clear();
    MRUD->clear();
    for (int i = 1; i < HistoryList.size(); ++i) {
        const QString caption = QStringLiteral("&%1 %2").arg(i).arg(HistoryList[i]);
        for (QMenu *menu : {MRUDPopup, MRUD}) {
            QAction *a = menu->addAction(caption);
            a->setStatusTip(QStringLiteral("Open file in selected catalog"));
            a->setData(HistoryList[i]);
            setTag(a, 0);
            connect(a, &QAction::triggered, this, [this, a] { guarded([this, a] { ReopenClick(a); }); });
        }
    }
    MRUD->setEnabled(HistoryList.size() >= 2);
}

void TMain::ReopenClick(QAction *item)
{
    QString folder = item->data().toString();
    if (folder.isEmpty())
        folder = item->text().mid(3);
    OpenInitialDir = folder;
    OpenFileName.clear();
    OpenBtnClick(item);
}

// ------------------------------------------------- Res2dInv extension

void TMain::ChangeFilter(const std::string &ext)
{
    // The "Res2dInv format" entry is built from Res2dInvExt (OpenFilterTexts).
    Vari.Res2dInvExt = ext.substr(0, 8);
    const QString e = qs(Vari.Res2dInvExt);
    Res2dSaveFilter = QStringLiteral("Res2dinv (*") + e + QStringLiteral(")|*") + e;
    Res2dSaveDefExt = e.startsWith(QLatin1Char('.')) ? e.mid(1) : e;
}
