/*
 * Provides the base for the property dialogs that edit the graph's selection, together with a
 * colour-picking button and a helper that turns a shape class name into a caption. The constructor
 * takes the scene and the current selection and makes the OK, Cancel and Apply buttons. A subclass
 * builds its body and then calls finish_layout, which adds the optional font button and places the
 * dialog. Apply applies the changes and leaves the dialog open, while run applies them only when
 * the dialog is accepted; either way apply runs inside one graph update.
 */
#include "diagram/properties_dialog.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace velmora::diagram {

ColorPanel::ColorPanel(QWidget* parent) : QPushButton(parent) {
    setFixedSize(40, 20);
    setFlat(true);
    setAutoFillBackground(true);
    // Clicking opens the colour chooser, starting from the current colour.
    connect(this, &QPushButton::clicked, this, &ColorPanel::choose);
}

void ColorPanel::set_color(const QColor& color) {
    color_ = color;
    // The colour is shown through a style sheet, since color.name() gives its "#rrggbb" form.
    setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

void ColorPanel::choose() {
    const QColor chosen = QColorDialog::getColor(color_, this);
    if (chosen.isValid()) set_color(chosen);  // cancelled: the panel keeps its colour
}

TPropertiesDialog::TPropertiesDialog(velmora::graph::GraphScene& graph, const QString& caption, int top, QWidget* parent)
    : QDialog(parent), graph_(graph), selection_(graph.selection()), top_(top) {
    setWindowTitle(caption);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnApply = new QPushButton(QStringLiteral("Apply"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, &TPropertiesDialog::ApplyChanges);
}

void TPropertiesDialog::finish_layout(QLayout* body, bool with_font) {
    auto* buttons = new QHBoxLayout;
    if (with_font) {
        btnChangeFont = new QPushButton(QStringLiteral("Change Font..."), this);
        btnChangeFont->setObjectName(QStringLiteral("btnChangeFont"));
        connect(btnChangeFont, &QPushButton::clicked, this, &TPropertiesDialog::btnChangeFontClick);
        buttons->addWidget(btnChangeFont);
    }
    buttons->addStretch();
    for (QPushButton* b : {btnOK, btnCancel, btnApply}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // A fixed size constraint means the dialog cannot be resized; adjustSize runs first so that
    // width() is final before the move.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // At the right edge of the screen, at the height the dialog was designed for.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - width() - 20, top_);
}

void TPropertiesDialog::btnChangeFontClick() {
    QFont initial(font.name);
    // QFont needs a positive point size, so a size of zero or below starts the font dialog at 1.
    initial.setPointSize(std::max(1, font.size()));
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    initial.setUnderline(font.underline);
    initial.setStrikeOut(font.strike_out);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (!ok) return;
    // Face, size and styles from the dialog; colour, character set and pitch stay.
    font.name = chosen.family();
    // pointSize() is -1 for a font sized in pixels; the old size is then kept.
    font.set_size(chosen.pointSize() > 0 ? chosen.pointSize() : font.size());
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strike_out = chosen.strikeOut();
}

void TPropertiesDialog::ApplyChanges() {
    graph_.begin_update();
    try {
        apply();
    } catch (...) {
        // The update is closed before the error is passed on, so a failing apply never leaves the
        // scene inside an update.
        graph_.end_update();
        throw;
    }
    graph_.end_update();
}

bool TPropertiesDialog::run() {
    const bool ok = exec() == QDialog::Accepted;
    // Cancel or closing the window applies nothing; OK applies through the same path as Apply.
    if (ok) ApplyChanges();
    return ok;
}

QString ShapeCaption(const QString& class_name) {
    QString caption;
    // Starts at index 1, dropping the first character, and puts a space before each later
    // character equal to its upper case; digits count too. "TRoundRectNode" becomes "Round Rect
    // Node", and "TBox2Node" becomes "Box 2 Node".
    for (qsizetype i = 1; i < class_name.size(); ++i) {
        const QChar c = class_name[i];
        if (!caption.isEmpty() && c == c.toUpper()) caption += QLatin1Char(' ');
        caption += c;
    }
    const qsizetype node = caption.indexOf(QStringLiteral(" Node"));
    // Only the first " Node" is removed, leaving "Round Rect" and "Box 2".
    if (node >= 0) caption.remove(node, 5);
    return caption;
}

}  // namespace velmora::diagram
