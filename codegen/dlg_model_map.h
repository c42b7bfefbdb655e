// The generation dialog: an output folder, "映射" to run the strategy group, and the log.
#pragma once

#include <QDialog>

#include "app/model_application.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora::codegen {

class TDlgModelMap : public QDialog {
    Q_OBJECT
public:
    TDlgModelMap(velmora::app::TModelApplication& application, velmora::app::Entity group, QWidget* parent = nullptr);

    // Shows the dialog modally for the strategy group until the user closes it.
    static void Execute(velmora::app::TModelApplication& application, const velmora::app::Entity& group,
                        QWidget* parent = nullptr);

    void btn1Click();
    void btnOKClick();

    QLabel* lbl1 = nullptr;
    QLineEdit* edtPath = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btnOK = nullptr;
    QLabel* lbl2 = nullptr;
    QPlainTextEdit* mmoLog = nullptr;

private:
    velmora::app::TModelApplication& application_;
    velmora::app::Entity group_;
};

}  // namespace velmora::codegen
