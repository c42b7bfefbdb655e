// The reverse-engineering dialog: one option, "从数据库反向导入", and "确定", which asks for a
// connection string and appends that database's schema to the model the dialog was opened for.
#pragma once

#include <QDialog>

#include "app/model_application.h"

class QGroupBox;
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

    QGroupBox* rgOption = nullptr;
    QRadioButton* rbFromDatabase = nullptr;
    QPushButton* btnExec = nullptr;

private:
    velmora::app::Entity model_;
};

}  // namespace velmora::reverse
