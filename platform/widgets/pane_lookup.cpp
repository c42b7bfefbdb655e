/*
 * Lays a label over one value cell of a TreeListGrid and swaps in a combo box when the user is to
 * pick a name. The constructor parents both widgets to the grid's viewport and routes the label's,
 * the combo's and the viewport's events through one event filter. A click on the label only emits
 * clicked, and show_combo is what opens the list. A user's choice hides the list and emits picked
 * with the item's index. place recomputes the label's rectangle from cell_rect, and runs again
 * after header section resizes and after viewport resizes and presses.
 */
#include "platform/widgets/pane_lookup.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include "platform/widgets/tree_list_grid.h"

namespace velmora::widgets {

PaneLookup::PaneLookup(TreeListGrid* pane, GridRow* row, int value_column)
    : QObject(pane),
      pane_(pane),
      row_(row),
      value_column_(value_column),
      viewport_(pane->viewport()),
      label_(new QLabel(pane->viewport())),
      combo_(new QComboBox(pane->viewport())) {
    // A filled background covers whatever the grid itself draws in the same cell.
    label_->setAutoFillBackground(true);
    QPalette white = label_->palette();
    white.setColor(QPalette::Window, Qt::white);
    label_->setPalette(white);
    label_->setIndent(3);
    label_->installEventFilter(this);
    combo_->setEditable(false);
    combo_->hide();
    combo_->installEventFilter(this);
    // Hiding comes before the emit, so a handler that reopens the list with show_combo is not
    // undone afterwards.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        hide_combo();
        emit picked(index);
    });
    // Rows move under the labels when the pane is resized, scrolled or its columns change.
    viewport_->installEventFilter(this);
    connect(pane_->header(), &QHeaderView::sectionResized, this, &PaneLookup::place);
    place();
    label_->show();
}

void PaneLookup::set_items(const QStringList& names) {
    combo_->clear();
    combo_->addItems(names);
}

void PaneLookup::set_text(const QString& text, bool unresolved) {
    unresolved_ = unresolved;
    QFont font = label_->font();
    font.setItalic(unresolved);
    label_->setFont(font);
    QPalette palette = label_->palette();
    // An unresolved name is drawn italic in dark red; otherwise the label takes the pane's text
    // colour as it is at this call.
    palette.setColor(QPalette::WindowText, unresolved ? QColor(0x99, 0, 0) : pane_->palette().color(QPalette::Text));
    label_->setPalette(palette);
    // text() returns this shown string, so an unresolved text comes back with its marker appended.
    label_->setText(unresolved ? tr("%1 (未找到)").arg(text) : text);
}

QString PaneLookup::text() const { return label_->text(); }

// cell_rect is in viewport coordinates, the same as the label's parent.
void PaneLookup::place() { label_->setGeometry(pane_->cell_rect(row_, value_column_)); }

void PaneLookup::show_combo(int index) {
    pane_->setCurrentItem(row_, value_column_);
    // Placing runs after the cell is made current, because that can scroll the view.
    place();
    const QRect at = label_->geometry();
    // Example: a label at (100, 40) sized 120x20 gives a combo at (98, 38) sized 124x20, covering
    // the label's edges.
    combo_->setGeometry(at.left() - 2, at.top() - 2, at.width() + 4, at.height());
    {
        // Choosing the item to open on is not a pick.
        const QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(index);
    }
    combo_->show();
    combo_->raise();
    combo_->setFocus(Qt::OtherFocusReason);
}

void PaneLookup::hide_combo() {
    // Escape hides the combo, and the focus loss that follows calls this again; the guard keeps
    // that second call from moving focus a second time.
    if (!combo_->isVisible()) return;
    combo_->hide();
    pane_->setFocus(Qt::OtherFocusReason);
}

bool PaneLookup::eventFilter(QObject* watched, QEvent* event) {
    // A QLabel does not take mouse presses, so without consuming them here they would reach the
    // viewport and the grid would act on them; only the release counts as the click.
    if (watched == label_ && event->type() == QEvent::MouseButtonPress) return true;
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease) {
        emit clicked();
        return true;
    }
    if (watched == combo_) {
        // Leaving the list without a pick, or Escape, puts it away.
        if (event->type() == QEvent::FocusOut && !combo_->view()->isVisible()) hide_combo();
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hide_combo();
            return true;
        }
    }
    // The viewport is compared by address: events reach here while the pane is being destroyed.
    if (watched == viewport_ && (event->type() == QEvent::Resize || event->type() == QEvent::MouseButtonPress))
        place();
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora::widgets
