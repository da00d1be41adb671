#pragma once
// DirForm (directories), "Directories": where the employee file, the test log and the two kinds of report files live.
// Empty boxes mean the program directory. The window only collects the texts; RunDirectories does the work on OK.

#include <QDialog>

class QLineEdit;

namespace tribolog {

struct StationConfig;
class UserInterface;

class DirectoriesWindow : public QDialog {
    Q_OBJECT
public:
    explicit DirectoriesWindow(const StationConfig& config, QWidget* parent = nullptr);
    // Sets the four directories of `config` from the boxes, as typed directories are kept.
    void ApplyTo(StationConfig& config, UserInterface& ui) const;

private:
    QLineEdit* namesDirEdit_;
    QLineEdit* logDirEdit_;
    QLineEdit* reportTxtDirEdit_;
    QLineEdit* reportCsvDirEdit_;
};

}  // namespace tribolog
