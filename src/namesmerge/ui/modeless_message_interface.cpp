/*
 * Opens each message in a window of its own and returns at once; nothing here keeps the pointer,
 * since the window deletes itself when it is closed.
 */
#include "namesmerge/ui/modeless_message_interface.h"

#include "station/ui/qt_user_interface.h"
#include "station/ui/timed_message_window.h"

namespace tribolog {

void ModelessMessageInterface::ShowMessageWindow(const MessageWindowRequest& request) {
    // No reader at a supervisor's computer: the OK button stays visible.
    auto* window = new TimedMessageWindow(false);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->SetText(ToQt(request.text));
    window->setWindowTitle(ToQt(request.caption));
    // A request for 3 seconds passes 12; zero or less sets no duration.
    if (request.seconds > 0) window->SetPendingDuration(4 * request.seconds);
    window->SetBeep(request.beep);
    if (request.neutral) window->SetNeutral();
    window->show();
    ++windowsShown_;
}

}  // namespace tribolog
