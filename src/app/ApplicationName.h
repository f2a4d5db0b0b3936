#pragma once

namespace velmar {

// Gives the running application its name, ApplicationTitle. It is not made Qt's display name: Qt would
// append a display name to every window title, and each window already states the program's name.
void NameApplication();

} // namespace velmar
