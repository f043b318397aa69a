// The application object, which connects to the window system as it is made.
#pragma once

#include <QApplication>
#include <memory>

namespace vorlan {

// Makes the application. Where it cannot reach the X display (no server there, or every client
// slot of the server taken), the toolkit would abort with advice to reinstall; instead one line
// says which display could not be reached, and the process ends with status 1. Any other failure
// is the toolkit's to tell.
std::unique_ptr<QApplication> ConnectToTheDisplay(int& argc, char** argv);

}  // namespace vorlan
