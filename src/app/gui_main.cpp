// The desktop program `vantrel`: everything it does lives in DesktopApp.

#include "ui/desktop_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vantrel::ui::DesktopApp::ConfigureApplication();
    vantrel::ui::DesktopApp app;
#ifdef _WIN32
    return app.RunWithCommandLineText(vantrel::ui::ProgramCommandLineText());
#else
    return app.Run(vantrel::ui::ProgramArguments());
#endif
}
