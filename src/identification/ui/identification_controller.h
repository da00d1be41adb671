#pragma once
// The identification behaviour of the main window: it attaches to the window's name list List1 and entry box
// NameOrIDText (the window owns, places and shows them) and turns picks, keys and typed entries into the
// hand-over to the admission checks. The key rules themselves live in NameListKeys, the matching in
// HandleTypedEntry; this class only connects them to the widgets.

#include <QObject>

#include "identification/admission.h"
#include "identification/name_list_keys.h"

class QLineEdit;
class QListWidget;

namespace tribolog {

struct StationContext;

class IdentificationController : public QObject {
    Q_OBJECT
public:
    // Takes over the employee table's refresh hook (onNamesChanged) so every load and save refills List1.
    IdentificationController(StationContext& station, QListWidget* list1, QLineEdit* nameOrIdText,
                             OpenTestWindow openTestWindow, QObject* parent = nullptr);
    ~IdentificationController() override;

    // Clears List1 and adds one item per employee in table order (" nnn. Last, First"); selects the first.
    void RefreshNameList();
    // DontShowCardNumbers: typed and scanned characters take the box's background colour (still entered).
    void ApplyDontShowCardNumbers();
    // The test window closed: a reader's Enter reaching the list is ignored until a key is released there.
    void TestWindowClosed() { keys_.TestWindowClosed(); }

    const NameListKeys& Keys() const { return keys_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void List1_CurrentRowChanged(int row);
    void NameOrIDText_ReturnPressed();

private:
    bool List1_KeyPress(int key, const QString& text);
    void List1_Pick();
    void HandOverSelected();
    void UpdateColumns();

    StationContext& station_;
    QListWidget* list1_;
    QWidget* listViewport_ = nullptr;
    QLineEdit* nameOrIdText_;
    OpenTestWindow openTestWindow_;
    NameListKeys keys_;
    bool handingOver_ = false;  // a hand-over's prompts are open; further picks wait for them
};

}  // namespace tribolog
