/*
 * Appends the text of each message to one list in the order shown, and serves input boxes from a
 * queue of preloaded answers.
 */
#include "web/collecting_user_interface.h"

namespace tribolog::web {

void CollectingUserInterface::ShowMessageBox(const std::string& text, const std::string&, BoxIcon) {
    messages_.push_back(text);
}

void CollectingUserInterface::ShowMessageWindow(const MessageWindowRequest& request) {
    messages_.push_back(request.text);
}

std::optional<std::string> CollectingUserInterface::InputBox(const std::string&, const std::string&,
                                                             const std::string&) {
    // An empty queue gives nullopt; the default text offered is ignored.
    if (answers_.empty()) return std::nullopt;
    std::string answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

}  // namespace tribolog::web
