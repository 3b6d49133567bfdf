#pragma once
// Checks of window places on a virtual screen of a given size: the test
// runs itself again in a child process whose offscreen screen has that
// size (the tests' own virtual screen is smaller than the windows' least
// sizes), and the child shows the start windows as the program does.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "table/ui/TableForm.h"
#include "views/ui/SectForm.h"

namespace screenchild {

// "x,y wxh" of a rectangle, for failure messages.
inline QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Runs one test of this program again in a child process with childKey set
// in its environment and an offscreen screen of the given size; gives the
// child's exit code and output (-1 when it could not run).
inline int runOnScreen(const QTemporaryDir &dir, QSize screen, const char *test, const char *childKey,
                       QString &out)
{
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    f.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(screen.width())
                .arg(screen.height())
                .toUtf8());
    f.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childKey), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    if (!child.waitForFinished(-1))
        return -1;
    out = QString::fromLocal8Bit(child.readAll());
    return child.exitCode();
}

// Runs one test of this program again on a screen of the given size (see
// runOnScreen) and expects it to pass there; output, when given, receives
// the child's output.
inline void expectPassesOnScreen(QSize screen, const char *test, const char *childKey, QString *output = nullptr)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString out;
    const int rc = runOnScreen(dir, screen, test, childKey, out);
    EXPECT_EQ(rc, 0) << screen.width() << "x" << screen.height() << "\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    if (output)
        *output = out;
}

// The start windows as the program shows them: the main window, the array
// view and the table, with a scripted prompter; all freed in order.
struct StartWindows
{
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    std::unique_ptr<TMain> main;
    std::unique_ptr<TSectForm> view;
    std::unique_ptr<TTableForm> table;

    StartWindows()
    {
        Vari.reset();
        main = std::make_unique<TMain>();
        view = std::make_unique<TSectForm>(main.get());
        table = std::make_unique<TTableForm>();
        main->show();
        view->show();
        table->show();
        QCoreApplication::processEvents();
    }
    ~StartWindows()
    {
        table.reset();
        view.reset();
        main.reset();
        Vari.reset();
    }
};

} // namespace screenchild
