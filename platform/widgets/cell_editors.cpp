/*
 * Supplies the tree-list grid's in-place editors and its cell ruling. createEditor asks the grid
 * whether the cell may be edited and what type code it has. create_for_type then picks a combo box
 * for columns with choices, a ButtonEdit for text, spin boxes for integer and decimal codes, or
 * date and time editors. setEditorData and setModelData move values between the model's edit role
 * and whichever editor was made. A ButtonEdit keeps its value apart from the visible line and
 * forwards the line's focus-out as its own. The grid's text button handler may replace that value.
 */
#include "platform/widgets/cell_editors.h"

#include <climits>

#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpinBox>

#include "platform/widgets/tree_list_grid.h"

namespace velmora::widgets {

namespace {
// The item a drop-down editor opened on.
constexpr const char* kFirstIndex = "velmora_first_index";
}  // namespace

ButtonEdit::ButtonEdit(QWidget* parent) : QWidget(parent), line_(new QLineEdit(this)), button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line_, 1);
    layout->addWidget(button_);
    line_->setFrame(false);
    line_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button_->setText(QStringLiteral("..."));
    // The button takes no focus, so clicking it leaves focus in the line instead of ending the
    // edit.
    button_->setFocusPolicy(Qt::NoFocus);
    // Focus given to the editor goes on to the line.
    setFocusProxy(line_);
    setAutoFillBackground(true);
    // textEdited fires only for typing, not for setText, so value_ keeps what set_value gave until
    // the user edits the line.
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) { value_ = text; });
    connect(button_, &QToolButton::clicked, this, &ButtonEdit::button_clicked);
    line_->installEventFilter(this);
}

bool ButtonEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == line_ && event->type() == QEvent::FocusOut && !running_button_) {
        // A new focus-out with the original reason is sent to this widget; the line's own event
        // still continues to the line unchanged.
        QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent*>(event)->reason());
        QCoreApplication::sendEvent(this, &out);
    }
    return QWidget::eventFilter(watched, event);
}

void ButtonEdit::set_value(const QString& text) {
    value_ = text;
    line_->setText(text);
}

CellEditorDelegate::CellEditorDelegate(TreeListGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void CellEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // Cells are ruled, so that a row of empty cells still shows where it is.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    // Only the bottom and right edges are drawn; neighbouring cells supply the top and left lines.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    auto* row = static_cast<GridRow*>(grid_->itemFromIndex(index));
    const int column = index.column();
    // The signal goes out before the read-only checks, so listeners hear of every attempt,
    // including those that get no editor.
    emit grid_->editing(row, column);
    // An out-of-range column, a read-only column or a read-only cell yields no editor; a null row
    // skips only the cell check.
    if (column < 0 || column >= grid_->column_count() || grid_->column(column).read_only ||
        (row && row->cell_read_only(column)))
        return nullptr;
    const int code = grid_->effective_type(row, column);
    QWidget* editor = create_for_type(parent, code, grid_->column(column).choices);
    // A boolean code without choices gets no editor at all; any other code create_for_type does
    // not handle falls back to the stock editor.
    if (!editor && code != field_type::kBoolean) editor = QStyledItemDelegate::createEditor(parent, option, index);
    // open_editor reports this until destroyEditor clears it; the QPointer also goes null if the
    // widget is deleted some other way.
    open_editor_ = editor;
    return editor;
}

QWidget* CellEditorDelegate::create_for_type(QWidget* parent, int code, const QStringList& choices) const {
    // Choices take precedence over the type code: a column with choices gets a non-editable combo
    // box whatever its type.
    if (!choices.isEmpty()) {
        auto* box = new QComboBox(parent);
        box->setEditable(false);
        box->addItems(choices);
        return box;
    }
    if (field_type::is_text(code)) {
        auto* edit = new ButtonEdit(parent);
        connect(edit, &ButtonEdit::button_clicked, this, [this, edit] { run_text_button(edit); });
        return edit;
    }
    if (field_type::is_integer(code)) {
        auto* spin = new QSpinBox(parent);
        // The full int range means any stored integer fits without clamping; with no arrows,
        // values are typed.
        spin->setRange(INT_MIN, INT_MAX);
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return spin;
    }
    if (field_type::is_decimal(code)) {
        auto* spin = new QDoubleSpinBox(parent);
        // Values are limited to plus or minus 10^15 and rounded to four places, e.g. 12.34567 is
        // shown as 12.3457.
        spin->setRange(-1e15, 1e15);
        spin->setDecimals(4);
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return spin;
    }
    switch (code) {
    case field_type::kDate: {
        auto* edit = new QDateEdit(parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    case field_type::kTime:
        return new QTimeEdit(parent);
    case field_type::kDateTime: {
        auto* edit = new QDateTimeEdit(parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    // Boolean, unknown and other codes return null, and createEditor decides what follows.
    default:
        return nullptr;
    }
}

void CellEditorDelegate::run_text_button(ButtonEdit* editor) const {
    // The handler receives the current value and the editor as parent, and returns a new text or
    // nothing; with no handler the button does nothing.
    const auto& handler = grid_->text_button_handler();
    if (!handler) return;
    // Setting the flag around the call keeps eventFilter from passing on focus-outs the handler
    // causes.
    editor->set_running_button(true);
    std::optional<QString> text = handler(editor->value(), editor);
    editor->set_running_button(false);
    // When nothing is returned, the value stays as it was; either way focus goes back to the line
    // so the edit continues.
    if (text) editor->set_value(*text);
    editor->line()->setFocus();
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* e = qobject_cast<ButtonEdit*>(editor))
        e->set_value(value.toString());
    else if (auto* s = qobject_cast<QSpinBox*>(editor))
        s->setValue(value.toInt());
    else if (auto* d = qobject_cast<QDoubleSpinBox*>(editor))
        d->setValue(value.toDouble());
    else if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // findText returns the first item with equal text, or -1 when none matches, which leaves
        // the box with no item selected.
        c->setCurrentIndex(c->findText(value.toString()));
        // The opening index is stored on the box so setModelData can tell a real pick from the
        // item the editor opened on.
        c->setProperty(kFirstIndex, c->currentIndex());
    }
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* e = qobject_cast<ButtonEdit*>(editor))
        model->setData(index, e->value(), Qt::EditRole);
    else if (auto* s = qobject_cast<QSpinBox*>(editor)) {
        // interpretText commits text that was typed but not yet parsed before the value is read.
        s->interpretText();
        model->setData(index, s->value(), Qt::EditRole);
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(editor)) {
        d->interpretText();
        model->setData(index, d->value(), Qt::EditRole);
    } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // Only a pick is reported: of two items with the same text the editor opens on the
        // first, which must not replace the other when nothing was picked.
        // What was picked is read first: a handler that changes the row refreshes the editor.
        const int picked = c->currentIndex();
        const QString text = c->currentText();
        // For example, items 0 and 2 both reading A open on 0: picking 2 is reported with the row
        // and column, while leaving 0 is not.
        if (picked != c->property(kFirstIndex).toInt())
            grid_->report_choice(static_cast<GridRow*>(grid_->itemFromIndex(index)), index.column(), picked);
        model->setData(index, text, Qt::EditRole);
    }
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void CellEditorDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Only the tracked editor clears the pointer; destroying any other editor leaves it set.
    if (open_editor_ == editor) open_editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

}  // namespace velmora::widgets
