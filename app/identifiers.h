// The identifiers the program gives new entities.
#pragma once

#include <QString>

namespace velmora::app {

// A new GUID in its 38-character braced upper-case text form.
QString NewGuidText();

}  // namespace velmora::app
