// The help pages shipped with the program: an index, one page per editor made from the
// editors' own descriptions, and the template language reference made from its document.
#pragma once

#include <QString>

namespace velmora::datagen {

// Writes help/index.html, help/<Kind>.html and a page per reference document of docs_dir
// (the template language, database connections) below out_dir.
void write_help(const QString& out_dir, const QString& docs_dir);

// A small Markdown subset (headings, paragraphs, lists, tables, code blocks, `code`) as HTML.
QString markdown_to_html(const QString& markdown);

}  // namespace velmora::datagen
