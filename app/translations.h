// The interface speaks Chinese whatever the system's locale; VELMORA_LANG=en chooses English.
// Qt's own texts (standard buttons, the file and colour dialogs) come from Qt's Chinese
// catalogue; the program's texts are written in Chinese and translated into English by the
// catalogue built from data/translations/velmora_en.ts.
#pragma once

#include <QString>

class QCoreApplication;

namespace velmora::app {

enum class InterfaceLanguage { Chinese, English };

// From VELMORA_LANG: "en" (or "en_…") gives English, anything else Chinese.
InterfaceLanguage interface_language();

// Loads the catalogues of the interface language into the application and makes that
// language the default locale. A catalogue that cannot be found is reported on standard error.
void install_translations(QCoreApplication& application);

}  // namespace velmora::app
