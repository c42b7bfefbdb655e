/*
 * Builds the find or replace dialog from the form's LastSearch and connects its buttons to the
 * form's search methods. Every button first copies the fields into LastSearch through take, so the
 * form's searches, including a later find-next outside the dialog, use what was last entered. The
 * replace field and buttons exist in both modes and are only hidden for find, so take always has
 * an edtReplace to read.
 */
#include "template/form/search_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "app/command_guard.h"
#include "template/form/tte_form.h"

namespace velmora::template_editor {

// form_ is a reference, so the dialog must not outlive the form; it is made a child of the form.
SearchDialog::SearchDialog(TTEForm& form, bool replace) : QDialog(&form), form_(form) {
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? tr("替换") : tr("查找"));
    edtFind = new QLineEdit(form.LastSearch.text, this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtReplace = new QLineEdit(form.LastSearch.replacement, this);
    edtReplace->setObjectName(QStringLiteral("edtReplace"));
    const auto check = [this](const char* name, const QString& caption, bool on) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        return box;
    };
    chkCase = check("chkCase", tr("区分大小写"), form.LastSearch.case_sensitive);
    chkWholeWord = check("chkWholeWord", tr("全字匹配"), form.LastSearch.whole_word);
    chkRegExp = check("chkRegExp", tr("正则表达式"), form.LastSearch.regexp);
    // The direction is not part of LastSearch and always starts as forwards.
    chkBackwards = check("chkBackwards", tr("向上查找"), false);
    btnFind = new QPushButton(tr("查找下一个"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    // As the default button, Enter runs find next.
    btnFind->setDefault(true);
    btnReplace = new QPushButton(tr("替换"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnReplaceAll = new QPushButton(tr("全部替换"), this);
    btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    auto* close = new QPushButton(tr("关闭"), this);

    auto* fields = new QFormLayout;
    fields->addRow(tr("查找内容:"), edtFind);
    if (replace) fields->addRow(tr("替换为:"), edtReplace);
    else edtReplace->hide();
    for (QCheckBox* box : {chkCase, chkWholeWord, chkRegExp, chkBackwards}) fields->addRow(box);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addWidget(btnReplace);
    buttons->addWidget(btnReplaceAll);
    buttons->addStretch();
    buttons->addWidget(close);
    btnReplace->setVisible(replace);
    btnReplaceAll->setVisible(replace);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // take has to run before the search so the form sees the current fields; each handler is
    // wrapped by guarded.
    connect(btnFind, &QPushButton::clicked, this, velmora::app::guarded([this] {
                take();
                form_.FindNext(chkBackwards->isChecked());
            }));
    connect(btnReplace, &QPushButton::clicked, this, velmora::app::guarded([this] {
                take();
                form_.ReplaceNext(chkBackwards->isChecked());
            }));
    connect(btnReplaceAll, &QPushButton::clicked, this, velmora::app::guarded([this] {
                take();
                form_.ReplaceAll();
            }));
    // Close rejects the dialog; with WA_DeleteOnClose set by show_search_dialog, it is then
    // deleted.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void SearchDialog::take() {
    form_.LastSearch.text = edtFind->text();
    form_.LastSearch.replacement = edtReplace->text();
    form_.LastSearch.case_sensitive = chkCase->isChecked();
    form_.LastSearch.whole_word = chkWholeWord->isChecked();
    // The direction is not stored here; it is passed to each search call instead.
    form_.LastSearch.regexp = chkRegExp->isChecked();
}

}  // namespace velmora::template_editor
