// A styled document as an HTML page.
#pragma once

#include <QByteArray>
#include <QString>

#include "template/export/styled_document.h"

namespace velmora::template_editor {

// A complete UTF-8 HTML5 page: the text in a <pre>, each run a <span> of a CSS class, one class
// per distinct look, defined in the page's <style>. Blanks and tabs stay as they are.
QByteArray to_html(const StyledDocument& document, const QString& title);

}  // namespace velmora::template_editor
