/*
 * Builds a resizable tool dialog with a plain-text editor above a 30-pixel button row. Execute
 * loads the text, centres the dialog on the parent's screen or on the primary screen, runs it
 * modally, and returns the editor's text only when OK accepted it.
 */
#include "app/dialogs/dlg_text_edit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::app {

TDlgTextEdit::TDlgTextEdit(QWidget* parent)
    : QDialog(parent, Qt::Tool), mmoText(new QPlainTextEdit(this)), BitBtn1(new QPushButton(tr("确定"), this)),
      BitBtn2(new QPushButton(tr("取消"), this)) {
    setObjectName(QStringLiteral("TDlgTextEdit"));
    setWindowTitle(tr("文本编辑"));
    setSizeGripEnabled(true);
    resize(440, 293);
    mmoText->setObjectName(QStringLiteral("mmoText"));
    mmoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // With auto-default off, neither button becomes the dialog's default when it gets focus, so
    // Enter does not press OK or Cancel by itself.
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setFixedSize(75, 25);
        b->setAutoDefault(false);
    }
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(30);
    auto* buttons = new QHBoxLayout(panel);
    // The stretch pushes both buttons to the right, and the 8-pixel right margin keeps them off
    // the edge.
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the editor all the height the fixed panel leaves when the user resizes the
    // dialog.
    layout->addWidget(mmoText, 1);
    layout->addWidget(panel);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgTextEdit::SetText(const QString& text) { mmoText->setPlainText(text); }

QString TDlgTextEdit::GetText() const { return mmoText->toPlainText(); }

std::optional<QString> TDlgTextEdit::Execute(const QString& text, QWidget* parent) {
    // The dialog lives on the stack and is destroyed with its child widgets when Execute returns.
    TDlgTextEdit dialog(parent);
    dialog.SetText(text);
    // Centred on the screen, whatever window it belongs to.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    // Cancel, Escape and closing the window all reject, so a caller can tell a cancel from an
    // accepted empty text.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GetText();
}

}  // namespace velmora::app
