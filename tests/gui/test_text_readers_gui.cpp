// The text readers in the program: Load > Open of a Prosys export with IP
// windows and self-potential, of an Electre II sequence and of a Syscal-Pro
// export with its sequence, the windows that then show the data, and the
// sequence dialog of the message-box prompter. With TOLVANE_SHOTS set to a
// folder, the windows are also saved there as PNG pictures.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QSet>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "support/gui_open.h"
#include "support/main_ui.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "mainwindow/CommandList.h"
#include "ui/GuiPrompter.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/SPform.h"
#include "table/ui/TableForm.h"
#include "table/ui/TableFormModels.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectForm.h"

namespace fs = std::filesystem;

namespace {

// Counts distinct colours over every second row and column, a light sample that tells a drawn
// colour section from a blank or single-tone one.
int colours(const QImage &img)
{
    QSet<QRgb> c;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            c.insert(img.pixel(x, y));
    return static_cast<int>(c.size());
}

TEST(GuiPrompterFilter, CoreFiltersBecomeQtFilters)
{
    // A "description|pattern" pair becomes "description (pattern)". The double blank is kept here;
    // the dialog is what makes it single.
    EXPECT_EQ(GuiPrompter::qtFilter("Sequence  from Electre II|*.txt"), "Sequence  from Electre II (*.txt)");
    EXPECT_EQ(GuiPrompter::qtFilter("Res2dinv (*.dat)|*.dat"), "Res2dinv (*.dat) (*.dat)");
    // Patterns separated by "; " are joined with single spaces, and pairs are joined with ";;".
    EXPECT_EQ(GuiPrompter::qtFilter("A|*.a; *.b|B|*.c"), "A (*.a *.b);;B (*.c)");
    EXPECT_EQ(GuiPrompter::qtFilter("Text files (*.txt)"), "Text files (*.txt)");
}

TEST(GuiPrompterFilter, SequenceDialogIsAFileDialogWithItsTitleAndFilter)
{
    const TempFolder dir("tolvane_dlg_");
    const std::string data = (dir / "line1.txt").string();
    textfile::writeAll(data, "x\r\n");
    QString title, selected;
    QStringList filters;
    bool nonNative = false, existing = false;
    // A zero-delay timer fires only once the modal dialog's own event loop is running; it reads
    // what the dialog shows and rejects it so that chooseFile returns.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                title = d->windowTitle();
                filters = d->nameFilters();
                nonNative = d->testOption(QFileDialog::DontUseNativeDialog);
                existing = d->fileMode() == QFileDialog::ExistingFile;
                const QStringList s = d->selectedFiles();
                selected = s.value(0);
                d->reject();
            }
    });
    GuiPrompter p;
    // Rejecting the dialog makes chooseFile return false; the last argument is the file the dialog
    // starts with selected.
    EXPECT_FALSE(p.chooseFile("Read original sequence", "Sequence  from Electre II|*.txt", false, data));
    EXPECT_EQ(title, "Read original sequence");
    // The dialog shows its filters with runs of blanks made single.
    EXPECT_EQ(filters, QStringList{"Sequence from Electre II (*.txt)"});
    EXPECT_TRUE(nonNative);
    EXPECT_TRUE(existing);
    EXPECT_EQ(selected, QString::fromStdString(data));
}

TEST(GuiPrompterFilter, SequenceDialogOfASyscalProExportStartsInItsFolderWithoutAName)
{
    const TempFolder dir("tolvane_seqdlg_");
    const std::string data = (dir / "line1.txt").string();
    textfile::writeAll(data, "Spa.1 Spa.2 Spa.3 Spa.4 Rho\r\n0 6 2 4 100\r\n");
    // Vari is global, so PathToExe is saved here and put back at the end.
    const std::string exeDir = Vari.PathToExe;
    Vari.PathToExe = dir.string();
    // tolvane.bin is written into the folder that PathToExe now names.
    syscal::writeTemplate((dir / "tolvane.bin").string());
    QString folder, name = QStringLiteral("-");
    bool asked = false;
    // Looks for the dialog until it is shown.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible() && !asked) {
                asked = true;
                poll.stop();
                folder = d->directory().absolutePath();
                // name starts as "-", so an empty result shows that the name field was found and
                // held no text.
                if (auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name = edit->text();
                d->reject();
            }
    });
    poll.start(10);
    GuiPrompter p;
    tReadRequest req;
    req.fileName = data;
    req.files = {data};
    req.prompter = &p;
    // Cancel: the export is read alone.
    EXPECT_TRUE(runReader(openEntry(iDataSyscalPro), req));
    EXPECT_TRUE(asked);
    EXPECT_EQ(folder, QString::fromStdString(dir.string()));
    EXPECT_EQ(name, QString());
    Vari.reset();
    Vari.PathToExe = exeDir;
}

class TextOpenTest : public GuiOpenTest
{
protected:
    TextOpenTest() : GuiOpenTest("tolvane_textgui_") {}
    void SetUp() override
    {
        GuiOpenTest::SetUp();
        // MapOn is set and the main window sized before each test, before any file is opened.
        views().MapOn = true;
        main_->resize(900, 700);
    }

    std::string write(const std::string &name, const std::string &text)
    {
        const std::string p = (dir_ / name).string();
        textfile::writeAll(p, text);
        return p;
    }
    // Through the action, as the menu item does.
    void open(const std::string &file, int index)
    {
        // chooseInDialog sets the answer for the next open dialog, the action runs the menu path,
        // and processEvents lets the windows update.
        chooseInDialog(file, index);
        main_->aOpen->trigger();
        QApplication::processEvents();
    }
    void shot(QWidget *w, const char *name)
    {
        const QByteArray folder = qgetenv("TOLVANE_SHOTS");
        // No pictures are written unless TOLVANE_SHOTS names a folder and a window is given.
        if (folder.isEmpty() || !w)
            return;
        w->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }

    // A Prosys export of a dipole-dipole line on 24 electrodes, 2 m apart,
    // with eight IP windows and self-potential, tab-separated.
    std::string ipExport()
    {
        // Eleven named columns come first, then M1 to M8 and Name.
        std::string t = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM\tSp\tVp\tIn";
        for (int k = 1; k <= 8; ++k)
            t += "\tM" + std::to_string(k);
        t += "\tName\r\n";
        // For each n, i runs while i + n + 2 <= 23, which gives 22 - n readings: 21 + 20 + ... +
        // 16 = 111, the Ndata checked below.
        for (int n = 1; n <= 6; ++n)
            for (int i = 0; i + n + 2 <= 23; ++i) {
                // A sits at 2i and B 2 m beyond it; M sits at A + 2(n + 1) and N 2 m beyond M; x
                // is the midpoint of A and N.
                const double a = 2.0 * i, b = a + 2, m = a + 2.0 * (n + 1), nn = m + 2;
                const double x = (a + nn) / 2;
                // Resistivity peaks near x = 20 and chargeability near x = 28, so both sections
                // span many colours.
                const double rho = 100 + 60 * std::exp(-std::pow((x - 20) / 6, 2)) * (n > 2 ? 1.5 : 1);
                const double eta = 5 + 10 * std::exp(-std::pow((x - 28) / 5, 2));
                char line[512];
                std::snprintf(line, sizeof line, "Dipole-Dipole\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t%.2f\t%.3f\t%.2f\t%.3f\t%.3f", a, b,
                              m, nn, rho, 0.3 + 0.1 * n, eta, 2 * std::sin(x / 5), rho / 10, 100.0);
                t += line;
                for (int k = 1; k <= 8; ++k) {
                    // The eight window values fall off exponentially with k.
                    std::snprintf(line, sizeof line, "\t%.3f", eta * 1.8 * std::exp(-0.25 * k));
                    t += line;
                }
                t += "\tDD_line1\r\n";
            }
        return write("line1.txt", t);
    }
};

TEST_F(TextOpenTest, ProsysExportWithIpAndSpReachesEveryWindow)
{
    open(ipExport(), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    // A Prosys text export with Vp and In leaves Status at 3.5.
    ASSERT_EQ(Vari.Status, 3.5f);
    const long n = Vari.Ndata;
    ASSERT_EQ(n, 111);
    EXPECT_EQ(main_->windowTitle(), "Read SysCal ProSys TXT format");
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_EQ(Vari.nIPtimes, 8);
    EXPECT_TRUE(Vari.KeySP);
    EXPECT_TRUE(main_->acIP->isEnabled());
    EXPECT_TRUE(ui<QRadioButton>(*main_, "smItems", 1)->isEnabled());   // "Chargeability"
    EXPECT_TRUE(ui<QRadioButton>(*main_, "smItems", 2)->isEnabled());   // "Voltage" (Status 3.5)
    EXPECT_EQ(TableForm->DataModel->rowCount(), n);
    shot(main_.get(), "prosys_main");
    SectForm->resize(800, 500);
    SectForm->show();
    QApplication::processEvents();
    const QImage resistivity = SectForm->grab().toImage();
    EXPECT_GT(colours(resistivity), 20); // the colour bands of the section
    shot(SectForm, "prosys_arrayview");
    TableForm->resize(900, 500);
    shot(TableForm, "prosys_table");

    // The decay of the first reading: its eight windows.
    IPchartForm->resize(700, 450);
    IPchartForm->show();
    // Readings are numbered from 1; the chart's first point must equal IPtime[1], the first window
    // of reading 1.
    IPchartForm->DrawPoint(1);
    QApplication::processEvents();
    ASSERT_EQ(IPchartForm->Series1->count(), 8);
    EXPECT_NEAR(IPchartForm->Series1->at(0).y(), Vari.Data[1].IPtime[1], 1e-3);
    shot(IPchartForm, "prosys_ipdecay");

    // The "IP" section mode draws the chargeability.
    main_->smGroupClick(smIP);
    EXPECT_EQ(Vari.smMode, smIP);
    EXPECT_TRUE(Vari.IPMode);
    SectForm->Repaint();
    QApplication::processEvents();
    shot(SectForm, "prosys_arrayview_ip");
    const QImage chargeability = SectForm->grab().toImage();
    EXPECT_GT(colours(chargeability), 20);
    // The chargeability picture must differ from the resistivity one drawn earlier.
    EXPECT_NE(chargeability, resistivity);

    // The SP chart: one line per spacing pair of the active code.
    SPform->resize(700, 450);
    SPform->FormShow();
    EXPECT_FALSE(SPform->Lines.empty());
    int points = 0;
    for (QLineSeries *s : SPform->Lines)
        points += s->count();
    // The points of all lines add up to Ndata, so each reading lands on exactly one line.
    EXPECT_EQ(points, n);
    shot(SPform, "prosys_sp");
}

TEST_F(TextOpenTest, ElectreSequenceAndSyscalProExportOpen)
{
    // Sixteen electrodes 2 m apart come under "# X Y Z", then the numbered quadrupoles under "# A
    // B M N".
    std::string seq = "# X Y Z\r\n";
    for (int i = 1; i <= 16; ++i)
        seq += std::to_string(i) + "\t" + std::to_string(2 * (i - 1)) + ".00 0 0\r\n";
    seq += "# A B M N\r\n";
    int q = 0;
    std::string data = "Spa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tVp\tIn\r\n";
    // For each a, i runs while i + 3a <= 16: 13 + 10 + 7 + 4 = 34 quadrupoles, counted in q.
    for (int a = 1; a <= 4; ++a)
        for (int i = 1; i + 3 * a <= 16; ++i) {
            seq += std::to_string(++q) + "\t" + std::to_string(i) + "\t" + std::to_string(i + 3 * a) + "\t" +
                   std::to_string(i + a) + "\t" + std::to_string(i + 2 * a) + "\r\n";
            // Quadrupoles 5, 10, ..., 30 are left out of the export, six in all, which is q / 5
            // and matches NBadData.
            if (q % 5 == 0)
                continue; // a reading the export lacks
            // Electrode k stands at 2(k - 1) m, so the columns follow A, B, M, N of the same
            // quadrupole, with Rho 100 + q.
            const int x = 2 * (i - 1), d = 2 * a;
            data += std::to_string(x) + "\t" + std::to_string(x + 3 * d) + "\t" + std::to_string(x + d) + "\t" +
                    std::to_string(x + 2 * d) + "\t" + std::to_string(100 + q) + "\t0.2\t10\t100\r\n";
        }
    const std::string seqFile = write("seq.txt", seq);
    open(seqFile, iSeqElectreII);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Status, 2.0f);
    EXPECT_EQ(Vari.Ndata, q);
    EXPECT_EQ(main_->windowTitle(), "Read ElectreII sequence in TXT format");
    EXPECT_EQ(TableForm->DataModel->rowCount(), q);
    SectForm->resize(800, 500);
    shot(main_.get(), "electre_main");
    shot(SectForm, "electre_arrayview");

    // The prompter's file dialog will answer with the sequence, and its message box with Ignore.
    sp.files.push_back(seqFile);
    sp.answers.push_back(Prompter::Ignore);
    open(write("pro.txt", data), iDataSyscalPro);
    ASSERT_EQ(sp.shown.size(), 1u);
    // The message names the first missing quadrupole, number 5.
    EXPECT_EQ(sp.shown[0].text, "Not all data found\r\nQuadro N 5");
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_EQ(Vari.Ndata, q);
    EXPECT_EQ(Vari.NBadData, q / 5);
    EXPECT_EQ(main_->windowTitle(), "Read SysCal ProSys TXT format");
    shot(SectForm, "syscalpro_arrayview");
    TableForm->resize(900, 500);
    shot(TableForm, "syscalpro_table");
}

TEST_F(TextOpenTest, OpenDialogKeepsTheSyscalProEntry)
{
    // The entry's text holds two blanks in a row, which the dialog shows
    // as one: the entry is still the one selected and the one read with.
    const std::string seq = write("seq.txt", "# X Y Z\r\n1 0 0 0\r\n2 2 0 0\r\n3 4 0 0\r\n4 6 0 0\r\n"
                                             "# A B M N\r\n1 1 4 2 3\r\n2 1 2 3 4\r\n");
    const std::string data = write("pro.txt", "Spa.1 Spa.2 Spa.3 Spa.4 Rho\r\n0 2 4 6 120\r\n0 6 2 4 110\r\n");
    sp.files.push_back(seq);
    // With no runner set, the real file dialog opens.
    main_->OpenDialogRunner = nullptr;
    main_->OpenFilterIndex = iDataSyscalPro;
    main_->OpenInitialDir = QString::fromStdString(dir_.string());
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                shown = d->selectedNameFilter();
                d->selectFile(QString::fromStdString(data));
                // accept is invoked through the meta-object, as a button press would do it.
                QMetaObject::invokeMethod(d, "accept");
            }
    });
    main_->aOpen->trigger();
    QApplication::processEvents();
    // The entry's double blank shows here as a single blank.
    EXPECT_EQ(shown, "Data from Syscal-Pro (Prosys) (*.txt *.csv)");
    EXPECT_EQ(main_->OpenFilterIndex, iDataSyscalPro);
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, 2);
    EXPECT_EQ(Vari.Status, 5.0f); // no "Vp" and "In" columns
    for (long i = 1; i <= 2; ++i)
        EXPECT_FLOAT_EQ(Vari.Data[i].Rho_A, Vari.Data[i].nDatai == 1 ? 110 : 120);
}

TEST_F(TextOpenTest, RefusedExportSaysWhatIsWrong)
{
    // Headings with units in them do not match the Spa.1 to Spa.4 names, so the reader refuses the
    // file.
    open(write("units.txt", "xA (m) xB (m) xM (m) xN (m) Rho (Ohm.m) Dev. Rho (%) M (mV/V)\r\n0 6 2 4 100 0.1 3\r\n"), iDataProsys);
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_EQ(sp.shown[0].text, "Bad ProSys TXT format. Electrode columns not found:\r\n"
                                "\"Spa.1\", \"Spa.2\", \"Spa.3\", \"Spa.4\"");
    // After the refusal nothing is loaded: Ndata, Status and the table rows are all zero.
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(Vari.Status, 0.0f);
    EXPECT_EQ(TableForm->DataModel->rowCount(), 0);
}

} // namespace
