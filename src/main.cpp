#include <QApplication>

#include "app/mdimain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Quillmont");
    qm::app::MDIMain::instance().show();
    return app.exec();
}
