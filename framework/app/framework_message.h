// The framework's message boxes, through one door so that tests (and
// unattended tools) can receive them instead of a person.
#pragma once

#include <functional>
#include <string>

namespace ossiant::framework {

enum class MessageIcon { None, Error };

void ShowFrameworkMessage(const std::string& text, const std::string& caption, MessageIcon icon = MessageIcon::None);

// While set, messages go to the hook and nothing is shown.
using FrameworkMessageHook = std::function<void(const std::string& text, const std::string& caption)>;
void SetFrameworkMessageHook(FrameworkMessageHook hook);

}  // namespace ossiant::framework
