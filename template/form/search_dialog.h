// The find and replace dialog of the template editor: what to look for, what to put instead
// and how to match; its buttons run the form's search commands.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace velmora::template_editor {

class TTEForm;

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    SearchDialog(TTEForm& form, bool replace);

    QLineEdit* edtFind = nullptr;
    QLineEdit* edtReplace = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkRegExp = nullptr;
    QCheckBox* chkBackwards = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;

private:
    // The form's search from the dialog's fields.
    void take();
    TTEForm& form_;
};

}  // namespace velmora::template_editor
