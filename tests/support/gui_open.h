#pragma once
// The program's windows in a folder of the test's own, for tests that open
// files through the open dispatcher: the template header beside the
// "program", a scripted prompter, the main window, the windows of the
// window list and the command families, all made anew for each test.
// Header only: the core test program, which has no windows, never sees it.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "datamodel/SyscalRecords.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/Prompter.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "table/ui/TableForm.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectForm.h"

class GuiOpenTest : public ::testing::Test
{
protected:
    // prefix names the test's folder under the system's temporary folder.
    explicit GuiOpenTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    // A file in the test's folder.
    std::string path(const std::string &name) const { return (dir_ / name).string(); }
    // The open dialog's answer to come: the files (one file) under filter
    // entry index.
    void chooseInDialog(const std::vector<std::string> &files, int index);
    void chooseInDialog(const std::string &file, int index) { chooseInDialog(std::vector{file}, index); }
    // Opens one file through the dispatcher as if chosen in the open dialog.
    void open(const std::string &file, int index);
    // Shows the three windows at a fixed size, checks that the array view
    // draws more than its background and, with TOLVANE_SHOTS set, saves
    // their pictures as <prefix><kind>_{main,view,table}.png.
    void pictures(const std::string &kind);

    TempFolder dir_;
    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::unique_ptr<TMain> main_;

private:
    std::string prefix_;
};

inline void GuiOpenTest::SetUp()
{
    Vari.reset();
    IPOptions = tIPOptions();
    views().resetForNewData();
    views().ListItem = -1;   // no list item chosen: the main window made below has none
    dir_ = TempFolder(prefix_ + "open_");
    Vari.PathToExe = dir_.string();
    syscal::writeTemplate((dir_ / "tolvane.bin").string());
    scope_ = std::make_unique<PrompterScope>(&sp);
    main_ = std::make_unique<TMain>();
    createWindows();
    connectCommandFamilies(*main_);
}

inline void GuiOpenTest::TearDown()
{
    delete TableForm;
    delete GraphForm;
    GraphForm = nullptr;
    main_.reset();
    scope_.reset();
    Vari.reset();
    views().resetForNewData();
}

inline void GuiOpenTest::chooseInDialog(const std::vector<std::string> &files, int index)
{
    main_->OpenDialogRunner = [this, files, index] {
        main_->OpenFiles.clear();
        for (const auto &f : files)
            main_->OpenFiles << QString::fromStdString(f);
        main_->OpenFileName = main_->OpenFiles.value(0);
        main_->OpenFilterIndex = index;
        return true;
    };
}

inline void GuiOpenTest::open(const std::string &file, int index)
{
    chooseInDialog(file, index);
    main_->OpenBtnClick(main_->aOpen);
}

inline void GuiOpenTest::pictures(const std::string &kind)
{
    main_->resize(900, 520);
    SectForm->resize(900, 420);
    TableForm->resize(900, 420);
    main_->show();
    SectForm->show();
    TableForm->show();
    SectForm->PaintBoxPaint();
    const QString base = QString::fromStdString(prefix_ + kind);
    EXPECT_TRUE(savePicture(main_->grab().toImage(), base + "_main.png"));
    const QImage view = SectForm->grab().toImage();
    EXPECT_TRUE(savePicture(view, base + "_view.png"));
    EXPECT_TRUE(savePicture(TableForm->grab().toImage(), base + "_table.png"));
    int colours = 0;
    const QRgb bg = view.pixel(view.width() / 2, 2);
    for (int y = 0; y < view.height(); y += 4)
        for (int x = 0; x < view.width(); x += 4)
            if (view.pixel(x, y) != bg)
                ++colours;
    EXPECT_GT(colours, 100) << kind;
}
