// A text of the kinds' descriptions (a caption, a list's caption, a kind's purpose) in the
// interface language. The descriptions are written in Chinese; the English catalogue carries
// them under the context "Kinds".
#pragma once

#include <QCoreApplication>
#include <QString>

namespace velmora::app {

inline QString kind_text(const char16_t* text) {
    return QCoreApplication::translate("Kinds", QString::fromUtf16(text).toUtf8().constData());
}

}  // namespace velmora::app
