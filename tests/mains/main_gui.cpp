#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
// The render tests link QtGui only; the GUI tests have QtWidgets too.
#if __has_include(<QApplication>)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <filesystem>

#include "support/temp_dir.h"

namespace {

// A test that closes the main window asks the application to quit. With no
// loop of the application running, that request stays, and every nested
// loop of a later test (a modal dialog's) would return at once. Each test
// ends by running the application's loop once when that is so, which
// clears it.
class ResumeEventLoops : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
        if (probe.exec() == 0)
            return;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's file dialogs keep their history in the user's settings
    // (QtProject.conf): the tests' dialogs keep theirs in a folder of the
    // run's own. Without a runtime folder Qt would make one under TMPDIR
    // and leave it; the run gets its own, private as Qt wants it.
    const TempFolder settings("tolvane_qtsettings_");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.string()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings.string()));
    TempFolder runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = TempFolder("tolvane_runtime_");
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    }
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResumeEventLoops);
    return RUN_ALL_TESTS();
}
