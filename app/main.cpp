#include <QApplication>
#include <QMainWindow>

#include "datamodel/Vari.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Vari.PathToExe = QCoreApplication::applicationDirPath().toStdString();
    QMainWindow w;
    w.setWindowTitle("tolvane-IP");
    w.resize(900, 200);
    w.show();
    return app.exec();
}
