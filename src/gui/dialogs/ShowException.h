#pragma once

#include <exception>

class QWidget;

// Tells the user about an error that ended a command, in a message box: an error of the
// program's family by its ErrMsg, any other standard error by its text, anything else
// by a general message. Owner defaults to the active modal dialog or window.
void ShowException(const std::exception_ptr &Error, QWidget *Owner = nullptr);
