/*
 * Checks that the GUI prompter's filtered file chooser opens a Qt file dialog on the entry it is
 * offered, and gives back the file and the entry the user picked, keeping the offered entry on
 * Cancel. A zero-delay timer drives the dialog once its modal loop is running, so each case arms
 * it before calling chooseFileFiltered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <string>

#include "platform/TextFile.h"
#include "support/temp_dir.h"
#include "ui/GuiPrompter.h"

namespace {

// The visible file dialog, or nullptr.
QFileDialog *shownFileDialog()
{
    // Only a visible dialog counts, so a hidden file dialog is never returned.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

TEST(GuiPrompterFilters, TheOpenDialogOffersAnEntryAndGivesTheOneChosen)
{
    const TempFolder dir("tolvane_filters_");
    const std::string file = (dir / "scale.clr").string();
    textfile::writeAll(file, "4\n1\n2\n3\n4\n");
    // All three entries share "*.clr", so only the entry number tells them apart; entries count
    // from 1.
    const std::string filter = "Colors file of Surfer|*.clr|Colors RGB file (HEX)|*.clr|Colors RGB file (DEC)|*.clr";

    struct Case
    {
        int offered;      // the entry shown first
        int choose;       // the entry the user picks (0: none, Cancel)
        int want;         // the entry given back
        bool chosen;
    };
    // In {2, 0, 2, false} the user cancels, so no file comes back and the entry stays at the
    // offered 2.
    const Case cases[] = {{1, 3, 3, true}, {2, 2, 2, true}, {3, 1, 1, true}, {2, 0, 2, false}};
    GuiPrompter p;
    for (const Case &k : cases) {
        QString shownFirst;
        QTimer::singleShot(0, [&] {
            QFileDialog *d = shownFileDialog();
            ASSERT_NE(d, nullptr);
            shownFirst = d->selectedNameFilter();
            if (k.choose == 0) {
                d->reject();
                return;
            }
            // choose counts from 1 while nameFilters() counts from 0, hence choose - 1.
            d->selectNameFilter(d->nameFilters().value(k.choose - 1));
            d->selectFile(QString::fromStdString(file));
            static_cast<QDialog *>(d)->accept(); // the file dialog's own accept
        });
        int entry = k.offered;
        const auto f = p.chooseFileFiltered("Read colors", filter, false, entry, (dir / "none.clr").string());
        // The entry shown first must be the offered one, found by splitting the Qt form of the
        // filter on ";;".
        EXPECT_EQ(shownFirst.toStdString(), GuiPrompter::qtFilter(filter).split(";;").value(k.offered - 1).toStdString());
        EXPECT_EQ(f.has_value(), k.chosen);
        if (f) {
            EXPECT_EQ(*f, file);
        }
        EXPECT_EQ(entry, k.want);
    }
}
