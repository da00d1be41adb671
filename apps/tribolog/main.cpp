// The station program. The main window arrives with the station windows; until then this starts an empty
// application so the build and run scripts work end to end.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, "Tribolog", "The station window is not available yet.");
    return 0;
}
