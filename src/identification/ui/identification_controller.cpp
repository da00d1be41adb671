/*
 * Connects the list and the entry box to the admission checks. Event filters catch keys on the
 * list and mouse events on its viewport, and a pick or an accepted Enter copies the current row
 * into the shared SelectedEmployee before handing over. The entry box takes its own path through
 * HandleTypedEntry. Both paths share handingOver_, so a second hand-over cannot start while the
 * first one's prompts are open. Row numbers in the list are used directly as table indexes, so the
 * list has to be refilled whenever the names change.
 */
#include "identification/ui/identification_controller.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

#include "employees/employee_file.h"
#include "identification/typed_entry.h"
#include "station/station_context.h"
#include "station/ui/qt_user_interface.h"

namespace tribolog {

namespace {
constexpr int kListColumns = 4;
}  // namespace

IdentificationController::IdentificationController(StationContext& station, QListWidget* list1, QLineEdit* nameOrIdText,
                                                   OpenTestWindow openTestWindow, QObject* parent)
    : QObject(parent),
      station_(station),
      list1_(list1),
      nameOrIdText_(nameOrIdText),
      openTestWindow_(std::move(openTestWindow)) {
    list1_->setFlow(QListView::TopToBottom);
    list1_->setWrapping(true);
    list1_->setResizeMode(QListView::Adjust);
    list1_->setUniformItemSizes(true);
    // Key events reach the list itself but mouse events go to its viewport, so both need the
    // filter.
    list1_->installEventFilter(this);
    listViewport_ = list1_->viewport();
    listViewport_->installEventFilter(this);
    connect(list1_, &QListWidget::currentRowChanged, this, &IdentificationController::List1_CurrentRowChanged);
    connect(nameOrIdText_, &QLineEdit::returnPressed, this, &IdentificationController::NameOrIDText_ReturnPressed);
    station_.employees.onNamesChanged = [this](const EmployeeTable&) { RefreshNameList(); };
    ApplyDontShowCardNumbers();
    UpdateColumns();
}

IdentificationController::~IdentificationController() {
    // The hook captures this object, and the table can outlive it; a later load would otherwise
    // call into a destroyed controller.
    station_.employees.onNamesChanged = nullptr;
}

void IdentificationController::RefreshNameList() {
    const auto& rows = station_.employees.rows;
    {
        // Clearing and filling would emit currentRowChanged and overwrite SelectedEmployee with
        // passing values, so signals are blocked and the selection is set by hand below.
        const QSignalBlocker quiet(list1_);
        list1_->clear();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            list1_->addItem(ToQt(FormatNameListItem(i, rows[static_cast<size_t>(i)])));
        }
        if (!rows.empty()) list1_->setCurrentRow(0);
    }
    // Also 0 for an empty table; HandOverSelected's range check then refuses it.
    station_.employees.SelectedEmployee = 0;
    UpdateColumns();
}

void IdentificationController::ApplyDontShowCardNumbers() {
    const bool hide = station_.config.DontShowCardNumbers != 0;
    // Hiding overwrites the box's own highlighted-text colour, so showing the text again has to
    // take that colour from the application palette.
    const QPalette defaults = QApplication::palette(nameOrIdText_);
    QPalette p = nameOrIdText_->palette();
    p.setColor(QPalette::Text, hide ? p.color(QPalette::Base) : QColor(Qt::black));
    // Selecting the text must not show it either.
    p.setColor(QPalette::HighlightedText,
               hide ? p.color(QPalette::Highlight) : defaults.color(QPalette::HighlightedText));
    nameOrIdText_->setPalette(p);
}

// A viewport 800 pixels wide gives cells of 200; the lower bound of 1 keeps the grid valid while
// the viewport is narrower than four pixels.
void IdentificationController::UpdateColumns() {
    // Four columns across the visible width; the list scrolls sideways when the names fill more.
    const int width = std::max(1, list1_->viewport()->width() / kListColumns);
    const int height = list1_->fontMetrics().height() + 2;
    list1_->setGridSize(QSize(width, height));
}

bool IdentificationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list1_) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                return List1_KeyPress(key->key(), key->text());
            }
            case QEvent::KeyRelease:
                keys_.KeyReleased();
                break;
            default:
                break;
        }
    } else if (watched == listViewport_) {  // kept: while the list is being destroyed it must not be asked
        switch (event->type()) {
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                // Only a name starts a test: the empty area below or beside the names picks nobody, though the
                // first name is highlighted.
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                const QModelIndex item = list1_->indexAt(at);
                // The row under the pointer must also be the current one, so releasing the button
                // over a name that is not selected picks nothing.
                if (item.isValid() && item.row() == list1_->currentRow()) List1_Pick();
                break;
            }
            case QEvent::Resize:
                UpdateColumns();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Returning true keeps the key from the list widget, so its built-in handling, such as its own
// keyboard search, does not also move the selection.
bool IdentificationController::List1_KeyPress(int key, const QString& text) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Set again because a typed entry or a reader may have changed SelectedEmployee since the
        // row was highlighted, and no row change signals that.
        station_.employees.SelectedEmployee = list1_->currentRow();
        if (keys_.Enter(station_.config.BarCodeFlag).handOver) HandOverSelected();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        keys_.Backspace();
        return true;
    }
    const std::string typed = FromQt(text);
    // Keys such as Escape or Tab carry control characters as text; they fall through to the list
    // like the arrows.
    if (!typed.empty() && static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7F) {
        for (char c : typed) {
            const NameListAction action = keys_.Character(c, station_.employees);
            // Moving the row fires List1_CurrentRowChanged, which updates SelectedEmployee. The
            // bound is checked against the list because the index was computed from the table.
            if (action.select >= 0 && action.select < list1_->count()) list1_->setCurrentRow(action.select);
        }
        return true;
    }
    // Arrows, paging and the like move the selection as the list does it.
    keys_.OtherKey();
    return false;
}

void IdentificationController::List1_Pick() {
    keys_.Picked();
    station_.employees.SelectedEmployee = list1_->currentRow();
    HandOverSelected();
}

void IdentificationController::List1_CurrentRowChanged(int row) {
    station_.employees.SelectedEmployee = row;
}

void IdentificationController::HandOverSelected() {
    if (handingOver_) return;
    const int index = station_.employees.SelectedEmployee;
    // Covers -1, when no row is current, and 0 with an empty table.
    if (index < 0 || index >= station_.employees.EmployeeCount()) return;
    // Must be set before the call, since prompts inside it let further clicks and keys arrive
    // here.
    handingOver_ = true;
    HandOver(station_, index, RefusalStyle::MessageBox, openTestWindow_);
    handingOver_ = false;
}

void IdentificationController::NameOrIDText_ReturnPressed() {
    if (handingOver_) return;
    const std::string text = FromQt(nameOrIdText_->text());
    handingOver_ = true;
    const TypedEntryOutcome outcome = HandleTypedEntry(station_, text, openTestWindow_);
    handingOver_ = false;
    // Runs after the hand-over returns, so the entry stays in the box while the prompts are open.
    if (outcome != TypedEntryOutcome::Ignored) nameOrIdText_->clear();
}

}  // namespace tribolog
