// Text as an editor shows it: lines of runs, each run drawn with one look.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace velmora::template_editor {

// A stretch of one line drawn with one look.
struct StyledRun {
    QString text;
    QColor fore;
    QColor back;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font;  // family
    int point_size = 10;

    // The same look, whatever the text.
    bool same_look(const StyledRun& other) const;
};

using StyledLine = QList<StyledRun>;

struct StyledDocument {
    // The lines without their line ends; text ending in a line end has an empty last line, and
    // empty text is one empty line.
    QList<StyledLine> lines{StyledLine{}};
    QString font = QStringLiteral("Monospace");
    int point_size = 10;
    QColor fore = Qt::black;
    QColor paper = Qt::white;
    int tab_width = 8;
};

// Whether a run is blanks (spaces, tabs) whose look would show no different from the document's:
// colour, weight and slant do not show on blanks, a line under them or paper behind them does.
bool is_plain_blank(const StyledRun& run, const StyledDocument& document);

// The document's characters, its lines joined by '\n'.
QString plain_text(const StyledDocument& document);

}  // namespace velmora::template_editor
