// The in-place editors of the tree-list grid, chosen per cell from a field type code.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace velmora::widgets {

class TreeListGrid;

// A text editor with a "..." button. It keeps the whole text, line breaks included, even
// though the line shows it on one line.
class ButtonEdit : public QWidget {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    QString value() const { return value_; }
    void set_value(const QString& text);
    QLineEdit* line() const { return line_; }
    QToolButton* button() const { return button_; }
    // While the button's handler runs (a modal dialog, say), focus leaving does not end the edit.
    void set_running_button(bool running) { running_button_ = running; }

signals:
    void button_clicked();

protected:
    // The line holds the focus; its focus-out is the editor's, so that the view ends the
    // edit as it does for any editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString value_;
    bool running_button_ = false;
    QLineEdit* line_;
    QToolButton* button_;
};

class CellEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellEditorDelegate(TreeListGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    QWidget* open_editor() const { return open_editor_; }

private:
    QWidget* create_for_type(QWidget* parent, int code, const QStringList& choices) const;
    void run_text_button(ButtonEdit* editor) const;

    TreeListGrid* grid_;
    mutable QPointer<QWidget> open_editor_;
};

}  // namespace velmora::widgets
