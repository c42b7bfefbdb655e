// A pick-by-name value cell of a side pane: a label laid over one row's value cell shows the
// name of what the cell refers to, and a click on it opens a drop-down list of names in its
// place. The cell itself keeps the raw value; the owner decides what a pick stores.
#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;
class QLabel;

namespace velmora::widgets {

class GridRow;
class TreeListGrid;

class PaneLookup : public QObject {
    Q_OBJECT
public:
    PaneLookup(TreeListGrid* pane, GridRow* row, int value_column);

    GridRow* row() const { return row_; }
    QLabel* label() const { return label_; }
    QComboBox* combo() const { return combo_; }

    void set_items(const QStringList& names);
    // What the label shows; an unresolved text is marked as such.
    void set_text(const QString& text, bool unresolved = false);
    QString text() const;
    bool unresolved() const { return unresolved_; }

    // Lays the label over its row's value cell again.
    void place();
    // Opens the drop-down list over the label on the item at index (-1: none) and gives it
    // the keyboard focus; the pane's focus moves to the row's value cell.
    void show_combo(int index);
    void hide_combo();

signals:
    // The label was clicked (the owner opens the list on the item it refers to).
    void clicked();
    // The user picked the item at index from the open list.
    void picked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TreeListGrid* pane_;
    GridRow* row_;
    int value_column_;
    QWidget* viewport_;
    QLabel* label_;
    QComboBox* combo_;
    bool unresolved_ = false;
};

}  // namespace velmora::widgets
