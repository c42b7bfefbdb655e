// The reverse-engineering dialog for one model, named at its top: one option, "从数据库反向导入",
// a line limiting the import to the schemas named in it,
// "确定", which asks for a connection string and appends that database's schema to the model,
// and "取消". A successful import reports what it added and closes the dialog; a failed one
// keeps it open for another try.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "app/model_application.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora::reverse {

class TDlgReserveEngineer : public QDialog {
    Q_OBJECT
public:
    explicit TDlgReserveEngineer(velmora::app::Entity model, QWidget* parent = nullptr);

    // Shows the dialog modally for the model until the user closes it.
    static void Execute(const velmora::app::Entity& model, QWidget* parent = nullptr);

    // One import: a new connection string, then the import and its outcome.
    void btnExecClick();

    // The schemas the import is limited to, as typed in edtSchemas (comma-separated).
    std::vector<std::u16string> SchemasGiven() const;

    QLabel* lblModel = nullptr;
    QGroupBox* rgOption = nullptr;
    QRadioButton* rbFromDatabase = nullptr;
    QLabel* lblSchemas = nullptr;
    QLineEdit* edtSchemas = nullptr;
    QPushButton* btnExec = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    velmora::app::Entity model_;
};

}  // namespace velmora::reverse
